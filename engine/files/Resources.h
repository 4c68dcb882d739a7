// Content lookup below the assets folder. Names are paths without extension ("levels/Level01",
// "Xml/Brimble2"); a name can never reach outside the folder it is looked up in.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

class SceneObject;

class Resources {
 public:
  static void SetRoot(std::filesystem::path assetsDir);  // default: the build's assets folder
  static const std::filesystem::path& Root();
  // A relative name of letters, digits and " _-.[]()" parts separated by '/', without "." or
  // ".." parts.
  static bool IsSafeName(std::string_view name);
  // The file below the assets root for `name` with the first extension that exists.
  static std::optional<std::filesystem::path> Find(std::string_view name,
                                                   std::initializer_list<const char*> extensions);
  // A text asset below assets/Resources ("Xml/UIXml" -> Resources/Xml/UIXml.xml, .txt or .json).
  static std::shared_ptr<const std::string> LoadText(std::string_view name);
  // A text file below assets ("Resources/Xml/UIXml" with .xml, .txt or .json).
  static std::shared_ptr<const std::string> LoadAssetText(std::string_view name);
  // A prefab below assets/Resources as a shared detached template ("[AudioManager]").
  static SceneObject* LoadPrefab(std::string_view name, std::string* error = nullptr);
  // Any prefab file below assets as a shared detached template ("levels/Level01").
  static SceneObject* Template(std::string_view name, std::string* error = nullptr);
  static void ClearCache();  // frees every cached template and text
  // Frees one cached template (a level no screen shows any more); handles to it read as none and
  // the next Template call reads the file again. Nothing when it is not cached.
  static void Evict(std::string_view name);
  static bool IsCached(std::string_view name);  // whether Template would answer without the file
};

}  // namespace brimble
