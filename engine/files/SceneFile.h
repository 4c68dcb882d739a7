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

class Component;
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

  // A content check of one component type, run on each component of that type (or one derived
  // from it) a load makes, once its fields and the <Set> overrides are in: an answer that is not
  // empty fails the load at the component's file and line. With `body` its object counts among
  // the load's physics bodies, of which one load holds at most kMaxBodies (each body costs the
  // physics memory for every other one it may touch). Registered at start, like the types.
  using Check = std::string (*)(const Component&);
  static void AddCheck(std::string_view type, Check check, bool body = false);
  static constexpr size_t kMaxBodies = 512;
};

}  // namespace brimble
