// Floats to and from text the same way on every toolchain: the browser edition's library (LLVM
// 14's libc++) has no floating-point from_chars/to_chars, so it takes the C library's route there.
#pragma once
#include <string>
#include <string_view>

namespace brimble {

// The whole of `s` as a float ("1.5", "-2e3"); false (out untouched) when anything else is in it,
// or the number is out of the float's range.
bool FloatFromText(std::string_view s, float& out);
// The shortest text that reads back as the same float: 0.1f is "0.1".
std::string FloatToText(float f);

}  // namespace brimble
