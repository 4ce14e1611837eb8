/*
 * Builds the calculator's menu items, reads its three settings (angles in degrees, decimal comma,
 * answer base) from the "General" section, and passes its EvalContext to the panel it creates.
 * Each menu choice changes m_context and writes its setting at once. addMenuItems must run before
 * SetMenuMode, which uses every action, and before any handler, which writes settings through
 * m_extras. createPanel must run before SetMenuMode outside tray mode and before focusAfterShow,
 * since both use m_panel.
 */
#include "SumletTool.h"

#include "CalculatorPanel.h"
#include "Extras.h"
#include "MainMenu.h"
#include "ToolIcon.h"

#include <QComboBox>

namespace {

// The "Answers in" items in menu order, with their bases and their stored names.
struct AnswerBaseItem {
    // The caption is both the menu text and the value stored under "Answer Base".
    const char *caption;
    int base;
};
// The order here is the menu order and the index used by mnuAnswerBase and chooseAnswerBase.
constexpr std::array<AnswerBaseItem, 4> answerBases{{
    {"Decimal", 10},
    {"Hexadecimal", 16},
    {"Octal", 8},
    {"Binary", 2},
}};

} // namespace

SumletTool::SumletTool()
{
    m_context.random = clockSeededRandom();
}

QIcon SumletTool::icon() const
{
    return toolIcon(QStringLiteral("sumlet"));
}

void SumletTool::addMenuItems(MainMenu &menu, Extras &extras)
{
    // Kept for the menu handlers, which write settings through it after this call returns.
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

    mnuDecimalComma = new QAction(QStringLiteral("Decimal comma"), &menu);
    mnuDecimalComma->setCheckable(true);
    menu.insertAfterFirstBar(mnuDecimalComma);
    QObject::connect(mnuDecimalComma, &QAction::triggered, &menu, [this] { toggleDecimalComma(); });

    mnuAnswerBaseMenu = new QMenu(QStringLiteral("Answers in"), &menu);
    for (std::size_t index = 0; index < answerBases.size(); ++index) {
        mnuAnswerBase[index] = mnuAnswerBaseMenu->addAction(QString::fromLatin1(answerBases[index].caption));
        mnuAnswerBase[index]->setCheckable(true);
        // The index is captured by value, so each action picks its own base after the loop ends.
        QObject::connect(mnuAnswerBase[index], &QAction::triggered, mnuAnswerBaseMenu,
                         [this, index] { chooseAnswerBase(int(index)); });
    }
    mnuAnswerBaseRoot = mnuAnswerBaseMenu->menuAction();
    menu.insertAfterFirstBar(mnuAnswerBaseRoot);
    // Kept so that SetMenuMode can hide it together with the calculator's items.
    mnuMainBar2 = menu.addToolSeparatorAfterFirstBar();

    // The two angle actions are not grouped. SetMenuMode sets both check marks from m_context, so
    // exactly one is checked after it runs.
    for (int index = 0; index < 2; ++index) {
        mnuAngleType[index]->setCheckable(true);
        QObject::connect(mnuAngleType[index], &QAction::triggered, mnuAngleTypeMenu,
                         [this, index] { chooseAngleType(index); });
    }
    // The menu is the context object, so these connections end when the menu is destroyed. m_panel
    // must exist by the time either action fires.
    QObject::connect(mnuCopy, &QAction::triggered, &menu, [this] { m_panel->copyInput(); });
    QObject::connect(mnuClearList, &QAction::triggered, &menu, [this] { m_panel->clearList(); });
}

void SumletTool::loadExtras(Extras &extras)
{
    const SettingsStore &settings = extras.settings();
    // With nothing stored, angles are in radians and the decimal sign is a point.
    m_context.AnglesInDegrees = settings.ReadBoolSetting("General", "Angles In Degrees", false);
    m_context.decimalComma = settings.ReadBoolSetting("General", "Decimal Comma", false);
    // Compared to the captions ignoring case, so "hexadecimal" gives 16. A name that matches no
    // caption leaves answerBase unchanged.
    const QString base = settings.ReadStringSetting("General", "Answer Base", QStringLiteral("Decimal"), 20, true);
    for (const AnswerBaseItem &item : answerBases)
        if (base.compare(QLatin1String(item.caption), Qt::CaseInsensitive) == 0)
            m_context.answerBase = item.base;
}

QueryForm *SumletTool::createPanel(Extras &extras)
{
    // The pointer is kept for Copy, Clear list, the menu's enabled states and focus.
    m_panel = new CalculatorPanel(extras, m_context);
    return m_panel;
}

void SumletTool::SetMenuMode(bool trayMode)
{
    // In tray mode every calculator item, separator included, is hidden and nothing else is
    // updated.
    for (QAction *item : {mnuCopy, mnuClearList, mnuAngleTypeRoot, mnuDecimalComma, mnuAnswerBaseRoot, mnuMainBar2})
        item->setVisible(!trayMode);
    if (trayMode)
        return;
    // Copy is enabled only while the input has text, and Clear list only while the list has
    // entries.
    mnuCopy->setEnabled(!m_panel->inputText().isEmpty());
    mnuClearList->setEnabled(!m_panel->sumList().isEmpty());
    mnuAngleType[0]->setChecked(!m_context.AnglesInDegrees);
    mnuAngleType[1]->setChecked(m_context.AnglesInDegrees);
    mnuDecimalComma->setChecked(m_context.decimalComma);
    // Only the item whose base equals answerBase is checked; 16 checks Hexadecimal. A base
    // matching no item leaves none checked.
    for (std::size_t index = 0; index < answerBases.size(); ++index)
        mnuAnswerBase[index]->setChecked(answerBases[index].base == m_context.answerBase);
}

void SumletTool::focusAfterShow()
{
    m_panel->cmbInput->setFocus();
}

void SumletTool::chooseAngleType(int index)
{
    // Index 0 is radians and 1 is degrees, in the order of mnuAngleType.
    m_context.AnglesInDegrees = index == 1;
    // Stored as "True" or "False", which loadExtras reads back with ReadBoolSetting.
    m_extras->settings().WriteSetting("General", "Angles In Degrees",
                                      m_context.AnglesInDegrees ? QStringLiteral("True") : QStringLiteral("False"));
}

void SumletTool::toggleDecimalComma()
{
    // The action has already flipped its own check mark.
    m_context.decimalComma = mnuDecimalComma->isChecked();
    m_extras->settings().WriteSetting("General", "Decimal Comma",
                                      m_context.decimalComma ? QStringLiteral("True") : QStringLiteral("False"));
}

void SumletTool::chooseAnswerBase(int index)
{
    // The index comes from the lambdas in addMenuItems, so it is always 0 to 3.
    m_context.answerBase = answerBases[std::size_t(index)].base;
    // The caption is stored so that loadExtras can match it back to a base.
    m_extras->settings().WriteSetting("General", "Answer Base", QString::fromLatin1(answerBases[std::size_t(index)].caption));
}
