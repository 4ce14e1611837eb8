/*
 * Checks the hot-key naming helpers. KeyName turns a key code into its display name, or an empty
 * string when the code has none. HotKeyListCodes lists the named codes, and HotKeyListSelection
 * finds a stored code's row in that list. On the X side, keysymForKeyCode must give a keysym for
 * just the named codes. keySourcesFor takes a keyboard map as columns of keysyms and tells which
 * keycodes produce a code with Num Lock off and on. The name is the common thread: every other
 * helper is checked against what KeyName returns.
 */
#include "HotKeyNames.h"
#include "platform/x11/GlobalHotKeyKeysyms.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

namespace {

// An empty expected name marks a code that has none. 65 + 256 stays unnamed, so codes above 255
// are not folded back onto the letters.
TEST(HotKeyNames, NamesByCode)
{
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
        // The trace puts the failing code into the message, since one test covers the whole table.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(KeyName(c.code), QString::fromLatin1(c.name));
    }
}

// 78 fits the named codes if each run between the sampled ends is named: 5 single keys from 3 to
// 19, 15 from 33 to 47, 10 digits, 26 letters, 6 from 106 to 111 and 16 function keys.
TEST(HotKeyNames, KeyListHoldsTheNamedKeysInCodeOrder)
{
    const QList<int> codes = HotKeyListCodes();
    // ASSERT rather than EXPECT, so a short list stops the test before codes[i] reads past its
    // end.
    ASSERT_EQ(codes.size(), 78);
    EXPECT_EQ(KeyName(codes.front()), "Cancel");
    EXPECT_EQ(KeyName(codes.back()), "F16");
    const QStringList firstNames = {"Cancel", "Backspace", "Clear", "Return", "Pause", "Page Up"};
    for (int i = 0; i < firstNames.size(); ++i)
        EXPECT_EQ(KeyName(codes[i]), firstNames[i]);
    // Strictly rising codes also rule out duplicates in the list.
    for (int i = 1; i < codes.size(); ++i)
        EXPECT_LT(codes[i - 1], codes[i]);
}

TEST(HotKeyNames, SelectionIsTheCodesEntryOrLetterAWhenUnset)
{
    const QList<int> codes = HotKeyListCodes();
    // A stored code of 0 means no key was set, and the row chosen is the one named Letter A, not
    // the first row.
    EXPECT_EQ(KeyName(codes[HotKeyListSelection(codes, 0)]), "Letter A");
    EXPECT_EQ(KeyName(codes[HotKeyListSelection(codes, 123)]), "F12");
    // Selection returns a row index: Cancel, code 3, is row 0, and F16, code 127, is the last row,
    // 77.
    EXPECT_EQ(HotKeyListSelection(codes, 3), 0);
    EXPECT_EQ(HotKeyListSelection(codes, 127), 77);
    // A code without an entry selects nothing.
    EXPECT_EQ(HotKeyListSelection(codes, 32), -1);
}

