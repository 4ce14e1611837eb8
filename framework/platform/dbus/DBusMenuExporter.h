#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusVariant>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <functional>

class QAction;
class QMenu;

// One entry of a menu layout: id, properties and the entries below it.
struct DBusMenuLayoutItem {
    int id = 0;
    QVariantMap properties;
    QList<DBusMenuLayoutItem> children;
};

// The properties of one entry.
struct DBusMenuItem {
    int id = 0;
    QVariantMap properties;
};
using DBusMenuItemList = QList<DBusMenuItem>;

// The names of properties an entry no longer has.
struct DBusMenuItemKeys {
    int id = 0;
    QStringList properties;
};
using DBusMenuItemKeysList = QList<DBusMenuItemKeys>;

// One event of a group: entry, event name, data, time.
struct DBusMenuEvent {
    int id = 0;
    QString eventId;
    QDBusVariant data;
    uint timestamp = 0;
};
using DBusMenuEventList = QList<DBusMenuEvent>;

QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuLayoutItem &item);
const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuLayoutItem &item);
QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuItem &item);
const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuItem &item);
QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuItemKeys &item);
const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuItemKeys &item);
QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuEvent &event);
const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuEvent &event);

Q_DECLARE_METATYPE(DBusMenuLayoutItem)
Q_DECLARE_METATYPE(DBusMenuItem)
Q_DECLARE_METATYPE(DBusMenuItemKeys)
Q_DECLARE_METATYPE(DBusMenuEvent)

// The properties a host reads for one action: its kind, label, state and check mark.
// Defaults (visible, enabled, a standard item) are left out, as the protocol allows.
QVariantMap dbusMenuProperties(const QAction *action);

// A QMenu on the session bus for hosts that draw an item's menu themselves: its layout,
// the properties of its entries, and clicks that trigger its actions. Before a host
// reads the menu the prepare step runs (while the menu is not on the screen), so the
// exported menu is the one a right click on the icon shows.
class DBusMenuExporter : public QObject {
    Q_OBJECT
public:
    DBusMenuExporter(QMenu *menu, std::function<void()> prepare, QObject *parent = nullptr);

    uint revision() const { return m_revision; }
    DBusMenuLayoutItem layout(int parentId, int depth, const QStringList &names);
    DBusMenuItemList groupProperties(const QList<int> &ids, const QStringList &names);
    QVariant property(int id, const QString &name);
    // Carries out a host's event; false when the entry is unknown.
    bool event(int id, const QString &eventId);
    // Brings the menu up to date before a host shows it; true when the host must
    // read the layout again.
    bool aboutToShow(int id);

signals:
    void layoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idOf(QAction *action);
    QAction *actionOf(int id) const;
    QMenu *menuOf(int id) const;
    DBusMenuLayoutItem layoutOf(QMenu *menu, int id, int depth, const QStringList &names);
    QString signature();
    // Runs the prepare step and notes a changed layout; true when it changed.
    bool refresh();
    void watch(QMenu *menu);

    QPointer<QMenu> m_menu;
    std::function<void()> m_prepare;
    QHash<QAction *, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    int m_nextId = 1;
    uint m_revision = 1;
    QString m_signature;
    bool m_preparing = false;
    bool m_checkQueued = false;
};

// The com.canonical.dbusmenu interface of the exporter.
class DBusMenuAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ version)
    Q_PROPERTY(QString TextDirection READ textDirection)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QStringList IconThemePath READ iconThemePath)
public:
    explicit DBusMenuAdaptor(DBusMenuExporter *exporter);

    uint version() const { return 3; }
    QString textDirection() const { return QStringLiteral("ltr"); }
    QString status() const { return QStringLiteral("normal"); }
    QStringList iconThemePath() const { return {}; }

public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames, DBusMenuLayoutItem &layout);
    QList<DBusMenuItem> GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames);
    QDBusVariant GetProperty(int id, const QString &name);
    void Event(int id, const QString &eventId, const QDBusVariant &data, uint timestamp);
    QList<int> EventGroup(const QList<DBusMenuEvent> &events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors);

signals:
    void ItemsPropertiesUpdated(const QList<DBusMenuItem> &updatedProps, const QList<DBusMenuItemKeys> &removedProps);
    void LayoutUpdated(uint revision, int parent);
    void ItemActivationRequested(int id, uint timestamp);

private:
    DBusMenuExporter *m_exporter;
};
