#pragma once
// Base of the UI's text labels (plain Text and RichText). The backend draws any
// label from DisplayText() and Runs() inside the element's rect, aligned by
// Alignment; with AutoSize it picks the largest size from MinFontSize to
// MaxFontSize that fits (only the renderer can measure glyphs, so the fit is its
// job). Sizes are canvas units.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextRun.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

class TextGraphic : public Graphic {
 public:
  TextAlignment Alignment = TextAlignment::MiddleCenter;
  FontStyle Style = FontStyle::Normal;
  bool AutoSize = false;
  float MinFontSize = 10.0f;
  float MaxFontSize = 72.0f;
  bool WordWrap = true;

  const std::string& GetText() const { return mText; }
  void SetText(std::string_view text);
  float FontSize() const { return mFontSize; }
  void SetFontSize(float size);

  // The text as shown (markup removed) and its styled runs, in order, covering
  // all of it.
  virtual const std::string& DisplayText() const = 0;
  virtual const std::vector<TextRun>& Runs() const = 0;
  // A run's colour: the tag's colour with the label's alpha, or the label's tinted colour.
  glm::vec4 RunColor(const TextRun& run) const;

 protected:
  // Called after the text or the font size changed.
  virtual void Rebuild() = 0;

  std::string mText;
  float mFontSize = 36.0f;
};

}  // namespace engine
