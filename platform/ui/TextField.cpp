/*
 * Keeps an editable line of UTF-8 text and turns typed characters, keys and strings set from code
 * into edits of it. The caret counts characters, so an insert or erase first converts it to a byte
 * offset. TypeText filters and splices in typed input, while Set rebuilds text given by code; both
 * end in Changed, which refreshes the label and placeholder before raising the event. Typing and
 * keys need focus, which is shared with UIEventSystem: Focus registers the field there, and
 * Unfocus withdraws it before raising OnEndEdit.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIEventSystem.h"

namespace engine {

namespace {

bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes one UTF-8 character at s[i]; advances i. Bad bytes decode to U+FFFD.
char32_t Decode(std::string_view s, std::size_t& i) {
  const unsigned char b = static_cast<unsigned char>(s[i]);
  int extra = 0;
  char32_t c = 0;
  if (b < 0x80) {
    ++i;
    return b;
  } else if ((b & 0xE0) == 0xC0) {
    extra = 1;
    c = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    extra = 2;
    c = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    extra = 3;
    c = b & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end gives up only its first byte, so the rest is decoded again: E2
  // 82 at the end yields two U+FFFD.
  if (i + extra >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cb = static_cast<unsigned char>(s[i + k]);
    if (!IsContinuation(cb)) {
      ++i;
      return 0xFFFD;
    }
    // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 0x82, then 0x20AC.
    c = (c << 6) | (cb & 0x3F);
  }
  i += extra + 1;
  return c;
}

void Encode(char32_t c, std::string& out) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Counting through Decode keeps this in step with ByteOffset even where bytes are broken.
std::size_t CountChars(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < s.size();) {
    Decode(s, i);
    ++n;
  }
  return n;
}

// Byte offset of the character with index `chars` (the end when past it).
std::size_t ByteOffset(std::string_view s, std::size_t chars) {
  std::size_t i = 0;
  for (std::size_t n = 0; n < chars && i < s.size(); ++n) Decode(s, i);
  return i;
}

}  // namespace

std::size_t TextField::Length() const { return CountChars(mText); }

std::size_t TextField::CaretByteOffset() const { return ByteOffset(mText, mCaret); }

void TextField::SetCaretPosition(std::size_t characters) { mCaret = std::min(characters, Length()); }

void TextField::SetCharacterLimit(int limit) {
  // A negative limit becomes 0, which means no limit. Passing the current text back through Set
  // cuts it, and notifies only if something was cut.
  mCharacterLimit = std::max(0, limit);
  Set(mText, true);
}

void TextField::Set(std::string_view text, bool notify) {
  // Re-encoding repairs broken UTF-8 so every later edit works on whole characters.
  std::string clean;
  // The text may be a view of mText itself, as from SetCharacterLimit, so mText is replaced only
  // after the loop has finished reading.
  clean.reserve(text.size());
  std::size_t n = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (mCharacterLimit > 0 && n >= static_cast<std::size_t>(mCharacterLimit)) break;
    Encode(Decode(text, i), clean);
    ++n;
  }
  if (clean == mText) return;
  mText = std::move(clean);
  mCaret = std::min(mCaret, n);
  Changed(notify);
}

void TextField::Changed(bool notify) {
  // The label and placeholder are updated first, so a handler of OnValueChanged sees them already
  // matching the text.
  if (TextComponent) TextComponent->SetText(mText);
  if (Placeholder) Placeholder->SetEnabled(mText.empty());
  if (notify) OnValueChanged.Raise(mText);
}

bool TextField::Accepts(char32_t c, std::size_t caret) const {
  switch (ContentType) {
    case TextContentType::IntegerNumber:
      if (c >= '0' && c <= '9') return true;
      return c == '-' && caret == 0 && (mText.empty() || mText[0] != '-');
    case TextContentType::DecimalNumber:
      if (c >= '0' && c <= '9') return true;
      if (c == '-') return caret == 0 && (mText.empty() || mText[0] != '-');
      return c == '.' && mText.find('.') == std::string::npos;
    case TextContentType::Alphanumeric:
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    default:
      return true;
  }
}

void TextField::Focus() {
  if (mFocused || !IsActiveAndEnabled() || !IsInteractable()) return;
  mFocused = true;
  mTextAtFocus = mText;
  mCaret = Length();
  if (Scene* s = GetScene()) s->GetSystem<UIEventSystem>().SetFocusedField(this);
}

void TextField::Unfocus() {
  if (!mFocused) return;
  // Clearing the flag before raising OnEndEdit makes a nested Unfocus return at once, so an edit
  // ends with a single event.
  mFocused = false;
  if (Scene* s = GetScene())
    if (auto* ui = s->FindSystem<UIEventSystem>()) ui->ClearFocusedField(this);
  OnEndEdit.Raise(mText);
}

bool TextField::TypeText(std::string_view utf8) {
  if (!mFocused || utf8.empty()) return false;
  // Both positions are advanced by hand in the loop: an inserted é moves the byte offset by 2 but
  // the caret and the count by 1.
  std::size_t count = Length();
  std::size_t at = CaretByteOffset();
  bool took = false;
  std::string piece;
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t c = Decode(utf8, i);
    if (c < 0x20 || c == 0x7F) continue;
    if (mCharacterLimit > 0 && count >= static_cast<std::size_t>(mCharacterLimit)) break;
    // A refused character is skipped and the rest still tried, so 1a2 typed into an IntegerNumber
    // field gives 12; a full field stops the loop instead.
    if (!Accepts(c, mCaret)) continue;
    piece.clear();
    Encode(c, piece);
    mText.insert(at, piece);
    at += piece.size();
    ++mCaret;
    ++count;
    took = true;
  }
  if (took) Changed(true);
  return took;
}

void TextField::PressKey(UIKey key) {
  if (!mFocused) return;
  switch (key) {
    case UIKey::Backspace:
      if (mCaret > 0) {
        // The range spans one whole character: in aé with the caret at 2 it runs from byte 1 to
        // byte 3.
        const std::size_t from = ByteOffset(mText, mCaret - 1), to = CaretByteOffset();
        mText.erase(from, to - from);
        --mCaret;
        Changed(true);
      }
      break;
    case UIKey::Delete:
      if (mCaret < Length()) {
        const std::size_t from = CaretByteOffset(), to = ByteOffset(mText, mCaret + 1);
        mText.erase(from, to - from);
        Changed(true);
      }
      break;
    case UIKey::Left:
      if (mCaret > 0) --mCaret;
      break;
    case UIKey::Right:
      SetCaretPosition(mCaret + 1);
      break;
    case UIKey::Home:
      mCaret = 0;
      break;
    case UIKey::End:
      mCaret = Length();
      break;
    case UIKey::Enter:
      Unfocus();
      break;
    case UIKey::Escape:
      // Restoring comes first, so OnEndEdit carries the old text.
      Set(mTextAtFocus, true);
      Unfocus();
      break;
  }
}

void TextField::OnPointerClick(const PointerEventData& /*eventData*/) { Focus(); }

void TextField::OnEnable() {
  Selectable::OnEnable();
  if (TextComponent) TextComponent->SetText(mText);
  if (Placeholder) Placeholder->SetEnabled(mText.empty());
}

void TextField::OnDisable() {
  Selectable::OnDisable();
  Unfocus();
}

void TextField::OnDestroy() {
  // The flag is cleared directly instead of through Unfocus, so no OnEndEdit is raised from here.
  mFocused = false;
  if (Scene* s = GetScene())
    if (auto* ui = s->FindSystem<UIEventSystem>()) ui->ClearFocusedField(this);
}

}  // namespace engine
