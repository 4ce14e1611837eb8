/*
 * Runs one tool. A second copy gets a message and returns 0; otherwise it loads settings, builds
 * the panel, adds the icon and enters the event loop.
 */
#include "StartTool.h"

#include "Extras.h"
#include "QueryForm.h"
#include "SingleInstance.h"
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
    extras.addIcon();
    return QApplication::exec();
}
