/*
 * Builds Glyphlet's menu entries and ties them to the panel that createPanel makes. addMenuItems
 * creates the actions once. SetMenuMode then either hides them for tray mode or refreshes their
 * enabled and checked states and rebuilds the Recent submenu from the panel's recent picks. Every
 * action reaches the panel through m_panel and does nothing while it is null.
 */
#include "GlyphletTool.h"

#include "CharGrid.h"
#include "CharmapCore.h"
#include "Extras.h"
#include "GlyphletPanel.h"
#include "MainMenu.h"
#include "ToolIcon.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace {
// This order fixes which mnuCopyAs slot holds which form, and SetMenuMode compares by the same
// index, so the two must match the array size of four.
constexpr std::array<Charmap::CopyForm, 4> copyForms{Charmap::CopyForm::Characters, Charmap::CopyForm::CodePoints,
                                                     Charmap::CopyForm::Html, Charmap::CopyForm::Escapes};
} // namespace

QIcon GlyphletTool::icon() const
{
    return toolIcon(QStringLiteral("glyphlet"));
}

void GlyphletTool::addMenuItems(MainMenu &menu, Extras &extras)
{
    // Kept for the Show names handler, which writes the choice to the settings.
    m_extras = &extras;
    mnuCopy = new QAction(QStringLiteral("Copy selected characters"), &menu);
    mnuCopyAsMenu = new QMenu(QStringLiteral("Copy as"), &menu);
    for (std::size_t index = 0; index < copyForms.size(); ++index) {
        const Charmap::CopyForm form = copyForms[index];
        mnuCopyAs[index] = mnuCopyAsMenu->addAction(Charmap::copyFormName(form));
        mnuCopyAs[index]->setCheckable(true);
        // The form is captured by value, so each entry carries its own.
        QObject::connect(mnuCopyAs[index], &QAction::triggered, mnuCopyAsMenu, [this, form] {
            if (m_panel)
                m_panel->copySelectionAs(form);
        });
    }
    mnuCopyAsRoot = mnuCopyAsMenu->menuAction();
    mnuRecentMenu = new QMenu(QStringLiteral("Recent"), &menu);
    mnuRecentRoot = mnuRecentMenu->menuAction();
    mnuFont = new QAction(QStringLiteral("Select font..."), &menu);
    mnuShowNames = new QAction(QStringLiteral("Show character names"), &menu);
    mnuShowNames->setCheckable(true);
    QObject::connect(mnuShowNames, &QAction::triggered, mnuShowNames, [this](bool on) {
        if (!m_panel)
            return;
        m_panel->setShowNames(on);
        m_extras->settings().WriteSetting("General", "Show Character Names",
                                          on ? QStringLiteral("True") : QStringLiteral("False"));
    });
    for (QAction *action : {mnuCopy, mnuCopyAsRoot, mnuRecentRoot, mnuFont, mnuShowNames}) {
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
    for (QAction *action : {mnuCopy, mnuCopyAsRoot, mnuRecentRoot, mnuFont, mnuShowNames})
        action->setVisible(!trayMode);
    if (trayMode)
        return;
    // Copy and Copy as are offered only when a panel exists and its selection is not empty.
    const bool anything = m_panel && !m_panel->selection().isEmpty();
    mnuCopy->setEnabled(anything);
    mnuCopyAsRoot->setEnabled(anything);
    mnuShowNames->setChecked(m_panel && m_panel->showsNames());
    for (std::size_t index = 0; index < copyForms.size(); ++index)
        mnuCopyAs[index]->setChecked(m_panel && copyForms[index] == m_panel->copyForm());
    // Recent is rebuilt on each refresh, so it always shows the current picks.
    fillRecentMenu();
}

void GlyphletTool::fillRecentMenu()
{
    // Removes the items of the previous fill before the new ones are added.
    mnuRecentMenu->clear();
    const QString recent = m_panel ? m_panel->recentPicks() : QString();
    for (const QChar c : recent) {
        const std::optional<int> code = Charmap::codeForChar(c);
        // Characters that have no code are left out of the menu.
        if (!code)
            continue;
        QString caption = Charmap::infoText(*code);
        // A menu takes "&" for its keyboard letter; the character is shown as itself.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *item = mnuRecentMenu->addAction(caption);
        QObject::connect(item, &QAction::triggered, mnuRecentMenu, [this, c] {
            if (m_panel)
                m_panel->addRecentToSelection(c);
        });
    }
    // An empty pick string leaves Recent disabled.
    mnuRecentRoot->setEnabled(!recent.isEmpty());
}

void GlyphletTool::focusAfterShow()
{
    // Gives the keyboard focus to the character grid once the window is shown.
    if (m_panel)
        m_panel->picChars->setFocus(Qt::OtherFocusReason);
}

void GlyphletTool::hideCompanionWindows()
{
    if (m_panel) {
        m_panel->hideCharView();
        if (m_panel->txtFind)
            m_panel->txtFind->hide();
    }
}
