#pragma once

#include <cstdint>
#include <vector>

// The X keysym of the key that a virtual-key code names (letters, digits, F1 to F16,
// the editing and navigation keys, the keypad operators); 0 for every other code.
std::uint32_t keysymForKeyCode(int code);

// Every keysym a virtual-key code answers to: its own, and for the editing and
// navigation keys (and Return, Clear) the keypad keysym that stands for the same key
// while Num Lock is off (keypad Home, ..., keypad Delete, keypad Enter, keypad 5).
std::vector<std::uint32_t> keysymsForKeyCode(int code);

// One key of the keyboard as the server maps it: its first two keysyms, without and
// with Shift.
struct KeyColumns {
    std::uint8_t keycode;
    std::uint32_t first;
    std::uint32_t second;
};

// A key that produces a hot key, and in which Num Lock states it does.
struct KeySource {
    std::uint8_t keycode;
    bool numLockOff;
    bool numLockOn;
};

// The keys of a keymap that produce the key a virtual-key code names. What a key
// produces is its keysym without Shift: the first one, except that with Num Lock on a
// keypad key whose second keysym is a keypad keysym produces that one (keypad 7 gives
// Home with Num Lock off and 7 with it on; keypad Delete gives Point with it on).
// numLockExists tells whether the server has a modifier for Num Lock at all.
std::vector<KeySource> keySourcesFor(int code, const std::vector<KeyColumns> &keymap, bool numLockExists);
