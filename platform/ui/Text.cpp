#include "platform/ui/Text.h"

namespace engine {

void Text::Rebuild() {
  mRuns.resize(1);
  mRuns[0].Start = 0;
  mRuns[0].Length = static_cast<std::uint32_t>(mText.size());
  mRuns[0].Size = mFontSize;
}

const std::vector<TextRun>& Text::Runs() const {
  // Style is a public field, so the run takes it when read.
  mRuns[0].Bold = Style == FontStyle::Bold || Style == FontStyle::BoldItalic;
  mRuns[0].Italic = Style == FontStyle::Italic || Style == FontStyle::BoldItalic;
  return mRuns;
}

}  // namespace engine
