/*
 * Checks both directions of the translation between a key as the settings store it (a key code
 * plus modifier flags) and the text the desktop portal uses for a shortcut trigger. portalTrigger
 * builds the text handed to the portal. keyFromTriggerDescription reads back what a desktop
 * reports and gives no key for anything this tool cannot name. Each direction is a table of named
 * rows, run as a parameterised suite whose test names come from the rows.
 */
#include "platform/dbus/PortalTrigger.h"

#include <gtest/gtest.h>

namespace {

struct TriggerCase {
    const char *name;
    int code;
    int modifiers;
    const char *expected;
};

// The rows fix the modifier flags as 1 ALT, 2 CTRL, 4 SHIFT and 8 LOGO, written in the order CTRL,
// ALT, SHIFT, LOGO, so 15 gives all four. Letters come out lower case (65 gives a), and space and
// escape give an empty trigger.
const TriggerCase triggerCases[] = {
    {"letter_alone_is_lower_case", 65, 0, "a"},
    {"ctrl_alt_f12", 123, 3, "CTRL+ALT+F12"},
    {"all_modifiers_in_order", 90, 15, "CTRL+ALT+SHIFT+LOGO+z"},
    {"digit", 55, 8, "LOGO+7"},
    {"f16", 127, 4, "SHIFT+F16"},
    {"page_keys", 33, 2, "CTRL+Prior"},
    {"keypad_divide", 111, 1, "ALT+KP_Divide"},
    {"snapshot_is_print", 44, 0, "Print"},
    {"space_names_no_key", 32, 2, ""},
    {"escape_names_no_key", 27, 0, ""},
};

class TriggerTest : public testing::TestWithParam<TriggerCase> {};

TEST_P(TriggerTest, ModifiersThenKeysymName)
{
    const TriggerCase &c = GetParam();
    EXPECT_EQ(portalTrigger(c.code, c.modifiers).toStdString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerTest, testing::ValuesIn(triggerCases),
                         [](const testing::TestParamInfo<TriggerCase> &row) { return std::string(row.param.name); });

// What a desktop reports back: its words for the key it holds, read as the code and
// modifier flags the settings store (0, 0 for no key this tool can name).
struct DescriptionCase {
    const char *name;
    const char *description;
    int code;
    int modifiers;
};

// Reading accepts the desktop's own words (Meta, Num+/, PgUp) as well as the names portalTrigger
// writes, and it keeps only the first of several comma-separated shortcuts. Meta+Shift is 8 + 4 =
// 12.
const DescriptionCase descriptionCases[] = {
    {"plasma_ctrl_alt_letter", "Ctrl+Alt+S", 83, 3},
    {"meta_is_the_windows_key", "Meta+Shift+F12", 123, 12},
    {"digit_row", "Ctrl+7", 55, 2},
    {"keypad_divide_is_not_slash", "Alt+Num+/", 111, 1},
    {"page_up", "Ctrl+PgUp", 33, 2},
    {"print", "Print", 44, 0},
    {"first_of_several", "Ctrl+Alt+A, Meta+X", 65, 3},
    {"as_asked_for_with_logo", "LOGO+F12", 123, 8},
    {"as_asked_for_keypad", "CTRL+ALT+KP_Divide", 111, 3},
    {"space_is_no_key_here", "Ctrl+Space", 0, 0},
    {"empty", "", 0, 0},
    {"words", "Press the hot key", 0, 0},
};

class DescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(DescriptionTest, ReadAsCodeAndModifiers)
{
    const DescriptionCase &c = GetParam();
    const std::optional<PortalKey> key = keyFromTriggerDescription(QString::fromUtf8(c.description));
    // An absent key is compared as 0, 0, so a row expecting no key passes whether nothing or a
    // zero key comes back.
    EXPECT_EQ(key ? key->code : 0, c.code);
    EXPECT_EQ(key ? key->modifiers : 0, c.modifiers);
}

INSTANTIATE_TEST_SUITE_P(Cases, DescriptionTest, testing::ValuesIn(descriptionCases),
                         [](const testing::TestParamInfo<DescriptionCase> &row) { return std::string(row.param.name); });

} // namespace
