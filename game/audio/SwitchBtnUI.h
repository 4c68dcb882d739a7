// SwitchBtnUI: what the two on/off buttons of the settings (sound, haptics) share. A click flips
// the manager's switch and gives the button's feedback; from its first frame on the button shows
// the object of the switch's state. `T` is the button (it names its two state objects and its
// feedback), `Manager` the switch's manager (Switch and BindEvent).
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace brimble {

class Image;

template <class T, class Manager>
class SwitchBtnUI : public Extends<T, Component> {
 public:
  Ref<Button> btn;         // the button
  Ref<Image> btnImg;       // the button's image
  bool firstload = false;  // waiting for the first frame to bind to the switch

  void Awake() override {  // binds the click, unless the device has no use for the switch
    if (T::HiddenOnThisDevice()) {
      this->Object()->SetActive(false);
      return;
    }
    Ref<T> self(static_cast<T*>(this));
    if (Button* b = btn.get())
      b->onClick.AddListener([self] {
        if (T* s = self.get()) s->OnClick();
      });
    firstload = true;
  }

  void Update() override {  // first frame: binds UpdateInfo to the switch
    if (!firstload) return;
    firstload = false;
    // The switch's listeners are never removed, so the listener must outlive a destroyed button.
    Ref<T> self(static_cast<T*>(this));
    Manager::BindEvent([self](bool on) {
      if (T* s = self.get()) s->UpdateInfo(on);
    });
  }

  void OnClick() {  // toggles, then the feedback of the new state
    Manager::Switch();
    T::Feedback();
  }

  void UpdateInfo(bool on) {  // shows the matching object
    T& self = static_cast<T&>(*this);
    if (SceneObject* o = self.OnObject().get()) o->SetActive(on);
    if (SceneObject* o = self.OffObject().get()) o->SetActive(!on);
  }
};

}  // namespace brimble
