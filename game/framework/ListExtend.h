// Extensions on lists of UI rectangles and scene objects (set every element's position or scale,
// in list order, nothing else) and on scene objects (destroy every child).
#pragma once
#include <vector>

#include "engine/core/Math.h"

namespace brimble {

class UiRect;
class SceneObject;

struct ListExtend {
  static void AllToAnchorPos(const std::vector<UiRect*>& list, Vec2 anchorpos);  // UI units
  static void AllToLocalPostion(const std::vector<UiRect*>& list, Vec3 pos);     // world units
  static void AllToLocalPostion(const std::vector<SceneObject*>& list, Vec3 pos);
  static void AllToPostion(const std::vector<UiRect*>& list, Vec3 pos);  // world units
  static void AllToPostion(const std::vector<SceneObject*>& list, Vec3 pos);
  static void AllToScale(const std::vector<UiRect*>& list, Vec3 scale);
  static void AllToScale(const std::vector<SceneObject*>& list, Vec3 scale);
};

struct TransformExtend {
  // Destroys every child of parent (at the end of the frame, as all destruction); gives parent.
  static SceneObject* ClearChild(SceneObject* parent);
};

}  // namespace brimble
