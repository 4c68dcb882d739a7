// Damaged picture files as an update, a disk fault or a hand edit may leave them: each one that
// cannot be drawn is refused with an error naming it and draws nothing, and none leaves memory
// behind. Under LeakSanitizer the test asks for a leak check once the pictures are gone.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "engine/ui/UiTextureCache.h"

#if defined(__SANITIZE_ADDRESS__)
#define BRIMBLE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BRIMBLE_LEAK_CHECK 1
#endif
#endif
#ifdef BRIMBLE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace brimble {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kRoot = R"(<svg xmlns="http://www.w3.org/2000/svg")";

class DamagedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderr(false);
    dir_ = fs::temp_directory_path() / ("brimble-pictures-" + std::to_string(::getpid()));
    fs::create_directories(dir_ / "pics");
    Resources::SetRoot(dir_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    Resources::SetRoot(BRIMBLE_ASSETS_DIR);
    fs::remove_all(dir_);
    Log::SetStderr(true);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / "pics" / name, std::ios::binary) << bytes;
  }

  fs::path dir_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
};

TEST_F(DamagedPictures, AreRefusedByNameAndLeaveNothingBehind) {
  const struct {
    const char* name;
    std::string bytes;
    bool draws;
  } cases[] = {
      {"noise.svg", "\x89\x01\xfe\x00 not a picture \x7f\x13 at all"s, false},
      {"bare.svg", std::string(kRoot) + "></svg>", false},
      {"nothing.svg", std::string(kRoot) + R"( width="0" height="0" viewBox="0 0 0 0"/>)", false},
      {"page.svg", "<html><body>a web page saved under a picture's name</body></html>", false},
      // Cut off in the middle of its drawing, but its root names its size: it draws what it has.
      {"cut.svg",
       std::string(kRoot) + R"( width="16" height="16" viewBox="0 0 16 16"><path d="M 0 0 L)",
       true},
      {"whole.svg",
       std::string(kRoot) +
           R"( width="16" height="16" viewBox="0 0 16 16"><rect width="16" height="16" fill="#f00"/></svg>)",
       true},
  };
  for (const auto& c : cases) Write(c.name, c.bytes);
  {
    UiTextureCache cache;
    cache.Attach(renderer_);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      const std::string path = "pics/" + fs::path(c.name).stem().string();
      Log::Capture log;
      // Several sizes: each is a rasterisation of its own, and a leak would be one per size.
      for (int px : {16, 32, 48}) EXPECT_EQ(bool(cache.Sprite(path, px, px)), c.draws) << px;
      if (c.draws) {
        EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Lines());
      } else {
        ASSERT_EQ(log.Lines().size(), 3u);
        EXPECT_EQ(log.Lines()[0].rfind("UI: error: could not draw picture \"" + path + "\": ", 0),
                  0u)
            << log.Lines()[0];
      }
    }
  }
#ifdef BRIMBLE_LEAK_CHECK
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "the leak report above";
#endif
}

}  // namespace
}  // namespace brimble
