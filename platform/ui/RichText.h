#pragma once
// A label with markup, parsed into styled runs when its text changes:
//   <color=#RRGGBB>...</color>  (also #RGB, #RGBA, #RRGGBBAA, quoted values and
//                                the names black, blue, green, orange, purple,
//                                red, white, yellow)
//   <b>...</b>, <i>...</i>
//   <size=N>...</size>          (N canvas units; also N%, +N and -N relative to
//                                the size around it)
// Tags nest; each kind closes its own latest opening. A tag that is not one of
// these, has a bad value, is never closed by '>' or closes nothing that is open
// is shown as plain text. An opening left unclosed runs to the end.
#include "platform/ui/TextGraphic.h"

namespace engine {

class RichText : public TextGraphic {
 public:
  RichText() { Rebuild(); }

  const std::string& DisplayText() const override;
  const std::vector<TextRun>& Runs() const override;

  // Parses "#RRGGBB"-style and named colours as the color tag does.
  static bool ParseColor(std::string_view text, glm::vec4& out);

 protected:
  void Rebuild() override;

 private:
  void Parse() const;
  bool ApplyTag(std::string_view tag) const;
  void Append(std::string_view chars) const;

  mutable std::string mDisplay;
  mutable std::vector<TextRun> mRuns;
  mutable FontStyle mBuiltStyle = FontStyle::Normal;
  // Parser state, kept to reuse its storage.
  mutable std::vector<glm::vec4> mColorStack;
  mutable std::vector<float> mSizeStack;
  mutable int mBoldDepth = 0;
  mutable int mItalicDepth = 0;
};

}  // namespace engine
