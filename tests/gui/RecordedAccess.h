#pragma once

// Qt's accessibility layer switched on in a window test, with what it is told recorded.
#include <QAccessible>
#include <QProcess>
#include <QTest>

#include <vector>

// What the accessibility layer is told: each event's kind, and the role and name of the
// object (or cell) it is about.
struct AccessEvent {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

class RecordedAccess {
public:
    // Qt's bridge turns the layer on once the accessibility bus is up and says a screen
    // reader listens (QT_LINUX_ACCESSIBILITY_ALWAYS_ON stands for one); the bus starts on
    // the first call to it. Events then come here instead of going out on the bus.
    RecordedAccess()
    {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        if (!QAccessible::isActive()) {
            QProcess::execute(QStringLiteral("dbus-send"),
                              {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                               QStringLiteral("org.a11y.Bus.GetAddress")});
            if (!QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
                qWarning("the accessibility bus did not come up");
        }
        current() = this;
        QAccessible::installUpdateHandler(record);
    }
    ~RecordedAccess()
    {
        QAccessible::installUpdateHandler(nullptr);
        current() = nullptr;
    }
    bool active() const { return QAccessible::isActive(); }

    // The names that took the focus, in order.
    QStringList focused() const
    {
        QStringList names;
        for (const AccessEvent &e : events)
            if (e.type == QAccessible::Focus)
                names << e.name;
        return names;
    }
    QString lastFocused() const
    {
        const QStringList names = focused();
        return names.isEmpty() ? QString() : names.last();
    }

    std::vector<AccessEvent> events;

private:
    static RecordedAccess *&current()
    {
        static RecordedAccess *recorder = nullptr;
        return recorder;
    }
    static void record(QAccessibleEvent *event)
    {
        if (!current())
            return;
        QAccessibleInterface *iface = event->accessibleInterface();
        current()->events.push_back({event->type(), iface ? iface->role() : QAccessible::NoRole,
                                     iface ? iface->text(QAccessible::Name) : QString()});
    }
};
