// The program's start in-process, under the virtual desktop: a small tool started with
// --open while no copy of it runs.
#include "../hotkey/TestTool.h"
#include "QueryForm.h"
#include "StartTool.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QueryForm *visiblePanel()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *panel = qobject_cast<QueryForm *>(window);
        if (panel && panel->isVisible())
            return panel;
    }
    return nullptr;
}

TEST(StartTool, OpenWithNoCopyRunningOpensThePanelOnceTheCopyIsUp)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The lock and the --open socket live in the runtime folder; the settings beside it.
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    QStringList messages;
    setMessageResponder([&](const MessageRequest &request) {
        messages.append(request.text);
        return MessageAnswer::Ok;
    });

    // Watches the running copy from inside its event loop: the panel shows by itself,
    // and stays; then the copy is ended.
    bool opened = false;
    bool stillOpen = false;
    QTimer watch;
    int ticks = 0;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++ticks;
        if (!opened && visiblePanel()) {
            opened = true;
            ticks = 0;
        } else if (opened && ticks == 10) {
            // Half a second later: nothing of the start (the splash) hid it again.
            stillOpen = visiblePanel() != nullptr;
            QApplication::exit(0);
        } else if (!opened && ticks > 200) {
            QApplication::exit(1);
        }
    });
    watch.start(50);

    TestTool tool;
    EXPECT_EQ(StartTool(tool, StartMode::OpenPanel, 0), 0) << "the panel never opened";
    EXPECT_TRUE(opened);
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    setMessageResponder(nullptr);
}

} // namespace
