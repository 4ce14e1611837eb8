/*
 * Checks the hot key tables. KeyName gives a key code's label, HotKeyListCodes the codes offered
 * in the list, and HotKeyListSelection the list index for a stored code. keysymForKeyCode gives
 * the X keysym needed to grab a key. The last test ties the tables together: over every code from
 * -1 to 256, a code has a keysym exactly when it has a name.
 */
#include "HotKeyModule.h"
#include "platform/GlobalHotKeyKeysyms.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

TEST(HotKeyNames, NamesByCode)
{
    // Letters and digits are named by their ASCII codes and 112 to 127 are F1 to F16. The empty
    // names mark codes with no entry; 65 + 256 among them shows that a code is not cut to its low
    // byte.
    const struct {
        int code;
        const char *name;
    } cases[] = {
        {65, "Letter A"}, {90, "Letter Z"}, {48, "Number 0"}, {57, "Number 9"}, {112, "F1"}, {123, "F12"},
        {127, "F16"}, {3, "Cancel"}, {8, "Backspace"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
        {33, "Page Up"}, {34, "Page Down"}, {35, "End"}, {36, "Home"}, {37, "Left Arrow"}, {38, "Up Arrow"},
        {39, "Right Arrow"}, {40, "Down Arrow"}, {41, "Select"}, {42, "Print Screen"}, {43, "Execute"},
        {44, "Snapshot"}, {45, "Insert"}, {46, "Delete"}, {47, "Help"}, {106, "Asterisk"}, {107, "Plus"},
        {108, "Separator"}, {109, "Subtract"}, {110, "Point"}, {111, "Slash"},
        // Not offered: Tab, Escape, space, the modifiers, keypad digits, above 127.
        {0, ""}, {9, ""}, {16, ""}, {27, ""}, {32, ""}, {64, ""}, {91, ""}, {96, ""}, {105, ""}, {128, ""},
        {255, ""}, {-1, ""}, {256, ""}, {65 + 256, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyName(c.code), QString::fromLatin1(c.name));
    }
}

TEST(HotKeyNames, KeyListHoldsTheNamedKeysInCodeOrder)
{
    const QList<int> codes = HotKeyListCodes();
    // 26 letters, 10 digits, 16 function keys and the 26 other named keys in the first test make
    // 78.
    ASSERT_EQ(codes.size(), 78);
    EXPECT_EQ(KeyName(codes.front()), "Cancel");
    EXPECT_EQ(KeyName(codes.back()), "F16");
    const QStringList firstNames = {"Cancel", "Backspace", "Clear", "Return", "Pause", "Page Up"};
    for (int i = 0; i < firstNames.size(); ++i)
        EXPECT_EQ(KeyName(codes[i]), firstNames[i]);
    // Strictly rising codes mean the list is sorted and holds no repeats.
    for (int i = 1; i < codes.size(); ++i)
        EXPECT_LT(codes[i - 1], codes[i]);
}

TEST(HotKeyNames, SelectionIsTheCodesEntryOrLetterAWhenUnset)
{
    const QList<int> codes = HotKeyListCodes();
    // A stored 0 counts as unset and selects Letter A's entry.
    EXPECT_EQ(KeyName(codes[HotKeyListSelection(codes, 0)]), "Letter A");
    EXPECT_EQ(KeyName(codes[HotKeyListSelection(codes, 123)]), "F12");
    // Cancel, code 3, is the first entry and F16, code 127, the last, at index 77.
    EXPECT_EQ(HotKeyListSelection(codes, 3), 0);
    EXPECT_EQ(HotKeyListSelection(codes, 127), 77);
    // A code without an entry selects nothing.
    EXPECT_EQ(HotKeyListSelection(codes, 32), -1);
}

// Every key that can be chosen can be grabbed on X, and nothing else maps to a key.
TEST(HotKeyNames, EveryNamedKeyHasAnXKeysym)
{
    // Runs one past each end of 0 to 255, so codes out of range must lack both a name and a
    // keysym.
    for (int code = -1; code <= 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(keysymForKeyCode(code) != 0, !KeyName(code).isEmpty());
    }
    // Print Screen and Snapshot share XK_Print, letters map to the lower-case keysyms, and 106 to
    // 111 map to keypad keysyms.
    const struct {
        int code;
        std::uint32_t keysym;
    } cases[] = {
        {65, XK_a},           {90, XK_z},          {48, XK_0},          {57, XK_9},        {112, XK_F1},
        {127, XK_F16},        {3, XK_Cancel},      {8, XK_BackSpace},   {13, XK_Return},   {33, XK_Prior},
        {34, XK_Next},        {37, XK_Left},       {40, XK_Down},       {42, XK_Print},    {44, XK_Print},
        {46, XK_Delete},      {106, XK_KP_Multiply}, {107, XK_KP_Add},  {108, XK_KP_Separator},
        {109, XK_KP_Subtract}, {110, XK_KP_Decimal}, {111, XK_KP_Divide},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(keysymForKeyCode(c.code), c.keysym);
    }
}

} // namespace
