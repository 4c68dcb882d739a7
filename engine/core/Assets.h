// References to content files, as editor fields hold them. Paths are below assets/ without the
// extension ("art/props/apple"); the loaders that use them find the file and cache what they make.
#pragma once
#include <memory>
#include <string>

namespace brimble {

struct Sprite {
  std::string path;  // "art/props/apple" -> assets/art/props/apple.svg or .png
  explicit operator bool() const { return !path.empty(); }
  bool operator==(const Sprite&) const = default;
};

struct AudioClip {
  std::string path;  // "sounds/click" -> assets/sounds/click.wav or .ogg
  explicit operator bool() const { return !path.empty(); }
  std::string Name() const { return path.substr(path.find_last_of('/') + 1); }
  bool operator==(const AudioClip&) const = default;
};

struct TextAsset {
  std::string path;  // "Resources/Xml/Brimble2" -> assets/Resources/Xml/Brimble2.xml or .txt
  std::shared_ptr<const std::string> text;
  explicit operator bool() const { return text != nullptr; }
};

}  // namespace brimble
