// The fixed-caption label.
#include "game/framework/StringLabel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/framework/StringClass.h"

namespace brimble {

// Objects without a Text component are left alone. The caption is fetched once, so changing id
// after the first frame does not alter the label.
void StringLabel::Start() {
  if (Text* t = Object()->GetComponent<Text>()) t->SetText(StringClass::UI(id));
}

namespace {
const TypeRegistration<StringLabel> reg("StringLabel",
                                        [](auto& t) { t.Field("id", &StringLabel::id); });
}

}  // namespace brimble
