#include "GlobalHotKeyKeysyms.h"

#include <X11/keysym.h>

#include <algorithm>

std::uint32_t keysymForKeyCode(int code)
{
    // Letters are looked up by their unshifted keysym, the one in a key's first column.
    if (code >= 'A' && code <= 'Z')
        return XK_a + static_cast<std::uint32_t>(code - 'A');
    if (code >= '0' && code <= '9')
        return XK_0 + static_cast<std::uint32_t>(code - '0');
    if (code >= 112 && code <= 127)
        return XK_F1 + static_cast<std::uint32_t>(code - 112);
    switch (code) {
    case 3: return XK_Cancel;
    case 8: return XK_BackSpace;
    case 12: return XK_Clear;
    case 13: return XK_Return;
    case 19: return XK_Pause;
    case 33: return XK_Prior;
    case 34: return XK_Next;
    case 35: return XK_End;
    case 36: return XK_Home;
    case 37: return XK_Left;
    case 38: return XK_Up;
    case 39: return XK_Right;
    case 40: return XK_Down;
    case 41: return XK_Select;
    // The print key of old keyboards and the screen-snapshot key are one key on X.
    case 42: return XK_Print;
    case 43: return XK_Execute;
    case 44: return XK_Print;
    case 45: return XK_Insert;
    case 46: return XK_Delete;
    case 47: return XK_Help;
    case 106: return XK_KP_Multiply;
    case 107: return XK_KP_Add;
    case 108: return XK_KP_Separator;
    case 109: return XK_KP_Subtract;
    case 110: return XK_KP_Decimal;
    case 111: return XK_KP_Divide;
    default: return 0;
    }
}

std::vector<std::uint32_t> keysymsForKeyCode(int code)
{
    const std::uint32_t own = keysymForKeyCode(code);
    if (own == 0)
        return {};
    // A letter key may be listed by its capital alone.
    if (code >= 'A' && code <= 'Z')
        return {own, XK_A + static_cast<std::uint32_t>(code - 'A')};
    switch (code) {
    case 12: return {own, XK_KP_Begin};
    case 13: return {own, XK_KP_Enter};
    case 33: return {own, XK_KP_Prior};
    case 34: return {own, XK_KP_Next};
    case 35: return {own, XK_KP_End};
    case 36: return {own, XK_KP_Home};
    case 37: return {own, XK_KP_Left};
    case 38: return {own, XK_KP_Up};
    case 39: return {own, XK_KP_Right};
    case 40: return {own, XK_KP_Down};
    case 45: return {own, XK_KP_Insert};
    case 46: return {own, XK_KP_Delete};
    default: return {own};
    }
}

namespace {

bool isKeypadKeysym(std::uint32_t keysym)
{
    return (keysym >= XK_KP_Space && keysym <= XK_KP_Equal) || (keysym >= 0x11000000 && keysym <= 0x1100FFFF);
}

} // namespace

std::vector<KeySource> keySourcesFor(int code, const std::vector<KeyColumns> &keymap, bool numLockExists)
{
    const std::vector<std::uint32_t> wanted = keysymsForKeyCode(code);
    const auto answers = [&](std::uint32_t keysym) {
        return keysym != 0 && std::find(wanted.begin(), wanted.end(), keysym) != wanted.end();
    };
    std::vector<KeySource> sources;
    for (const KeyColumns &key : keymap) {
        const std::uint32_t withNumLock = numLockExists && isKeypadKeysym(key.second) ? key.second : key.first;
        const bool off = answers(key.first);
        const bool on = numLockExists && answers(withNumLock);
        if (!off && !on)
            continue;
        const auto same = std::find_if(sources.begin(), sources.end(),
                                       [&](const KeySource &s) { return s.keycode == key.keycode; });
        if (same != sources.end()) {
            same->numLockOff |= off;
            same->numLockOn |= on;
        } else {
            sources.push_back({key.keycode, off, on});
        }
    }
    return sources;
}