// Every key that can be chosen can be grabbed on X, and nothing else maps to a key.
TEST(HotKeyNames, EveryNamedKeyHasAnXKeysym)
{
    // Every code from -1 to 256 is tried, so a keysym for an unnamed code fails as surely as a
    // named code without one.
    for (int code = -1; code <= 256; ++code) {
        SCOPED_TRACE(code);
        EXPECT_EQ(keysymForKeyCode(code) != 0, !KeyName(code).isEmpty());
    }
    // Print Screen (42) and Snapshot (44) both give XK_Print, and the named codes 106 to 111 give
    // keypad keysyms, so the mapping is not one to one.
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

// The keys of an ordinary PC keyboard as the X server maps it (keycode, without and with
// Shift), and which of them produce each named key in which Num Lock state.
TEST(HotKeyNames, KeypadKeysAnswerToTheNamesTheyProduce)
{
    // Each entry is a keycode with its keysym without Shift and with it; 0 marks a key with no
    // shifted keysym. Keypad keys carry a navigation keysym first and a digit second, the pair Num
    // Lock switches between.
    const std::vector<KeyColumns> pc = {
        {38, XK_a, XK_A},          {10, XK_1, XK_exclam},       {36, XK_Return, 0},         {104, XK_KP_Enter, 0},
        {110, XK_Home, 0},         {79, XK_KP_Home, XK_KP_7},   {115, XK_End, 0},           {87, XK_KP_End, XK_KP_1},
        {112, XK_Prior, 0},        {81, XK_KP_Prior, XK_KP_9},  {117, XK_Next, 0},          {89, XK_KP_Next, XK_KP_3},
        {113, XK_Left, 0},         {83, XK_KP_Left, XK_KP_4},   {111, XK_Up, 0},            {80, XK_KP_Up, XK_KP_8},
        {114, XK_Right, 0},        {85, XK_KP_Right, XK_KP_6},  {116, XK_Down, 0},          {88, XK_KP_Down, XK_KP_2},
        {118, XK_Insert, 0},       {90, XK_KP_Insert, XK_KP_0}, {119, XK_Delete, 0},        {91, XK_KP_Delete, XK_KP_Decimal},
        {84, XK_KP_Begin, XK_KP_5}, {63, XK_KP_Multiply, XK_KP_Multiply}, {86, XK_KP_Add, XK_KP_Add},
        {82, XK_KP_Subtract, XK_KP_Subtract}, {106, XK_KP_Divide, XK_KP_Divide}, {129, XK_KP_Decimal, XK_KP_Decimal},
    };
    // A row gives the trace label and the named code looked up. It also says whether the keyboard
    // has a Num Lock modifier, and lists the expected keycodes with their Num Lock off and on
    // flags, in the order the map lists them.
    struct Row {
        const char *name;
        int code;
        bool numLockExists;
        std::vector<KeySource> sources;
    };
    // Keypad 7 (keycode 79) gives Home only with Num Lock off, because with it on the second
    // column, KP_7, applies. Keycode 129 gives KP_Decimal in both columns, so it counts in both
    // states. With no Num Lock modifier, every source reports Num Lock on as false and the first
    // column decides.
    const Row rows[] = {
        {"Letter A", 65, true, {{38, true, true}}},
        {"Number 1, not keypad 1", 49, true, {{10, true, true}}},
        {"Return and keypad Enter", 13, true, {{36, true, true}, {104, true, true}}},
        {"Home and keypad 7 without Num Lock", 36, true, {{110, true, true}, {79, true, false}}},
        {"End", 35, true, {{115, true, true}, {87, true, false}}},
        {"Page Up", 33, true, {{112, true, true}, {81, true, false}}},
        {"Page Down", 34, true, {{117, true, true}, {89, true, false}}},
        {"Left Arrow", 37, true, {{113, true, true}, {83, true, false}}},
        {"Up Arrow", 38, true, {{111, true, true}, {80, true, false}}},
        {"Right Arrow", 39, true, {{114, true, true}, {85, true, false}}},
        {"Down Arrow", 40, true, {{116, true, true}, {88, true, false}}},
        {"Insert", 45, true, {{118, true, true}, {90, true, false}}},
        {"Delete and keypad Delete without Num Lock", 46, true, {{119, true, true}, {91, true, false}}},
        {"Clear is keypad 5 without Num Lock", 12, true, {{84, true, false}}},
        {"Point is keypad Delete with Num Lock, and a keypad-decimal key", 110, true, {{91, false, true}, {129, true, true}}},
        {"Asterisk", 106, true, {{63, true, true}}},
        {"Plus", 107, true, {{86, true, true}}},
        {"Subtract", 109, true, {{82, true, true}}},
        {"Slash", 111, true, {{106, true, true}}},
        {"no key for Execute", 43, true, {}},
        {"no key for Separator", 108, true, {}},
        {"without a Num Lock modifier the keypad gives its first keysyms", 110, false, {{129, true, false}}},
        {"without a Num Lock modifier keypad 7 is always Home", 36, false, {{110, true, false}, {79, true, false}}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<KeySource> sources = keySourcesFor(row.code, pc, row.numLockExists);
        // Sizes must match before the element loop, which indexes both vectors.
        ASSERT_EQ(sources.size(), row.sources.size());
        for (std::size_t i = 0; i < sources.size(); ++i) {
            EXPECT_EQ(sources[i].keycode, row.sources[i].keycode);
            // The keycode is streamed as an int so the message shows a number.
            EXPECT_EQ(sources[i].numLockOff, row.sources[i].numLockOff) << int(sources[i].keycode);
            EXPECT_EQ(sources[i].numLockOn, row.sources[i].numLockOn) << int(sources[i].keycode);
        }
    }
}

} // namespace
