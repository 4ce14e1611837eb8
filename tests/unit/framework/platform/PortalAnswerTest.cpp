#include "platform/dbus/PortalAnswer.h"

#include <gtest/gtest.h>

namespace {

QVariantMap shortcut(const char *description, const char *trigger)
{
    QVariantMap properties{{QStringLiteral("description"), QString::fromUtf8(description)}};
    if (trigger)
        properties.insert(QStringLiteral("trigger_description"), QString::fromUtf8(trigger));
    return properties;
}

QVariantMap answer(const PortalShortcutList &listed)
{
    return {{QStringLiteral("shortcuts"), QVariant::fromValue(listed)}};
}

} // namespace

// A key is the tool's only when the portal's answer lists the shortcut with a key; one
// listed without a key tells that the desktop took the shortcut but could give it none.
// The rows are answers seen from Plasma 5.27's portal and from the documented flow.
TEST(PortalAnswerTest, BoundOnlyWhenListedWithAKey)
{
    using State = ShortcutState;
    struct Row {
        const char *name;
        QVariantMap results;
        State state;
    };
    const Row rows[] = {
        {"listed with its key", answer({{"open-panel", shortcut("Open Sumlet", "Ctrl+Alt+A")}}), State::Bound},
        {"listed among others", answer({{"other", shortcut("Other", "")}, {"open-panel", shortcut("Open Sumlet", "F9")}}),
         State::Bound},
        {"listed, the answer says nothing of keys", answer({{"open-panel", shortcut("Open Sumlet", nullptr)}}), State::Bound},
        {"an empty list (Plasma when the session had no shortcuts)", answer({}), State::NotListed},
        {"only another shortcut listed", answer({{"other", shortcut("Other", "Ctrl+Alt+A")}}), State::NotListed},
        {"listed without a key (held elsewhere, or unreadable)", answer({{"open-panel", shortcut("Open Sumlet", "")}}),
         State::ListedWithoutKey},
        {"no list at all", {{QStringLiteral("session_handle"), QStringLiteral("/s")}}, State::NotListed},
        {"a list of another type", {{QStringLiteral("shortcuts"), QStringList{QStringLiteral("open-panel")}}}, State::NotListed},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(shortcutState(row.results, QStringLiteral("open-panel")), row.state);
    }
}
