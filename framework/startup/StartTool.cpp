#include "StartTool.h"

#include "AboutBox.h"
#include "Extras.h"
#include "HelpForm.h"
#include "HotKeyModule.h"
#include "OpenRequests.h"
#include "QueryForm.h"
#include "SingleInstance.h"
#include "SplashScreen.h"
#include "Tool.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

namespace {
// How long --open waits for a copy that holds the lock but is still starting up.
constexpr int openWaitMs = 10000;
} // namespace

int StartTool(Tool &tool, StartMode mode, quint32 userTime)
{
    // Every window and message box of the tool shows its icon unless it has its own,
    // also where the desktop knows no menu entry for the program.
    QApplication::setWindowIcon(tool.icon());
    SingleInstance instance(tool.title());
    if (!instance.claim()) {
        if (mode == StartMode::OpenPanel) {
            if (sendOpenRequest(tool.title(), userTime, openWaitMs))
                return 0;
            std::fprintf(stderr, "%s: the running %s did not answer; its panel could not be opened\n",
                         qPrintable(tool.title()), qPrintable(tool.title()));
            return 1;
        }
        showMessage({MessageIcon::Information, tool.title(), tool.title() + QStringLiteral(" is running already."),
                     MessageButtons::Ok});
        return 0;
    }

    Extras extras(tool);
    extras.load();
    // The panel stays hidden until it is asked for, and building it (its layout, fonts
    // and stored state) is the longest step of the start. It is built once the icon and
    // the splash are on their way, or at once if something asks for it sooner; a load
    // with a message to show still comes before the icon.
    extras.setPanelMaker([&tool, &extras] { return tool.createPanel(extras); });
    if (tool.panelLoadHasMessage())
        extras.ensurePanel();
    HotKeyModule hotKey(extras);
    extras.hotKeyCommand = [&hotKey] { hotKey.ShowHotKeyDlg(); };
    extras.removeHotKey = [&hotKey] { hotKey.RemoveHotKey(); };
    hotKey.SetUpHotKey();
    OpenRequestServer openRequests(tool.title());
    QObject::connect(&openRequests, &OpenRequestServer::openRequested, &hotKey,
                     [&hotKey](quint32 requestTime) { hotKey.openPanelFor(requestTime); });
    QObject::connect(&openRequests, &OpenRequestServer::quitRequested, &extras, &Extras::Exit);
    openRequests.listen();
    extras.helpCommand = [&extras] { HelpForm::open(extras); };
    extras.aboutCommand = [&extras] { AboutBox::open(extras); };
    extras.addIcon();
    SplashScreen::show(extras);
    QTimer::singleShot(0, &extras, [&extras] { extras.ensurePanel(); });
    if (mode == StartMode::OpenPanel)
        QTimer::singleShot(0, &hotKey, [&hotKey, userTime] { hotKey.openPanelFor(userTime); });
    return QApplication::exec();
}
