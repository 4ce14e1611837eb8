#pragma once

#include "Eval.h"
#include "QueryForm.h"
#include "SumList.h"

class Extras;
class QComboBox;
class QLabel;

// The calculator's panel: a sum typed into cmbInput and Enter shows its answer in place
// of the sum; the drop-down list keeps the last sums and answers across runs. The width
// can be dragged by either side edge.
class CalculatorPanel : public QueryForm {
    Q_OBJECT
public:
    CalculatorPanel(Extras &extras, EvalContext &context);

    QLabel *lblTitle;
    QLabel *imgIcon;
    QLabel *lblInstructions;
    QComboBox *cmbInput;

    const SumList &sumList() const { return m_sumList; }
    QString inputText() const;

    // Enter in the input box.
    void enterPressed();
    void copyInput();
    void clearList();

    static constexpr double EdgeZone = 100;
    static constexpr double MinimumWidth = 3000;

protected:
    bool hasEdgeResize() const override { return true; }
    bool edgeTest(QPointF twips) override;
    void UpdateEdgeCursor(QPointF twips) override;
    void resizeStep(QPointF pointerTwips) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showSumList();
    void fitListWidth();
    bool inEdgeZone(double x) const;
    // The newest answer in the list, what ANS stands for; empty when there is none.
    std::string newestAnswer() const;

    Extras &m_extras;
    EvalContext &m_context;
    SumList m_sumList;
};
