/*
 * Turns content names into files below one root folder and keeps what it reads in a single
 * process-wide cache, texts and parsed prefabs apart. A load asks the cache first and goes to disk
 * on a miss; only successes are stored, so a failed name is tried again at the next call. Changing
 * the root empties both caches.
 */
#include "engine/files/Resources.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/SceneObject.h"
#include "engine/files/SceneFile.h"

namespace brimble {
namespace {
#ifndef BRIMBLE_DATA_FROM_BIN
#define BRIMBLE_DATA_FROM_BIN "../share/brimble"
#endif
// The content folder: BRIMBLE_ASSETS when set (a test's altered copy, a modder's folder), else
// the one next to the program as installed ("bin/../share/brimble"). A build tree has the same
// layout, its share/brimble pointing at the source's assets, so no path of the machine that
// built the program is in it.
std::filesystem::path DefaultRoot() {
  const char* env = std::getenv("BRIMBLE_ASSETS");
  // A variable set to an empty string counts as unset and falls through to the installed folder.
  if (env && *env) return env;
#ifdef __EMSCRIPTEN__
  return "/assets";  // packed into the page's file system (cmake/WebPage.cmake)
#endif
  std::error_code ec;
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return BRIMBLE_DATA_FROM_BIN;  // relative to where the program was started
  // For a program at /opt/game/bin/play the default gives /opt/game/share/brimble: normalizing
  // folds the "bin/.." away without touching the disk.
  return (program.parent_path() / BRIMBLE_DATA_FROM_BIN).lexically_normal();
}
struct Cache {
  std::filesystem::path root = DefaultRoot();
  // Texts are shared, so a caller's copy outlives ClearCache; templates are owned here alone, and
  // callers hold plain pointers. std::less<> lets a string_view be looked up without building a
  // string.
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> texts;
  std::map<std::string, std::unique_ptr<SceneObject>, std::less<>> templates;
  // Names whose load is still running, which is how Template notices a prefab that leads back to
  // itself.
  std::set<std::string, std::less<>> loading;
};
Cache& C() {
  static Cache c;
  return c;
}
std::shared_ptr<const std::string> ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return nullptr;
  std::stringstream ss;
  ss << in.rdbuf();
  return std::make_shared<const std::string>(ss.str());
}
}  // namespace

void Resources::SetRoot(std::filesystem::path assetsDir) {
  // Cache keys leave out the root, so entries from the old folder would otherwise answer for the
  // new one.
  ClearCache();
  C().root = std::move(assetsDir);
}

const std::filesystem::path& Resources::Root() {
  return C().root;
}

bool Resources::IsSafeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.back() == '/') return false;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    std::string_view part = name.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char ch : part) {
      // std::isalnum is undefined for negative values, which a plain char may hold; bytes from
      // 0x80 up pass, so UTF-8 names work.
      const unsigned char u = static_cast<unsigned char>(ch);
      const bool ok = std::isalnum(u) || u >= 0x80 ||
                      std::string_view(" _-.[]()").find(ch) != std::string_view::npos;
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Find(
    std::string_view name, std::initializer_list<const char*> extensions) {
  if (!IsSafeName(name)) return std::nullopt;
  for (const char* ext : extensions) {
    // The extension is appended, not substituted, so "a.b" becomes "a.b.xml". The order of the
    // list decides when several files exist.
    std::filesystem::path p = C().root / (std::string(name) + ext);
    std::error_code ec;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return std::nullopt;
}

std::shared_ptr<const std::string> Resources::LoadAssetText(std::string_view name) {
  auto& texts = C().texts;
  if (auto it = texts.find(name); it != texts.end()) return it->second;
  auto p = Find(name, {".xml", ".txt", ".json"});
  if (!p) return nullptr;
  auto text = ReadFile(*p);
  if (text) texts.emplace(std::string(name), text);
  return text;
}

std::shared_ptr<const std::string> Resources::LoadText(std::string_view name) {
  if (!IsSafeName(name)) return nullptr;
  return LoadAssetText("Resources/" + std::string(name));
}

SceneObject* Resources::Template(std::string_view name, std::string* error) {
  auto& c = C();
  if (auto it = c.templates.find(name); it != c.templates.end()) return it->second.get();
  if (c.loading.count(name)) {
    if (error) *error = "\"" + std::string(name) + "\" refers to itself";
    return nullptr;
  }
  c.loading.insert(std::string(name));
  SceneFile::Roots roots;
  std::string err;
  bool ok = SceneFile::Load(name, roots, err);
  // Dropped before the result is looked at, so a failed load does not make the next attempt report
  // a self-reference.
  c.loading.erase(c.loading.find(name));
  if (ok && roots.size() != 1) {
    ok = false;
    err = std::string(name) + ".xml: a prefab has one root <Object>";
  }
  if (!ok) {
    if (error) *error = err;
    return nullptr;
  }
  // Moving the unique_ptr into the map leaves the object where it is, so this pointer stays good
  // until ClearCache or Evict.
  SceneObject* t = roots.front().get();
  c.templates.emplace(std::string(name), std::move(roots.front()));
  return t;
}

SceneObject* Resources::LoadPrefab(std::string_view name, std::string* error) {
  if (!IsSafeName(name)) {
    if (error) *error = "bad resource name \"" + std::string(name) + "\"";
    return nullptr;
  }
  // The cache key includes the prefix: "[AudioManager]" is stored as "Resources/[AudioManager]",
  // the name Evict and IsCached need.
  return Template("Resources/" + std::string(name), error);
}

void Resources::ClearCache() {
  C().texts.clear();
  C().templates.clear();
}

void Resources::Evict(std::string_view name) {
  auto& t = C().templates;
  if (auto it = t.find(name); it != t.end()) t.erase(it);
}

bool Resources::IsCached(std::string_view name) {
  return C().templates.find(name) != C().templates.end();
}

}  // namespace brimble
