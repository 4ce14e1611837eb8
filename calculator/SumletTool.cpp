#include "SumletTool.h"

#include "CalculatorPanel.h"
#include "Extras.h"
#include "MainMenu.h"

#include <QComboBox>

SumletTool::SumletTool()
{
    m_context.random = clockSeededRandom();
}

QIcon SumletTool::icon() const
{
    return QIcon(QStringLiteral(":/icons/sumlet.svg"));
}

void SumletTool::addMenuItems(MainMenu &menu, Extras &extras)
{
    m_extras = &extras;
    mnuCopy = new QAction(QStringLiteral("Copy"), &menu);
    mnuClearList = new QAction(QStringLiteral("Clear list of sums"), &menu);
    menu.insertBeforeFirstBar(mnuCopy);
    menu.insertBeforeFirstBar(mnuClearList);

    mnuAngleTypeMenu = new QMenu(QStringLiteral("Angle functions"), &menu);
    mnuAngleType[0] = mnuAngleTypeMenu->addAction(QStringLiteral("Measure in radians"));
    mnuAngleType[1] = mnuAngleTypeMenu->addAction(QStringLiteral("Measure in degrees"));
    mnuAngleTypeRoot = mnuAngleTypeMenu->menuAction();
    menu.insertAfterFirstBar(mnuAngleTypeRoot);
    mnuMainBar2 = menu.addToolSeparatorAfterFirstBar();

    for (int index = 0; index < 2; ++index) {
        mnuAngleType[index]->setCheckable(true);
        QObject::connect(mnuAngleType[index], &QAction::triggered, mnuAngleTypeMenu,
                         [this, index] { chooseAngleType(index); });
    }
    QObject::connect(mnuCopy, &QAction::triggered, &menu, [this] { m_panel->copyInput(); });
    QObject::connect(mnuClearList, &QAction::triggered, &menu, [this] { m_panel->clearList(); });
}

void SumletTool::loadExtras(Extras &extras)
{
    m_context.AnglesInDegrees = extras.settings().ReadBoolSetting("General", "Angles In Degrees", false);
}

QueryForm *SumletTool::createPanel(Extras &extras)
{
    m_panel = new CalculatorPanel(extras, m_context);
    return m_panel;
}

void SumletTool::SetMenuMode(bool trayMode)
{
    for (QAction *item : {mnuCopy, mnuClearList, mnuAngleTypeRoot, mnuMainBar2})
        item->setVisible(!trayMode);
    if (trayMode)
        return;
    mnuCopy->setEnabled(!m_panel->inputText().isEmpty());
    mnuClearList->setEnabled(!m_panel->sumList().isEmpty());
    mnuAngleType[0]->setChecked(!m_context.AnglesInDegrees);
    mnuAngleType[1]->setChecked(m_context.AnglesInDegrees);
}

void SumletTool::focusAfterShow()
{
    m_panel->cmbInput->setFocus();
}

void SumletTool::chooseAngleType(int index)
{
    m_context.AnglesInDegrees = index == 1;
    m_extras->settings().WriteSetting("General", "Angles In Degrees",
                                      m_context.AnglesInDegrees ? QStringLiteral("True") : QStringLiteral("False"));
}
