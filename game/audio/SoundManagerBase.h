// SoundManagerBase<T>: the generic base of the two sound players (music and effects). Each player
// persists across scene loads, takes the audio source on its own object, and the first one of
// its kind becomes T::Instance().
#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioType.h"

namespace brimble {

template <class T>
class SoundManagerBase : public Extends<SoundManagerBase<T>, Component> {
 public:
  AudioType type = AudioType::BGM;  // set by the derived class on creation
  // The source on the player's own object. The resource sets it, so that the sound switch can
  // reach it before the player's own creation step has run; otherwise taken on creation.
  Ref<AudioSource> audiosource;

  // The first player of type T that was created, or null (none yet, or it was destroyed).
  static T* Instance() { return instance_.get(); }
  // The player's source: the field, or the one on its object when the field is unset.
  AudioSource* Source() const {
    if (AudioSource* s = audiosource.get()) return s;
    const SceneObject* o = Component::Object();
    return o ? o->GetComponent<AudioSource>() : nullptr;
  }

  void Awake() override {
    SceneObject* o = Component::Object();
    Scene::Get().DontDestroyOnLoad(o);
    if (!audiosource) audiosource = o->GetComponent<AudioSource>();
    // A later duplicate keeps the first as Instance and stays alive: nothing to clean up.
    if (!instance_) instance_ = static_cast<T*>(this);
  }

 protected:
  static inline Ref<T> instance_;
};

}  // namespace brimble
