// The tray menu as StatusNotifier hosts read it: entry properties, the layout in the
// state a right click shows, revisions when it changes, and clicks.
#include "platform/dbus/DBusMenuExporter.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QStringList labels(const DBusMenuLayoutItem &item)
{
    QStringList list;
    for (const DBusMenuLayoutItem &child : item.children) {
        if (child.properties.value(QStringLiteral("visible"), true).toBool())
            list << (child.properties.value(QStringLiteral("type")) == QLatin1String("separator")
                         ? QStringLiteral("-")
                         : child.properties.value(QStringLiteral("label")).toString());
    }
    return list;
}

TEST(DBusMenuProperties, KindLabelStateAndCheckMark)
{
    QMenu menu;
    QAction *plain = menu.addAction(QStringLiteral("Hot key..."));
    QAction *mnemonic = menu.addAction(QStringLiteral("&Open my_file && more"));
    QAction *bar = menu.addSeparator();
    QAction *check = menu.addAction(QStringLiteral("Hide automatically"));
    check->setCheckable(true);
    check->setChecked(true);
    QActionGroup group(&menu);
    QAction *radio = menu.addAction(QStringLiteral("Measure in degrees"));
    radio->setCheckable(true);
    group.addAction(radio);
    QAction *off = menu.addAction(QStringLiteral("Copy"));
    off->setEnabled(false);
    off->setVisible(false);
    QMenu *sub = menu.addMenu(QStringLiteral("Angle functions"));

    EXPECT_EQ(dbusMenuProperties(plain), (QVariantMap{{"label", "Hot key..."}}));
    EXPECT_EQ(dbusMenuProperties(mnemonic).value("label").toString().toStdString(), "_Open my__file & more");
    EXPECT_EQ(dbusMenuProperties(bar), (QVariantMap{{"type", "separator"}}));
    EXPECT_EQ(dbusMenuProperties(check),
              (QVariantMap{{"label", "Hide automatically"}, {"toggle-type", "checkmark"}, {"toggle-state", 1}}));
    EXPECT_EQ(dbusMenuProperties(radio).value("toggle-type").toString().toStdString(), "radio");
    EXPECT_EQ(dbusMenuProperties(radio).value("toggle-state").toInt(), 0);
    EXPECT_EQ(dbusMenuProperties(off), (QVariantMap{{"label", "Copy"}, {"enabled", false}, {"visible", false}}));
    EXPECT_EQ(dbusMenuProperties(sub->menuAction()).value("children-display").toString().toStdString(), "submenu");
}

TEST(DBusMenuExporter, HostsReadTheMenuAsARightClickShowsIt)
{
    QMenu menu;
    QAction *open = menu.addAction(QStringLiteral("Open"));
    QAction *copy = menu.addAction(QStringLiteral("Copy"));
    QAction *exit = menu.addAction(QStringLiteral("Exit"));
    bool trayMode = true;
    // The tool's mode switch: the panel's menu shows Copy, the tray's Open and Exit.
    auto setMode = [&](bool tray) {
        open->setVisible(tray);
        exit->setVisible(tray);
        copy->setVisible(!tray);
    };
    DBusMenuExporter exporter(&menu, [&] { setMode(trayMode); });
    QSignalSpy updates(&exporter, &DBusMenuExporter::layoutUpdated);

    const uint first = exporter.revision();
    EXPECT_EQ(labels(exporter.layout(0, -1, {})), (QStringList{"Open", "Exit"}));

    // The panel's menu was last shown in panel mode: a host still gets the tray menu,
    // and is not told of a change that it never sees.
    setMode(false);
    QCoreApplication::processEvents();
    EXPECT_FALSE(exporter.aboutToShow(0));
    EXPECT_EQ(labels(exporter.layout(0, -1, {})), (QStringList{"Open", "Exit"}));
    EXPECT_EQ(exporter.revision(), first);

    // A caption of the tool's changes: hosts are told once, with a new revision.
    exit->setText(QStringLiteral("Quit"));
    QCoreApplication::processEvents();
    EXPECT_EQ(updates.count(), 1);
    EXPECT_GT(exporter.revision(), first);
    EXPECT_EQ(labels(exporter.layout(0, -1, {})), (QStringList{"Open", "Quit"}));

    // A click runs the action once the host has its answer; unknown entries are errors.
    QSignalSpy triggered(exit, &QAction::triggered);
    const int exitId = exporter.layout(0, -1, {}).children.at(2).id;
    EXPECT_TRUE(exporter.event(exitId, QStringLiteral("clicked")));
    EXPECT_EQ(triggered.count(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(triggered.count(), 1);
    EXPECT_FALSE(exporter.event(999, QStringLiteral("clicked")));
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
