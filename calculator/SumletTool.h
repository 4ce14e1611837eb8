/*
 * The calculator's Tool gives fixed titles and captions, and overrides the Tool hooks to build and
 * refresh its menu and create its panel. It owns the EvalContext that the menu choices change. The
 * menu actions are public and stay null until addMenuItems.
 */
#pragma once

#include "Eval.h"
#include "Tool.h"

#include <array>

class CalculatorPanel;
class QAction;
class QMenu;

// The calculator tool: its menu items, the angle mode and its panel.
class SumletTool : public Tool {
public:
    SumletTool();

    QString title() const override { return QStringLiteral("Sumlet"); }
    QIcon icon() const override;
    QString openCaption() const override { return QStringLiteral("Enter a sum"); }
    QString splashHint() const override { return QStringLiteral("Click on the icon the the Start Bar to enter a sum"); }

    void addMenuItems(MainMenu &menu, Extras &extras) override;
    void loadExtras(Extras &extras) override;
    QueryForm *createPanel(Extras &extras) override;
    void SetMenuMode(bool trayMode) override;
    void focusAfterShow() override;

    EvalContext &context() { return m_context; }
    CalculatorPanel *panel() const { return m_panel; }

    QAction *mnuCopy = nullptr;
    QAction *mnuClearList = nullptr;
    QMenu *mnuAngleTypeMenu = nullptr;
    QAction *mnuAngleTypeRoot = nullptr;
    // Index 0 measures angles in radians and index 1 in degrees.
    std::array<QAction *, 2> mnuAngleType{};
    QAction *mnuDecimalComma = nullptr;
    QMenu *mnuAnswerBaseMenu = nullptr;
    QAction *mnuAnswerBaseRoot = nullptr;
    // Decimal, Hexadecimal, Octal, Binary
    std::array<QAction *, 4> mnuAnswerBase{};
    QAction *mnuMainBar2 = nullptr;

private:
    void chooseAngleType(int index);
    void toggleDecimalComma();
    void chooseAnswerBase(int index);

    // Holds the angle mode, decimal comma, answer base and random source; context() hands it out
    // by reference.
    EvalContext m_context;
    Extras *m_extras = nullptr;
    // Stays null until createPanel.
    CalculatorPanel *m_panel = nullptr;
};
