// InputField: a box the player clicks into and types a number in with the keyboard. Backspace
// deletes, Return or a click elsewhere ends the edit. onValueChanged runs on every change and
// onEndEdit when the edit ends, both with the text; onSubmit runs after onEndEdit only when Return
// ended it, so a level can let the keyboard confirm what a button would.
#pragma once
#include <string>

#include "engine/core/EnumNames.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"

namespace brimble {

class Text;

enum class InputContent { IntegerNumber, Standard };
template <>
struct EnumNames<InputContent> {
  static constexpr const char* type = "InputContent";
  static constexpr EnumName<InputContent> names[] = {{"IntegerNumber", InputContent::IntegerNumber},
                                                     {"Standard", InputContent::Standard}};
};

class InputField : public Extends<InputField, Component>,
                   public IPointerDownHandler,
                   public IPointerClickHandler {
 public:
  std::string text;
  Ref<Text> textComponent;  // shows the text (with a blinking caret while editing)
  Ref<Text> placeholder;    // shown while the text is empty and not being edited
  int characterLimit = 0;   // 0: no limit (characters, not bytes)
  InputContent contentType = InputContent::IntegerNumber;
  bool interactable = true;
  StringEventList onValueChanged;
  StringEventList onEndEdit;
  StringEventList onSubmit;

  void SetText(std::string t);  // runs onValueChanged when the text changes
  const std::string& GetText() const { return text; }
  bool IsFocused() const;
  void ActivateInputField();    // focus, as a click does
  void DeactivateInputField();  // ends the edit (runs onEndEdit)

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Refresh();
  std::string Filter(const std::string& typed) const;
  long long pressFrame_ = -1;
  std::string shown_;
};

}  // namespace brimble
