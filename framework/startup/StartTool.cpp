#include "StartTool.h"

#include "AboutBox.h"
#include "Extras.h"
#include "HelpForm.h"
#include "HotKeyModule.h"
#include "QueryForm.h"
#include "SingleInstance.h"
#include "SplashScreen.h"
#include "Tool.h"

#include <QApplication>
#include <QTimer>

int StartTool(Tool &tool)
{
    SingleInstance instance(tool.title());
    if (!instance.claim()) {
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
    extras.helpCommand = [&extras] { HelpForm::open(extras); };
    extras.aboutCommand = [&extras] { AboutBox::open(extras); };
    extras.addIcon();
    SplashScreen::show(extras);
    QTimer::singleShot(0, &extras, [&extras] { extras.ensurePanel(); });
    return QApplication::exec();
}
