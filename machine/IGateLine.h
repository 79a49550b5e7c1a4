#pragma once
// A stripe of a gate's payment area as a slot sees it from above: how far into
// the area it lies, counted from the gate (0..19). The stripe class (GateLine)
// implements this.
class IGateLine {
 public:
  virtual ~IGateLine() = default;

  virtual int GetOrder() const = 0;
};
