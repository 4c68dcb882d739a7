// InputField: focus, typing, backspace and the display of the typed number.
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace brimble {

namespace {
// Keeps an editable string and shows it through a separate Text. A click takes the one shared
// focus; while focused, Update passes the frame's keys through Filter to SetText, which trims,
// redraws and reports the change. Return, Escape, a press elsewhere and disabling all end the edit
// through DeactivateInputField.
const TypeRegistration<InputField> reg("InputField", [](auto& t) {
  t.Field("text", &InputField::text)
      .Field("textComponent", &InputField::textComponent)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("contentType", &InputField::contentType)
      .Field("interactable", &InputField::interactable)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onEndEdit", &InputField::onEndEdit)
      .Field("onSubmit", &InputField::onSubmit)
      .Method("SetText", &InputField::SetText);
});

// One field edits at a time.
Ref<InputField> gFocused;

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a three-byte Chinese
// character counts as one.
size_t CharCount(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}
void PopChar(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  // The loop has removed the continuation bytes; this drops the lead byte, so a character goes
  // whole.
  if (!s.empty()) s.pop_back();
}
}  // namespace

bool InputField::IsFocused() const {
  return gFocused.get() == this;
}

std::string InputField::Filter(const std::string& typed) const {
  if (contentType == InputContent::Standard) return typed;
  std::string out;
  for (char c : typed) {
    if (c >= '0' && c <= '9') out += c;
    // A minus sign only as the first character of the number.
    else if (c == '-' && text.empty() && out.empty())
      out += c;
  }
  return out;
}

void InputField::SetText(std::string t) {
  if (characterLimit > 0)
    while (CharCount(t) > size_t(characterLimit)) PopChar(t);
  // An unchanged string still redraws but raises no event, so a listener that sets the same value
  // back does not loop.
  if (t == text) return Refresh();
  text = std::move(t);
  Refresh();
  onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
  if (!interactable || !IsActiveAndEnabled()) return;
  if (InputField* other = gFocused.get(); other && other != this) other->DeactivateInputField();
  gFocused = this;
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!IsFocused()) return;
  // Focus is cleared before the event, so a listener that disables this field cannot end the edit
  // twice.
  gFocused.Reset();
  Refresh();
  onEndEdit.Invoke(text);
}

void InputField::OnPointerDown(const PointerEventData&) {
  // Lets Update tell a press on this field from one elsewhere; it relies on pointers being routed
  // earlier in the same frame.
  pressFrame_ = Time::frameCount;
}

void InputField::OnPointerClick(const PointerEventData&) {
  ActivateInputField();
}

void InputField::Awake() {
  Refresh();
}

void InputField::OnDisable() {
  DeactivateInputField();
}

void InputField::Update() {
  if (!IsFocused()) return;
  // A press anywhere else ends the edit.
  if (Input::GetMouseButtonDown(0) && pressFrame_ != Time::frameCount) {
    DeactivateInputField();
    return;
  }
  std::string t = text;
  // Backspace and typed characters are gathered in a copy, so SetText reports them as one change.
  if (Input::GetKeyDown(Key::Backspace)) PopChar(t);
  t += Filter(Input::TypedText());
  if (t != text) SetText(std::move(t));
  if (Input::GetKeyDown(Key::Return)) {
    // Listeners get onEndEdit before onSubmit, with the focus already released.
    DeactivateInputField();
    onSubmit.Invoke(text);
    return;
  }
  if (Input::GetKeyDown(Key::Escape)) {
    DeactivateInputField();
    return;
  }
  Refresh();  // the caret blinks
}

void InputField::Refresh() {
  const bool editing = IsFocused();
  std::string shown = text;
  // The caret shows during the first half of each second and is never part of text.
  if (editing && std::fmod(Time::unscaledTime, 1.0) < 0.5) shown += "|";
  if (Text* t = textComponent.get()) {
    if (shown != shown_ || t->text != shown) t->SetText(shown);
  }
  shown_ = shown;
  if (Text* p = placeholder.get()) {
    const bool show = text.empty() && !editing;
    if (p->Object()->ActiveSelf() != show) p->Object()->SetActive(show);
  }
}

}  // namespace brimble
