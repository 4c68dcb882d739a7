// The effects player.
#include "game/audio/SFXManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {
// Plays effects from an indexed clip list through one source, as overlapping one-shots. Play and
// PlayNamed both end in PlayClip, which holds the range check and the logging.
const TypeRegistration<SFXManager> reg("SFXManager", [](auto& t) {
  t.Field("audiosource", &SFXManager::audiosource)
      .Field("clip_list", &SFXManager::clip_list)
      .Method("PlayClip", &SFXManager::PlayClip);
});
}  // namespace

void SFXManager::Awake() {
  SoundManagerBase::Awake();
  type = AudioType::SFX;
  if (AudioSource* s = Source()) {
    s->playOnAwake = false;
    s->loop = false;
  }
}

void SFXManager::Play(int index) {
  if (SFXManager* m = Instance()) m->PlayClip(index);
}

void SFXManager::PlayClip(int index) {
  // With two clips, 0 and 1 pass, while -1 and 2 return before anything is played or logged.
  if (index < 0 || index >= static_cast<int>(clip_list.size())) return;
  const AudioClip& clip = clip_list[static_cast<size_t>(index)];
  if (AudioSource* s = Source()) s->PlayOneShot(clip);  // effects overlap instead of cutting off
  Log::Line("AudioManager:PlaySFX" + clip.Name());
}

void SFXManager::PlayNamed(const std::string& name) {
  // If two clips share a name, the first in the list wins.
  for (size_t i = 0; i < clip_list.size(); ++i)
    if (clip_list[i].Name() == name) return PlayClip(static_cast<int>(i));
  // insert reports true only for a name not yet in the set, which limits the warning to once per
  // name.
  if (unknown_.insert(name).second)
    Log::Line("AudioManager: warning: no sound named \"" + name + "\" in the effects list");
}

}  // namespace brimble
