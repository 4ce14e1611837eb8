#include "platform/dbus/PortalTrigger.h"

#include <gtest/gtest.h>

namespace {

struct TriggerCase {
    const char *name;
    int code;
    int modifiers;
    const char *expected;
};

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

} // namespace
