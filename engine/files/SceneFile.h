// Scene and prefab files: XML, one file one tree. Element names are component types, plus
// <Object>, <Use prefab="..."> (place another file here, with <Set> overrides) and, inside a
// callback list, <Call>. Loading is all or nothing: any error names the file, the line and the
// offending name, and leaves nothing behind.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

class SceneObject;

class SceneFile {
 public:
  using Roots = std::vector<std::unique_ptr<SceneObject>>;
  // Reads XML text. `fileName` is used in messages and is the base of <Use> lookups.
  static bool Parse(std::string_view xml, std::string_view fileName, Roots& out,
                    std::string& error);
  // Reads assets/<name>.xml ("scenes/Main", "levels/Level01").
  static bool Load(std::string_view name, Roots& out, std::string& error);
  // Loads assets/<name>.xml and makes it the running scene (objects that survive loads stay).
  static bool LoadScene(std::string_view name, std::string& error);
};

}  // namespace brimble
