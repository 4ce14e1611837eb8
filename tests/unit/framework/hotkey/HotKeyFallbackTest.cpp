// Where no X server can be reached (Wayland without XWayland), no key can be owned:
// the tool says so with its message and runs on without a hot key.
#include "Extras.h"
#include "HotKeyDlg.h"
#include "HotKeyModule.h"
#include "MainMenu.h"
#include "QueryForm.h"
#include "TestTool.h"
#include "Tool.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(HotKeyWithoutX11, StartUpReportsTheKeyAndRunsOn)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    std::vector<MessageRequest> messages;
    setMessageResponder([&](const MessageRequest &request) {
        messages.push_back(request);
        return MessageAnswer::Ok;
    });

    TestTool tool;
    Extras extras(tool);
    extras.load();
    QueryForm *panel = tool.createPanel(extras);
    panel->setWindowTitle(tool.title());
    extras.setPanel(panel);
    extras.settings().WriteSetting("Hot Key", "Used", "True");
    extras.settings().WriteSetting("Hot Key", "Code", "65");

    HotKeyModule module(extras); // the backend for the running platform
    EXPECT_FALSE(module.platform().registerHotKey(65, 0, GlobalHotKey::Claim::Stored));
    module.SetUpHotKey();
    EXPECT_FALSE(module.HotKeyActive);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages[0].text.toStdString(), "Sorry, the hot key for Testlet could not be set up.");
    // Nothing written at start: the next start tries again.
    EXPECT_EQ(extras.settings().ReadBoolSetting("Hot Key", "Used", false), true);

    // The tool goes on: its message target still answers, the panel still opens.
    EXPECT_EQ(module.picSubclass.send(WM_HOTKEY, 1, 0), 0);
    extras.ShowQueryForm();
    EXPECT_TRUE(panel->isVisible());
    setMessageResponder(nullptr);
    delete panel;
}

TEST(HotKeyWithoutX11, DialogSaysThereAreNoGlobalKeysAndKeepsTheSettings)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    TestTool tool;
    Extras extras(tool);
    extras.load();
    extras.settings().WriteSetting("Hot Key", "Used", "True");
    extras.settings().WriteSetting("Hot Key", "Code", "66");
    HotKeyModule module(extras);
    ASSERT_FALSE(module.platform().available());

    HotKeyDlg dialog(module);
    EXPECT_EQ(dialog.lblInfo->text().toStdString(),
              "This desktop gives programs no global keys, so Testlet cannot have a hot key here.");
    EXPECT_FALSE(dialog.chkUseHotKey->isEnabled());
    EXPECT_FALSE(dialog.chkUseHotKey->isChecked());
    EXPECT_FALSE(dialog.lstKeys->isEnabled());
    dialog.lstKeys->setCurrentRow(0);
    dialog.cmdOK->click();
    EXPECT_EQ(extras.settings().ReadBoolSetting("Hot Key", "Used", false), true);
    EXPECT_EQ(extras.settings().ReadIntSetting("Hot Key", "Code", 0, 0, 255), 66);
}

} // namespace

int main(int argc, char **argv)
{
    // A platform without X11, outside any Wayland session (where the desktop portal
    // could give a key).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("WAYLAND_DISPLAY");
    qunsetenv("XDG_SESSION_TYPE");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
