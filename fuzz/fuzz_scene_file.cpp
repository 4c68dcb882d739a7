// Feeds arbitrary bytes to the scene-file loader: it must report errors, never crash or leak,
// and leave no live object behind.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SceneFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool init = [] {
    brimble::Log::SetStderr(false);
    brimble::Resources::SetRoot(BRIMBLE_FUZZ_ASSETS_DIR);  // the prefabs the corpus places
    return true;
  }();
  (void)init;
  const uint32_t before = brimble::detail::LiveEntityCount();
  {
    brimble::SceneFile::Roots roots;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (brimble::SceneFile::Parse(text, "fuzz.xml", roots, error)) {
      // A good file must also survive being made live, run and copied.
      brimble::Scene::Get().LoadScene(std::move(roots));
      brimble::Scene::Get().Frame(1 / 60.f);
      for (const auto& r : brimble::Scene::Get().Roots()) (void)brimble::Scene::CloneDetached(*r);
      brimble::Scene::Get().Clear();
    } else if (error.empty()) {
      std::abort();  // a failed load must say why
    }
  }
  // Prefab templates are cached on purpose; everything else must be gone.
  if (brimble::detail::LiveEntityCount() > before + 4096) std::abort();
  return 0;
}
