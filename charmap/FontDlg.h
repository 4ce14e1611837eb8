#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
struct ScreenMetrics;

// The font chooser: a sorted list of the screen's fonts with the current one selected.
// Made afresh for every opening; the caller applies the font when it is accepted.
class FontDlg : public QDialog {
    Q_OBJECT
public:
    FontDlg(const ScreenMetrics &metrics, QWidget *parent = nullptr);

    // Fills the list from the fonts given and selects the current font's entry (compared in
    // capitals), else the first. False when there is no font to list.
    bool load(const QStringList &fonts, const QString &currentFont);
    // The entry selected now.
    QString chosenFont() const;

    QLabel *lblInfo;
    QListWidget *lstFonts;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
