#pragma once
// A line of the level-end track. Slots record the one under them; nothing reads
// more of it yet. The line class (LevelEndLine) implements this.
class ILevelEndLine {
 public:
  virtual ~ILevelEndLine() = default;
};
