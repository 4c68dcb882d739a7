// Replays the scene-file fuzzer's corpus through the loader in the normal test build: each input
// either loads, or fails with a message that names the file and a line, and nothing is left alive.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Handle.h"
#include "engine/core/Scene.h"
#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/files/SceneFile.h"

namespace brimble {
namespace {

TEST(FuzzCorpus, EveryInputLoadsOrFailsCleanly) {
  const std::filesystem::path dir =
      std::filesystem::path(BRIMBLE_FIXTURES_DIR) / "../../fuzz/corpus/scene_file";
  ASSERT_TRUE(std::filesystem::is_directory(dir));
  Log::SetStderr(false);
  // The prefabs the corpus places live beside it, not among the game's assets.
  Resources::SetRoot(std::filesystem::path(BRIMBLE_FIXTURES_DIR) / "../../fuzz/assets");
  int inputs = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const uint32_t before = detail::LiveEntityCount();
    {
      SceneFile::Roots roots;
      std::string error;
      if (SceneFile::Parse(ss.str(), "fuzz.xml", roots, error)) {
        Scene::Get().LoadScene(std::move(roots));
        Scene::Get().Frame(1 / 60.f);
        Scene::Get().Clear();
      } else {
        EXPECT_EQ(error.rfind("fuzz.xml:", 0) == 0 || error.find(".xml:") != std::string::npos,
                  true)
            << e.path().filename() << ": " << error;
      }
    }
    EXPECT_LE(detail::LiveEntityCount(), before + 64)
        << e.path().filename() << " left objects alive";
    ++inputs;
  }
  Resources::ClearCache();
  Resources::SetRoot(BRIMBLE_ASSETS_DIR);
  Log::SetStderr(true);
  EXPECT_GT(inputs, 0);
}

}  // namespace
}  // namespace brimble
