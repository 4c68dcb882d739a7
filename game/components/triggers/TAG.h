// TAG: the contact filter by scene tag, shared by the trigger components and the actions that
// react to another object. Null lets any object through; the others only an object whose scene
// tag is that value's name.
#pragma once
#include "engine/core/EnumNames.h"

namespace brimble {

class SceneObject;

enum class TAG { Null = 0, TAG1 = 1, TAG2 = 2, TAG3 = 3, TAG4 = 4 };

template <>
struct EnumNames<TAG> {
  static constexpr const char* type = "TAG";
  static constexpr EnumName<TAG> names[] = {{"Null", TAG::Null},
                                            {"TAG1", TAG::TAG1},
                                            {"TAG2", TAG::TAG2},
                                            {"TAG3", TAG::TAG3},
                                            {"TAG4", TAG::TAG4}};
};

const char* TagName(TAG t);                             // "Null", "TAG1" .. "TAG4"
bool TagAccepts(TAG filter, const SceneObject& other);  // Null accepts everything

}  // namespace brimble
