/*
 * Reads the shortcut lists in the desktop portal's global-shortcut answers, and writes and reads
 * one shortcut on the bus as an (sa{sv}) structure. listedShortcuts accepts the "shortcuts" entry
 * either as a raw D-Bus argument or as a list already read. The two queries build on it and match
 * by shortcut id.
 */
#include "PortalAnswer.h"

#include <QDBusMetaType>

QDBusArgument &operator<<(QDBusArgument &arg, const PortalShortcut &shortcut)
{
    arg.beginStructure();
    arg << shortcut.id << shortcut.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, PortalShortcut &shortcut)
{
    arg.beginStructure();
    arg >> shortcut.id >> shortcut.properties;
    arg.endStructure();
    return arg;
}

void registerPortalShortcutTypes()
{
    // The lambda runs on the first call only, because a function-local static is initialised once.
    // Later calls do nothing.
    static const bool registered = [] {
        qDBusRegisterMetaType<PortalShortcut>();
        qDBusRegisterMetaType<PortalShortcutList>();
        // Connecting the Activated signal looks its slot's argument types up by name,
        // which finds only types already registered.
        qRegisterMetaType<QDBusObjectPath>();
        return true;
    }();
    (void)registered;
}

namespace {
const QString triggerKey = QStringLiteral("trigger_description");
} // namespace

// Anything that is not a list of shortcuts lists none.
PortalShortcutList listedShortcuts(const QVariantMap &results)
{
    registerPortalShortcutTypes();
    const QVariant listed = results.value(QStringLiteral("shortcuts"));
    PortalShortcutList shortcuts;
    // The entry comes in one of two shapes: a raw argument as it came off the bus, or a
    // PortalShortcutList already read and put back. Anything else, including a missing entry,
    // gives an empty list.
    if (listed.metaType() == QMetaType::fromType<QDBusArgument>()) {
        const QDBusArgument arg = listed.value<QDBusArgument>();
        // Reading another signature with the shortcut operators would go wrong partway through, so
        // such an answer lists nothing.
        if (arg.currentSignature() != QLatin1String("a(sa{sv})"))
            return {};
        arg >> shortcuts;
    } else if (listed.metaType() == QMetaType::fromType<PortalShortcutList>()) {
        shortcuts = listed.value<PortalShortcutList>();
    }
    return shortcuts;
}

ShortcutState shortcutState(const QVariantMap &results, const QString &id)
{
    const PortalShortcutList shortcuts = listedShortcuts(results);
    for (const PortalShortcut &shortcut : shortcuts) {
        if (shortcut.id != id)
            continue;
        // Only a trigger_description that is present and empty makes the shortcut keyless. For
        // example, {"trigger_description": ""} gives ListedWithoutKey, while {} gives Bound.
        const bool keyless = shortcut.properties.contains(triggerKey) && shortcut.properties.value(triggerKey).toString().isEmpty();
        return keyless ? ShortcutState::ListedWithoutKey : ShortcutState::Bound;
    }
    return ShortcutState::NotListed;
}

QString shortcutTriggerDescription(const QVariantMap &results, const QString &id)
{
    const PortalShortcutList shortcuts = listedShortcuts(results);
    for (const PortalShortcut &shortcut : shortcuts) {
        // The first shortcut with the id wins; any later one with the same id is ignored.
        if (shortcut.id == id)
            return shortcut.properties.value(triggerKey).toString();
    }
    return QString();
}
