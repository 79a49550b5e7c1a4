#pragma once
// A plain text label: the text is shown exactly as set, in one style (Color,
// FontSize, Style). Markup characters are ordinary characters here.
#include "platform/ui/TextGraphic.h"

namespace engine {

class Text : public TextGraphic {
 public:
  Text() { Rebuild(); }

  const std::string& DisplayText() const override { return mText; }
  const std::vector<TextRun>& Runs() const override;

 protected:
  void Rebuild() override;

 private:
  mutable std::vector<TextRun> mRuns;
};

}  // namespace engine
