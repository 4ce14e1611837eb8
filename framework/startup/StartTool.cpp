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
    QueryForm *panel = tool.createPanel(extras);
    extras.setPanel(panel);
    HotKeyModule hotKey(extras);
    extras.hotKeyCommand = [&hotKey] { hotKey.ShowHotKeyDlg(); };
    extras.removeHotKey = [&hotKey] { hotKey.RemoveHotKey(); };
    hotKey.SetUpHotKey();
    extras.helpCommand = [&extras] { HelpForm::open(extras); };
    extras.aboutCommand = [&extras] { AboutBox::open(extras); };
    extras.addIcon();
    SplashScreen::show(extras);
    return QApplication::exec();
}
