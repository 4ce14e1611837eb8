#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QDBusServiceWatcher;
class QMenu;
class DBusMenuExporter;

// One picture of the icon as the StatusNotifier protocol carries it: width, height and
// ARGB32 pixels in network byte order.
struct SniIconPixmap {
    int width = 0;
    int height = 0;
    QByteArray argb;
};
using SniIconPixmapList = QList<SniIconPixmap>;

// The tip: icon name, pictures, title and body text.
struct SniToolTip {
    QString iconName;
    SniIconPixmapList pixmaps;
    QString title;
    QString text;
};

QDBusArgument &operator<<(QDBusArgument &arg, const SniIconPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &arg, SniIconPixmap &pixmap);
QDBusArgument &operator<<(QDBusArgument &arg, const SniToolTip &tip);
const QDBusArgument &operator>>(const QDBusArgument &arg, SniToolTip &tip);

Q_DECLARE_METATYPE(SniIconPixmap)
Q_DECLARE_METATYPE(SniToolTip)

// The pictures of an icon at the sizes trays ask for.
SniIconPixmapList sniPixmaps(const QIcon &icon);

// A tray icon on a StatusNotifier host: the item object on the session bus, registered
// with the StatusNotifierWatcher now and again whenever a watcher appears (a panel that
// starts after the program, or restarts), and the menu exported beside it.
class StatusNotifierItem : public QObject {
    Q_OBJECT
public:
    explicit StatusNotifierItem(QObject *parent = nullptr);
    ~StatusNotifierItem() override;

    // True when a StatusNotifierWatcher owns its name on the session bus now.
    static bool watcherPresent();

    void setIcon(const QIcon &icon);
    void setTitle(const QString &title);
    // The menu shown by hosts that draw the item's menu themselves; prepare runs before
    // a host reads it, so that it is in the state a right click on the icon shows.
    void setMenu(QMenu *menu, std::function<void()> prepare);

    // Puts the item on the bus and registers it; false when the bus refuses.
    bool show();
    void hide();
    bool isShown() const { return m_shown; }
    // The bus name the item is registered under.
    QString serviceName() const { return m_service; }

    // What the adaptor reads and calls.
    QString title() const { return m_title; }
    const SniIconPixmapList &pixmaps() const { return m_pixmaps; }
    QDBusObjectPath menuPath() const;
    void hostActivate(int x, int y) { emit activated(QPoint(x, y)); }
    void hostContextMenu(int x, int y) { emit contextMenuRequested(QPoint(x, y)); }
    void hostSecondaryActivate(int x, int y) { emit secondaryActivated(QPoint(x, y)); }
    void hostProvidesActivationToken(const QString &token) { emit activationTokenProvided(token); }

signals:
    // The host's Activate, ContextMenu and SecondaryActivate, with the position it passed.
    void activated(QPoint position);
    void contextMenuRequested(QPoint position);
    void secondaryActivated(QPoint position);
    // The host's ProvideXdgActivationToken: a token for the window the next activation
    // brings up (GNOME's host sends one before Activate), so that it may take the focus.
    void activationTokenProvided(const QString &token);

    // Relayed to the bus by the adaptor.
    void iconChanged();
    void titleChanged();

private:
    void registerWithWatcher();

    QString m_service;
    QString m_title;
    SniIconPixmapList m_pixmaps;
    bool m_shown = false;
    QDBusServiceWatcher *m_watcher = nullptr;
    DBusMenuExporter *m_menu = nullptr;
};

// The org.kde.StatusNotifierItem interface of the item.
class StatusNotifierItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(int WindowId READ windowId)
    Q_PROPERTY(QString IconName READ iconName)
    Q_PROPERTY(QList<SniIconPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(QString OverlayIconName READ emptyString)
    Q_PROPERTY(QList<SniIconPixmap> OverlayIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionIconName READ emptyString)
    Q_PROPERTY(QList<SniIconPixmap> AttentionIconPixmap READ noPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ emptyString)
    Q_PROPERTY(QString IconThemePath READ emptyString)
    Q_PROPERTY(SniToolTip ToolTip READ toolTip)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ menu)
public:
    explicit StatusNotifierItemAdaptor(StatusNotifierItem *item);

    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return m_item->title(); }
    QString title() const { return m_item->title(); }
    QString status() const { return QStringLiteral("Active"); }
    int windowId() const { return 0; }
    QString iconName() const { return QString(); }
    QList<SniIconPixmap> iconPixmap() const { return m_item->pixmaps(); }
    QString emptyString() const { return QString(); }
    QList<SniIconPixmap> noPixmaps() const { return {}; }
    SniToolTip toolTip() const;
    // A left click activates; the menu comes with the right button.
    bool itemIsMenu() const { return false; }
    QDBusObjectPath menu() const { return m_item->menuPath(); }

public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);
    void ProvideXdgActivationToken(const QString &token);

signals:
    void NewTitle();
    void NewIcon();
    void NewAttentionIcon();
    void NewOverlayIcon();
    void NewToolTip();
    void NewStatus(const QString &status);

private:
    StatusNotifierItem *m_item;
};
