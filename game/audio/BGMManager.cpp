// The music player.
#include "game/audio/BGMManager.h"

#include "engine/core/TypeRegistry.h"
#include "engine/files/Log.h"

namespace brimble {

namespace {
const TypeRegistration<BGMManager> reg("BGMManager", [](auto& t) {
  t.Field("audiosource", &BGMManager::audiosource)
      .Field("bgm_clip_list", &BGMManager::bgm_clip_list)
      .Method("PlayBgm", &BGMManager::PlayBgm);
});
}  // namespace

void BGMManager::Awake() {
  SoundManagerBase::Awake();
  type = AudioType::BGM;
  if (AudioSource* s = Source()) {
    // Playing on activation is what restarts the music when a rewarded video gives it back.
    s->playOnAwake = true;
    s->loop = true;
    s->stream = true;  // a long track: decoding it whole would hold up the first frame
  }
  PlayBgm(0);
}

void BGMManager::PlayBgmClip(int index) {
  if (BGMManager* m = Instance()) m->PlayBgm(index);
}

void BGMManager::PlayBgm(int index) {
  if (index < 0 || index >= static_cast<int>(bgm_clip_list.size())) return;
  const AudioClip& clip = bgm_clip_list[static_cast<size_t>(index)];
  if (AudioSource* s = Source()) {
    s->SetClip(clip);
    s->Play();
  }
  Log::Line("AudioManager:PlayBgm" + clip.Name());
}

}  // namespace brimble
