/*
 * Serves a QMenu over com.canonical.dbusmenu. The adaptor's slots forward to the exporter. The
 * exporter gives each QAction an integer id when it first meets it, with 0 standing for the root
 * menu. It builds layouts and property maps from the live actions and triggers actions on clicks.
 * Changes are found by comparing a text signature of the whole menu: refresh runs the prepare step
 * and rebuilds the signature, and when it differs, raises the revision and emits layoutUpdated.
 * The event filter on every watched menu queues such a check after action changes.
 */
#include "DBusMenuExporter.h"

#include <QAction>
#include <QActionGroup>
#include <QDBusMetaType>
#include <QEvent>
#include <QMenu>
#include <QTimer>

namespace {

void registerTypes()
{
    // The static initializer runs once per process, however many exporters are made, so the types
    // are registered before any adaptor marshals them.
    static const bool done = [] {
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItem>();
        qDBusRegisterMetaType<DBusMenuItemList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        return true;
    }();
    (void)done;
}

// Menu labels mark their access key with "_"; a literal "_" is doubled.
QString dbusMenuLabel(QString text)
{
    // Doubling comes first so a literal underscore is not read as an access key. The loop then
    // turns "&x" into "_x" and "&&" into "&"; a trailing "&" is kept. Example: "Save_&As" becomes
    // "Save__&As", then "Save___As".
    text.replace(QLatin1Char('_'), QStringLiteral("__"));
    QString label;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
            label += text[i] == QLatin1Char('&') ? QStringLiteral("&") : QStringLiteral("_") + text[i];
        } else {
            label += text[i];
        }
    }
    return label;
}

QVariantMap filtered(const QVariantMap &properties, const QStringList &names)
{
    // An empty list of names stands for all properties, so the map is returned whole. Names the
    // entry lacks are skipped.
    if (names.isEmpty())
        return properties;
    QVariantMap result;
    for (const QString &name : names) {
        if (properties.contains(name))
            result.insert(name, properties.value(name));
    }
    return result;
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuLayoutItem &item)
{
    arg.beginStructure();
    arg << item.id << item.properties;
    // Each child is wrapped in a variant, because a structure cannot contain itself directly in a
    // D-Bus signature.
    arg.beginArray(qMetaTypeId<QDBusVariant>());
    for (const DBusMenuLayoutItem &child : item.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuLayoutItem &item)
{
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.beginArray();
    item.children.clear();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        // Each child arrives as a variant holding a still-marshalled argument, which this same
        // operator then reads recursively.
        item.children.append(qdbus_cast<DBusMenuLayoutItem>(child.variant().value<QDBusArgument>()));
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuItem &item)
{
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuItem &item)
{
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuItemKeys &item)
{
    arg.beginStructure();
    arg << item.id << item.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuItemKeys &item)
{
    arg.beginStructure();
    arg >> item.id >> item.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const DBusMenuEvent &event)
{
    arg.beginStructure();
    arg << event.id << event.eventId << event.data << event.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, DBusMenuEvent &event)
{
    arg.beginStructure();
    arg >> event.id >> event.eventId >> event.data >> event.timestamp;
    arg.endStructure();
    return arg;
}

QVariantMap dbusMenuProperties(const QAction *action)
{
    QVariantMap properties;
    if (action->isSeparator()) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
    } else {
        properties.insert(QStringLiteral("label"), dbusMenuLabel(action->text()));
        if (action->menu())
            properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
        if (action->isCheckable()) {
            // A checkable action in an exclusive QActionGroup is shown as a radio item. Any other
            // checkable action is shown as a check mark with state 1 or 0.
            const bool exclusive = action->actionGroup() && action->actionGroup()->isExclusive();
            properties.insert(QStringLiteral("toggle-type"), exclusive ? QStringLiteral("radio") : QStringLiteral("checkmark"));
            properties.insert(QStringLiteral("toggle-state"), action->isChecked() ? 1 : 0);
        }
    }
    if (!action->isEnabled())
        properties.insert(QStringLiteral("enabled"), false);
    if (!action->isVisible())
        properties.insert(QStringLiteral("visible"), false);
    return properties;
}

