#include "GlyphletTool.h"

#include "CharGrid.h"
#include "GlyphletPanel.h"
#include "MainMenu.h"

#include <QAction>
#include <QLineEdit>

QIcon GlyphletTool::icon() const
{
    return QIcon(QStringLiteral(":/icons/glyphlet.svg"));
}

void GlyphletTool::addMenuItems(MainMenu &menu, Extras &)
{
    mnuCopy = new QAction(QStringLiteral("Copy selected characters"), &menu);
    mnuFont = new QAction(QStringLiteral("Select font..."), &menu);
    for (QAction *action : {mnuCopy, mnuFont}) {
        action->setIconVisibleInMenu(false);
        menu.insertBeforeFirstBar(action);
    }
    QObject::connect(mnuCopy, &QAction::triggered, mnuCopy, [this] {
        if (m_panel)
            m_panel->CopySelection();
    });
    QObject::connect(mnuFont, &QAction::triggered, mnuFont, [this] {
        if (m_panel)
            m_panel->openFontDialog();
    });
}

QueryForm *GlyphletTool::createPanel(Extras &extras)
{
    m_panel = new GlyphletPanel(extras);
    return m_panel;
}

void GlyphletTool::SetMenuMode(bool trayMode)
{
    mnuCopy->setVisible(!trayMode);
    mnuFont->setVisible(!trayMode);
    if (!trayMode)
        mnuCopy->setEnabled(m_panel && !m_panel->selection().isEmpty());
}

void GlyphletTool::focusAfterShow()
{
    if (m_panel)
        m_panel->picChars->setFocus(Qt::OtherFocusReason);
}

void GlyphletTool::hideCompanionWindows()
{
    if (m_panel)
        m_panel->hideCharView();
}
