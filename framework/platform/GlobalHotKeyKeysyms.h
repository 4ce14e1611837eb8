#pragma once

#include <cstdint>

// The X keysym of the key that a virtual-key code names (letters, digits, F1 to F16,
// the editing and navigation keys, the keypad operators); 0 for every other code.
std::uint32_t keysymForKeyCode(int code);
