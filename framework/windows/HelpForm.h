#pragma once

#include <QWidget>

class Extras;
class QPlainTextEdit;

// A read-only viewer of the tool's help text. One at a time: opening it again brings
// the open one forward; it reads the file afresh each time it opens after being closed.
class HelpForm : public QWidget {
    Q_OBJECT
public:
    // Shows the help window, or the warning when the help text cannot be had.
    static void open(Extras &extras);
    static HelpForm *current();

    QPlainTextEdit *txtHelp;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    HelpForm(Extras &extras, const QString &text);
    Extras &m_extras;
};
