/*
 * Puts a tray icon on the session bus under the StatusNotifierItem protocol. StatusNotifierItem
 * holds the title, the icon pictures and an optional menu exporter. Its adaptor answers the hosts'
 * property reads from these and turns the hosts' method calls into the item's signals. show
 * exports the object paths, then takes a per-item bus name, then tells the watcher; hide undoes
 * each of these steps. Changes to the title or icon reach hosts only through the adaptor's New*
 * signals, after which hosts read the properties again.
 */
#include "StatusNotifierItem.h"

#include "DBusMenuExporter.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusServiceWatcher>
#include <QImage>
#include <QtEndian>

namespace {

const QString watcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString watcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString menuObjectPath = QStringLiteral("/MenuBar");

void registerTypes()
{
    // Registered once per process, however many items are made. The adaptor's pixmap and tooltip
    // properties can be marshalled only after these types are known.
    static const bool done = [] {
        qDBusRegisterMetaType<SniIconPixmap>();
        qDBusRegisterMetaType<SniIconPixmapList>();
        qDBusRegisterMetaType<SniToolTip>();
        return true;
    }();
    (void)done;
}

} // namespace

QDBusArgument &operator<<(QDBusArgument &arg, const SniIconPixmap &pixmap)
{
    arg.beginStructure();
    arg << pixmap.width << pixmap.height << pixmap.argb;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, SniIconPixmap &pixmap)
{
    arg.beginStructure();
    arg >> pixmap.width >> pixmap.height >> pixmap.argb;
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const SniToolTip &tip)
{
    arg.beginStructure();
    arg << tip.iconName << tip.pixmaps << tip.title << tip.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, SniToolTip &tip)
{
    arg.beginStructure();
    arg >> tip.iconName >> tip.pixmaps >> tip.title >> tip.text;
    arg.endStructure();
    return arg;
}

SniIconPixmapList sniPixmaps(const QIcon &icon)
{
    SniIconPixmapList list;
    // Each size gives one picture. A size the icon cannot render gives a null image and is
    // skipped, so the list may hold fewer than five pictures, or none.
    for (const int side : {16, 22, 24, 32, 48}) {
        const QImage image = icon.pixmap(side, side).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            continue;
        SniIconPixmap pixmap;
        pixmap.width = image.width();
        pixmap.height = image.height();
        // Four bytes per pixel: a 16×16 picture takes 1024 bytes.
        pixmap.argb.resize(image.width() * image.height() * 4);
        auto *out = reinterpret_cast<quint32 *>(pixmap.argb.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                *out++ = qToBigEndian(line[x]);
        }
        list.append(pixmap);
    }
    return list;
}

StatusNotifierItem::StatusNotifierItem(QObject *parent)
    : QObject(parent)
{
    registerTypes();
    // The per-process counter keeps the bus names apart when one process makes several items, e.g.
    // org.kde.StatusNotifierItem-4242-1 and org.kde.StatusNotifierItem-4242-2.
    static int count = 0;
    m_service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2").arg(QCoreApplication::applicationPid()).arg(++count);
    // The adaptor is parented to the item. It goes onto the bus through registerObject's
    // ExportAdaptors and is deleted with the item.
    new StatusNotifierItemAdaptor(this);
}

StatusNotifierItem::~StatusNotifierItem()
{
    hide();
}

bool StatusNotifierItem::watcherPresent()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(watcherService).value();
}

void StatusNotifierItem::setIcon(const QIcon &icon)
{
    m_pixmaps = sniPixmaps(icon);
    emit iconChanged();
}

void StatusNotifierItem::setTitle(const QString &title)
{
    m_title = title;
    emit titleChanged();
}

void StatusNotifierItem::setMenu(QMenu *menu, std::function<void()> prepare)
{
    // The menu is exported at /MenuBar only by show, so a menu set while the item is already shown
    // reaches the bus at the next show.
    delete m_menu;
    m_menu = menu ? new DBusMenuExporter(menu, std::move(prepare), this) : nullptr;
}

