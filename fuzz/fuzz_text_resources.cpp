// Feeds arbitrary bytes to the text resources as the game loads them at start: the first byte
// says which file they replace (the level texts or the interface texts), the other file is the
// game's own. Loading must succeed or fail with a message naming the file, never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/files/Log.h"
#include "engine/files/Resources.h"
#include "game/framework/GameEntryBase.h"
#include "game/framework/StringClass.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    brimble::Log::SetStderr(false);
    const fs::path r = fs::temp_directory_path() / ("brimble-fuzz-texts-" + std::to_string(getpid()));
    fs::create_directories(r / "Resources/Xml");
    for (const char* f : {"Brimble2.xml", "UIXml.xml"})
      fs::copy_file(fs::path(BRIMBLE_ASSETS_DIR) / "Resources/Xml" / f, r / "Resources/Xml" / f,
                    fs::copy_options::overwrite_existing);
    brimble::Resources::SetRoot(r);
    std::atexit([] { fs::remove_all(fs::temp_directory_path() / ("brimble-fuzz-texts-" + std::to_string(getpid()))); });
    return r;
  }();
  if (size == 0) return 0;
  const bool levels = (data[0] & 1) == 0;
  const fs::path file = root / "Resources/Xml" / (levels ? "Brimble2.xml" : "UIXml.xml");
  const fs::path other = root / "Resources/Xml" / (levels ? "UIXml.xml" : "Brimble2.xml");
  fs::copy_file(fs::path(BRIMBLE_ASSETS_DIR) / "Resources/Xml" / other.filename(), other,
                fs::copy_options::overwrite_existing);
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  brimble::Resources::ClearCache();
  std::string error;
  if (!brimble::GameEntryBase::LoadStringXml(&error)) {
    if (error.find(".xml") == std::string::npos) std::abort();  // a failure names the file
    return 0;
  }
  // What loaded is looked up as the screens do: each level's title, hints and victory line, and
  // every interface text, the offers with their line break put in. Loading has checked that the
  // texts the game asks for are there, so every lookup finds its text.
  size_t seen = 0;
  for (const auto& [level, texts] : brimble::StringClass::stringDict)
    for (const auto& [id, text] : texts)
      seen += brimble::StringClass::Level(level, id).size() == text.size();
  for (const auto& [id, text] : brimble::StringClass::uiDict) {
    std::string shown = brimble::StringClass::UI(id);
    if (const size_t at = shown.find("{0}"); at != std::string::npos) shown.replace(at, 3, "\n");
    seen += shown.size() + 2 >= text.size();
  }
  size_t all = brimble::StringClass::uiDict.size();
  for (const auto& [level, texts] : brimble::StringClass::stringDict) all += texts.size();
  if (seen != all) std::abort();  // a lookup gave another text than the table holds
  return 0;
}
