#pragma once

#include <QDialog>

class Extras;
class QLabel;
class QPushButton;

// The tool's name, version, information text and copyright. One at a time: opening it
// again brings the open one forward. Enter and Escape close it.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    static void open(Extras &extras);
    static AboutBox *current();

    QLabel *imgIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblInfo;
    QPushButton *cmdWebSite;
    QPushButton *cmdOK;

protected:
    bool event(QEvent *event) override;

private:
    explicit AboutBox(Extras &extras);
    Extras &m_extras;
};
