// TAG: the contact filter by scene tag, shared by the trigger components and the actions that
// react to another object. Null lets any object through; the others only an object whose scene
// tag is that value's name.
#pragma once
#include <string>

namespace brimble {

class SceneObject;

enum class TAG { Null = 0, TAG1 = 1, TAG2 = 2, TAG3 = 3, TAG4 = 4 };

const char* TagName(TAG t);                             // "Null", "TAG1" .. "TAG4"
bool TagAccepts(TAG filter, const SceneObject& other);  // Null accepts everything
// Registers the scene-file names of TAG; safe to call from every registration that uses it.
void RegisterTagEnum();

}  // namespace brimble
