#pragma once

#include <QDBusArgument>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

// One shortcut as the desktop portal's global shortcuts carry it, both ways: its id and
// its properties (description, preferred_trigger; in answers, trigger_description).
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;

QDBusArgument &operator<<(QDBusArgument &arg, const PortalShortcut &shortcut);
const QDBusArgument &operator>>(const QDBusArgument &arg, PortalShortcut &shortcut);

Q_DECLARE_METATYPE(PortalShortcut)

// Makes the shortcut types known to QtDBus; harmless when called again.
void registerPortalShortcutTypes();

// The shortcuts a portal's answer lists. Over the bus the list arrives as a D-Bus
// argument that can be read only once: an answer is read with this, and its reading put
// back in its place, before anything else looks at it.
PortalShortcutList listedShortcuts(const QVariantMap &results);

// What a portal's answer (the results of its Response) says of a shortcut: not listed;
// listed without a key (one another program holds, or a trigger the desktop cannot read:
// its trigger description is empty, and it would never fire); or bound. An answer that
// says nothing of triggers is taken at its word.
enum class ShortcutState { NotListed, ListedWithoutKey, Bound };
ShortcutState shortcutState(const QVariantMap &results, const QString &id);
// The trigger a portal's answer lists for a shortcut, in the desktop's words (e.g.
// "Ctrl+Alt+S"): the key it actually holds for the shortcut. Empty where the answer
// lists the shortcut without one, or not at all.
QString shortcutTriggerDescription(const QVariantMap &results, const QString &id);
