#pragma once

#include "platform/Twips.h"

#include <QDialog>

#include <array>

class HotKeyDlgHost;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The hot-key set-up dialog: whether to use a hot key, which key, and which modifiers
// go with it. Created each time it opens; OK applies the choice, Cancel leaves all as
// it was. Geometry is laid out in twips.
class HotKeyDlg : public QDialog {
    Q_OBJECT
public:
    explicit HotKeyDlg(HotKeyDlgHost &host, QWidget *parent = nullptr);

    QLabel *lblInfo;
    QLabel *imgIcon;
    QCheckBox *chkUseHotKey;
    QGroupBox *fraKey;
    QListWidget *lstKeys;
    // Member i stands for the modifier flag 2 to the power i: Alt, Control, Shift, Windows.
    std::array<QCheckBox *, 4> chkModifier{};
    // Shown under the key frame, the dialog growing to hold it, while the chosen
    // combination is one the X server usually keeps for itself.
    QLabel *lblNote;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    // A control's rectangle in twips, relative to its parent as the layout gives it.
    QRectF twipsRect(const QWidget *control) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void centreOnScreen();
    void place(QWidget *control, double left, double top, double width, double height) const;
    void load();
    void cmdOKClick();
    void showServerKeyNote();

    HotKeyDlgHost &m_host;
    ScreenMetrics m_metrics;
};
