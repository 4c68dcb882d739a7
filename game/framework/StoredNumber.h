// StoredNumber: a whole number the game keeps in the settings store (a key balance, a gift
// counter, a switch) read so that a tampered or damaged value can never crash, wrap or silently
// reset it.
#pragma once
#include <string_view>

namespace brimble {

// The int stored under `key`, or `def` when there is none. A value of another kind is taken in
// its safe form: a text holding a whole number or a finite float is read as that number (a float
// cut toward zero). A value that is no number, lies past the int range or outside [lo, hi] gives
// `def`. Every value not taken as stored is reported as a warning naming `module` and the key.
int StoredInt(std::string_view module, std::string_view key, int def, int lo, int hi);

}  // namespace brimble
