#pragma once
// A one-line text input. A click focuses it (while interactable); typed text
// arrives through TypeText and PressKey, from the keyboard backend via the
// event system or straight from a test. Enter, a press anywhere else, turning
// the field off or Unfocus() end the edit and raise OnEndEdit; Escape restores
// the text the edit began with, then ends it. OnValueChanged follows every
// change of the text. CharacterLimit counts characters (code points), 0 = none,
// and also cuts text set from code. ContentType filters typed characters only.
// TextComponent shows the text; Placeholder is shown while the text is empty.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/ui/IPointerClickHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIKey.h"

namespace engine {

class Text;

enum class TextContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

class TextField : public Selectable, public IPointerClickHandler {
 public:
  Event<const std::string&> OnValueChanged;
  Event<const std::string&> OnEndEdit;
  Text* TextComponent = nullptr;
  Graphic* Placeholder = nullptr;
  TextContentType ContentType = TextContentType::Standard;
  glm::vec4 CaretColor{0.2f, 0.2f, 0.2f, 1.0f};

  const std::string& GetText() const { return mText; }
  void SetText(std::string_view text) { Set(text, true); }
  void SetTextWithoutNotify(std::string_view text) { Set(text, false); }
  int CharacterLimit() const { return mCharacterLimit; }
  void SetCharacterLimit(int limit);

  bool IsFocused() const { return mFocused; }
  // Starts an edit (ignored unless active and interactable); the caret goes to the end.
  void Focus();
  void Unfocus();
  // Inserts at the caret what fits the limit and the content type; false when
  // nothing was taken (not focused, filtered or full). Control characters are dropped.
  bool TypeText(std::string_view utf8);
  void PressKey(UIKey key);
  // The caret, in characters from the start.
  std::size_t CaretPosition() const { return mCaret; }
  void SetCaretPosition(std::size_t characters);
  // The caret as a byte offset into GetText().
  std::size_t CaretByteOffset() const;
  // Characters (code points) in the text.
  std::size_t Length() const;

  void OnPointerClick(const PointerEventData& eventData) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Set(std::string_view text, bool notify);
  void Changed(bool notify);
  bool Accepts(char32_t c, std::size_t caret) const;

  std::string mText;
  std::string mTextAtFocus;
  int mCharacterLimit = 0;
  std::size_t mCaret = 0;
  bool mFocused = false;
};

}  // namespace engine
