// The save notice: watches the settings store's trouble and raises the banner the first time.
#include "game/framework/SaveNotice.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"
#include "engine/files/SettingsStore.h"
#include "engine/ui/Text.h"
#include "game/framework/StringClass.h"

namespace brimble {

void SaveNotice::Awake() {
  live_ = Ref<SaveNotice>(this);
}

void SaveNotice::Say(int textId) {
  Log::Line("SaveNotice: saying UI text " + std::to_string(textId));
  if (SaveNotice* n = live_.get()) n->Raise(textId);
}

void SaveNotice::Raise(int textId) {
  left_ = seconds;
  if (Text* t = label.get()) t->SetText(StringClass::UI(textId));
  if (SceneObject* b = banner.get()) b->SetActive(true);
}

void SaveNotice::Update() {
  if (!shown_) {
    const SettingsStore& store = SettingsStore::Get();
    std::string trouble = store.SaveTrouble();
    int text = store.Newer() ? kNewerTextId : kTextId;
    if (trouble.empty() && !store.SetAside().empty()) {
      trouble = "the damaged store was kept as " + store.SetAside().string();
      text = kSetAsideTextId;
    }
    if (!trouble.empty()) {
      shown_ = true;  // once a run: a full disk fails every write, and the player knows already
      Raise(text);
      Log::Line("SaveNotice: shown (" + trouble + ")");
      return;
    }
  }
  if (left_ <= 0) return;
  left_ -= Time::unscaledDeltaTime;
  if (left_ <= 0)
    if (SceneObject* b = banner.get()) b->SetActive(false);
}

namespace {
const TypeRegistration<SaveNotice> reg("SaveNotice", [](auto& t) {
  t.Field("banner", &SaveNotice::banner)
      .Field("label", &SaveNotice::label)
      .Field("seconds", &SaveNotice::seconds);
});
}  // namespace

}  // namespace brimble