QDBusObjectPath StatusNotifierItem::menuPath() const
{
    // Hosts read "/NO_DBUSMENU" as no menu of the item's own.
    return QDBusObjectPath(m_menu ? menuObjectPath : QStringLiteral("/NO_DBUSMENU"));
}

bool StatusNotifierItem::show()
{
    // A second call changes nothing and reports success.
    if (m_shown)
        return true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // ExportAdaptors puts the adaptor's interface on the bus, not the item's own slots or signals.
    if (!bus.registerObject(itemPath, this, QDBusConnection::ExportAdaptors))
        return false;
    // Each failure unregisters whatever was registered before it, so a false return leaves nothing
    // of the item on the bus.
    if (m_menu && !bus.registerObject(menuObjectPath, m_menu, QDBusConnection::ExportAdaptors)) {
        bus.unregisterObject(itemPath);
        return false;
    }
    // The bus name is taken only after both paths are exported, so anything that finds the name
    // can already reach the objects.
    if (!bus.registerService(m_service)) {
        bus.unregisterObject(itemPath);
        bus.unregisterObject(menuObjectPath);
        return false;
    }
    m_shown = true;
    // A watcher that comes later (the panel starts after the program, or restarts)
    // knows nothing of items registered before: register again with each new one.
    m_watcher = new QDBusServiceWatcher(watcherService, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                // An empty new owner means the watcher left the bus; only the arrival of a new
                // watcher needs a fresh registration.
                if (!newOwner.isEmpty())
                    registerWithWatcher();
            });
    // The first registration is made here, because the service watcher reports only changes that
    // happen after it was made.
    registerWithWatcher();
    return true;
}

void StatusNotifierItem::hide()
{
    if (!m_shown)
        return;
    m_shown = false;
    // Deleting the watcher first stops re-registration with a StatusNotifierWatcher that appears
    // after hide.
    delete m_watcher;
    m_watcher = nullptr;
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Hosts drop an item whose bus name goes away.
    bus.unregisterService(m_service);
    bus.unregisterObject(itemPath);
    if (m_menu)
        bus.unregisterObject(menuObjectPath);
}

void StatusNotifierItem::registerWithWatcher()
{
    QDBusMessage call = QDBusMessage::createMethodCall(watcherService, watcherPath, watcherService,
                                                       QStringLiteral("RegisterStatusNotifierItem"));
    // The watcher is given the item's bus name, not an object path.
    call << m_service;
    // No answer is awaited: a watcher that is not there yet registers us when it comes.
    QDBusConnection::sessionBus().call(call, QDBus::NoBlock);
}

StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem *item)
    : QDBusAbstractAdaptor(item)
    , m_item(item)
{
    // Signals are relayed by hand below, so that one title change sends both NewTitle and
    // NewToolTip: the tip carries the title.
    setAutoRelaySignals(false);
    connect(item, &StatusNotifierItem::iconChanged, this, &StatusNotifierItemAdaptor::NewIcon);
    connect(item, &StatusNotifierItem::titleChanged, this, [this] {
        emit NewTitle();
        emit NewToolTip();
    });
}

// Only the title is filled in; the icon name, pictures and body text go out empty.
SniToolTip StatusNotifierItemAdaptor::toolTip() const
{
    SniToolTip tip;
    tip.title = m_item->title();
    return tip;
}

void StatusNotifierItemAdaptor::Activate(int x, int y)
{
    m_item->hostActivate(x, y);
}

void StatusNotifierItemAdaptor::SecondaryActivate(int x, int y)
{
    m_item->hostSecondaryActivate(x, y);
}

void StatusNotifierItemAdaptor::ContextMenu(int x, int y)
{
    m_item->hostContextMenu(x, y);
}

// Scrolling on the icon is accepted and ignored.
void StatusNotifierItemAdaptor::Scroll(int, const QString &)
{
}

void StatusNotifierItemAdaptor::ProvideXdgActivationToken(const QString &token)
{
    m_item->hostProvidesActivationToken(token);
}
