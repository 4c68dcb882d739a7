/*
 * Writes a passed string to the text label on the component's own object.
 */
#include "game/components/actions/Event_ChangeText.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace brimble {

namespace {
const TypeRegistration<Event_ChangeText> reg("Event_ChangeText", [](auto& t) {
  t.Method("_ChangeText", &Event_ChangeText::_ChangeText);
});
}  // namespace

void Event_ChangeText::Awake() {
  text = Object()->GetComponent<Text>();
}

void Event_ChangeText::_ChangeText(std::string str) {
  // Looked up anew, so the call also works before Awake has run, or after the label component was
  // replaced.
  text = Object()->GetComponent<Text>();
  Text* t = text.get();
  if (!missing_.Check(t != nullptr, *this, "text label")) return;
  t->Object()->SetActive(true);
  t->SetText(std::move(str));
}

}  // namespace brimble