DBusMenuExporter::DBusMenuExporter(QMenu *menu, std::function<void()> prepare, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
    , m_prepare(std::move(prepare))
{
    // Types are registered before the adaptor exists. The first refresh sets the signature: a
    // non-empty menu differs from the empty initial text, so the revision goes from 1 to 2.
    registerTypes();
    new DBusMenuAdaptor(this);
    watch(menu);
    refresh();
}

void DBusMenuExporter::watch(QMenu *menu)
{
    menu->installEventFilter(this);
    // Submenus get the filter too, so changes inside them queue a check. Submenus added later are
    // watched when idOf first meets their action.
    for (QAction *action : menu->actions()) {
        if (action->menu())
            watch(action->menu());
    }
}

bool DBusMenuExporter::eventFilter(QObject *, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Changes made while m_preparing is set are ignored, because refresh compares signatures right
    // after the prepare step. m_checkQueued turns a burst of changes into one queued check.
    if ((type == QEvent::ActionChanged || type == QEvent::ActionAdded || type == QEvent::ActionRemoved) && !m_preparing
        && !m_checkQueued) {
        // A change of the tool's own (a check mark, a caption): tell hosts once the
        // changes of this event are done.
        m_checkQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_checkQueued = false;
            // While the menu is on screen no check is made here; the next full layout request or
            // AboutToShow for the root calls refresh.
            if (m_menu && !m_menu->isVisible())
                refresh();
        });
    }
    return false;
}

bool DBusMenuExporter::refresh()
{
    // m_preparing keeps the event filter from queueing checks for the prepare step's own changes.
    if (m_menu && !m_menu->isVisible() && m_prepare) {
        m_preparing = true;
        m_prepare();
        m_preparing = false;
    }
    const QString now = signature();
    // Unchanged text means hosts already have this layout, so no revision is spent and the caller
    // gets false.
    if (now == m_signature)
        return false;
    m_signature = now;
    ++m_revision;
    emit layoutUpdated(m_revision, 0);
    return true;
}

QString DBusMenuExporter::signature()
{
    // Every exported property of every entry, in order: equal exactly when a host
    // would read the same menu.
    QString text;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            // idOf also gives ids to actions that are new since the last walk, and it watches
            // their submenus.
            text += QString::number(idOf(action));
            const QVariantMap properties = dbusMenuProperties(action);
            for (auto it = properties.begin(); it != properties.end(); ++it)
                text += QLatin1Char(';') + it.key() + QLatin1Char('=') + it.value().toString();
            text += QLatin1Char('\n');
            if (action->menu()) {
                text += QLatin1Char('{');
                walk(action->menu());
                text += QLatin1Char('}');
            }
        }
    };
    if (m_menu)
        walk(m_menu);
    return text;
}

int DBusMenuExporter::idOf(QAction *action)
{
    auto it = m_ids.find(action);
    // m_actions holds QPointers, which become null once their action is deleted. A new action at
    // the same address therefore fails this test and gets a fresh id. Ids are never reused,
    // because m_nextId only grows.
    if (it != m_ids.end() && m_actions.value(it.value()) == action)
        return it.value();
    const int id = m_nextId++;
    m_ids.insert(action, id);
    m_actions.insert(id, action);
    if (action->menu())
        watch(action->menu());
    return id;
}

QAction *DBusMenuExporter::actionOf(int id) const
{
    return m_actions.value(id);
}

QMenu *DBusMenuExporter::menuOf(int id) const
{
    // Id 0 is the root. An id for an action without a submenu gives null, so its layout has no
    // children.
    if (id == 0)
        return m_menu;
    QAction *action = actionOf(id);
    return action ? action->menu() : nullptr;
}

