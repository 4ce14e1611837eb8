#pragma once

#include "CalendarChoice.h"
#include "CalendarSources.h"

#include <QDialog>

#include <functional>
#include <vector>

class CalendarSet;
class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

// The calendar files whose events the panel shows: the list of chosen files with Add and
// Remove, whether the selected file's days are public holidays, and a tick for each
// calendar other programs keep on this computer. Every change is stored at once; Close
// (or Escape) only closes. Built afresh from the current choices at each opening.
class CalendarsDialog : public QDialog {
    Q_OBJECT
public:
    // Stores and applies a new list of files.
    using Store = std::function<void(const std::vector<CalendarChoice> &)>;
    CalendarsDialog(CalendarSet &calendars, std::vector<FoundCalendar> found, Store store, QWidget *parent = nullptr);

    // What "Add..." asks for the files to add, starting in a folder; Qt's file dialog on
    // calendar files unless a test sets another. An empty answer adds nothing.
    using FileChooser = std::function<QStringList(QWidget *parent, const QString &folder)>;
    static void setFileChooser(FileChooser chooser);

    QLabel *lblFiles;
    QListWidget *lstFiles;
    QPushButton *cmdAdd;
    QPushButton *cmdRemove;
    QCheckBox *chkHolidays;
    QGroupBox *fraFound;
    // One per calendar found, in the order found.
    std::vector<QCheckBox *> chkFound;
    QLabel *lblNoneFound;
    QPushButton *cmdClose;

    const std::vector<CalendarChoice> &choices() const { return m_choices; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addClicked();
    void addFiles(const QStringList &paths);
    void removeSelected();
    void holidaysToggled(bool holidays);
    void foundToggled(const FoundCalendar &calendar, bool chosen);
    void change(std::vector<CalendarChoice> choices, int selectRow);
    // Shows the list and the ticks as the choices stand, the given row selected.
    void showChoices(int selectRow);
    QString folderToStart() const;

    CalendarSet &m_calendars;
    std::vector<FoundCalendar> m_found;
    Store m_store;
    std::vector<CalendarChoice> m_choices;
};