DBusMenuLayoutItem DBusMenuExporter::layoutOf(QMenu *menu, int id, int depth, const QStringList &names)
{
    DBusMenuLayoutItem item;
    item.id = id;
    // The root has no action: it carries only children-display, and the names filter does not
    // apply to it.
    if (id == 0)
        item.properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    else if (QAction *action = actionOf(id))
        item.properties = filtered(dbusMenuProperties(action), names);
    // Depth 0 returns only this entry, and a negative depth stays -1 all the way down. Example:
    // depth 1 gives the root and its direct children, with each submenu at depth 0 and so without
    // children.
    if (!menu || depth == 0)
        return item;
    for (QAction *action : menu->actions()) {
        const int childId = idOf(action);
        if (action->menu()) {
            item.children.append(layoutOf(action->menu(), childId, depth < 0 ? -1 : depth - 1, names));
        } else {
            DBusMenuLayoutItem child;
            child.id = childId;
            child.properties = filtered(dbusMenuProperties(action), names);
            item.children.append(child);
        }
    }
    return item;
}

DBusMenuLayoutItem DBusMenuExporter::layout(int parentId, int depth, const QStringList &names)
{
    // Only a request for the whole menu runs refresh, so a full read sees prepared, current
    // entries.
    if (parentId == 0)
        refresh();
    return layoutOf(menuOf(parentId), parentId, depth, names);
}

DBusMenuItemList DBusMenuExporter::groupProperties(const QList<int> &ids, const QStringList &names)
{
    DBusMenuItemList list;
    for (const int id : ids) {
        if (QAction *action = actionOf(id))
            list.append({id, filtered(dbusMenuProperties(action), names)});
    }
    return list;
}

QVariant DBusMenuExporter::property(int id, const QString &name)
{
    QAction *action = actionOf(id);
    return action ? dbusMenuProperties(action).value(name) : QVariant();
}

bool DBusMenuExporter::event(int id, const QString &eventId)
{
    QAction *action = actionOf(id);
    // Id 0 has no action, yet events on the root succeed; any other unknown id is an error.
    if (!action)
        return id == 0;
    // Other events, such as opened or closed, are accepted and do nothing.
    if (eventId == QLatin1String("clicked")) {
        // After the host has its answer: the command may open a window or a question.
        QPointer<QAction> target = action;
        // The QPointer skips an action deleted before the queued call runs, and a disabled action
        // is not triggered.
        QTimer::singleShot(0, this, [target] {
            if (target && target->isEnabled())
                target->trigger();
        });
    }
    return true;
}

bool DBusMenuExporter::aboutToShow(int id)
{
    // Only the root is brought up to date; submenus report no change.
    return id == 0 ? refresh() : false;
}

DBusMenuAdaptor::DBusMenuAdaptor(DBusMenuExporter *exporter)
    : QDBusAbstractAdaptor(exporter)
    , m_exporter(exporter)
{
    setAutoRelaySignals(false);
    // LayoutUpdated is driven only by the exporter's layoutUpdated, through this connection.
    connect(exporter, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList &propertyNames,
                                DBusMenuLayoutItem &layout)
{
    layout = m_exporter->layout(parentId, recursionDepth, propertyNames);
    // The revision is read after layout, which may have raised it through refresh, so it matches
    // the returned layout.
    return m_exporter->revision();
}

QList<DBusMenuItem> DBusMenuAdaptor::GetGroupProperties(const QList<int> &ids, const QStringList &propertyNames)
{
    return m_exporter->groupProperties(ids, propertyNames);
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString &name)
{
    return QDBusVariant(m_exporter->property(id, name));
}

void DBusMenuAdaptor::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    // The event's data and timestamp play no part here.
    m_exporter->event(id, eventId);
}

QList<int> DBusMenuAdaptor::EventGroup(const QList<DBusMenuEvent> &events)
{
    QList<int> errors;
    for (const DBusMenuEvent &event : events) {
        // Ids whose entry is unknown are returned as errors; the others are carried out.
        if (!m_exporter->event(event.id, event.eventId))
            errors.append(event.id);
    }
    return errors;
}

bool DBusMenuAdaptor::AboutToShow(int id)
{
    return m_exporter->aboutToShow(id);
}

QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    QList<int> updates;
    // No id is reported as an error. Only the root can be reported as updated, through
    // aboutToShow.
    idErrors.clear();
    for (const int id : ids) {
        if (m_exporter->aboutToShow(id))
            updates.append(id);
    }
    return updates;
}
