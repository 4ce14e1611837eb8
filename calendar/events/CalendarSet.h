#pragma once

#include "CalendarChoice.h"
#include "IcsReader.h"
#include "MonthEvents.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

#include <memory>
#include <vector>

// The calendar files the user chose and their events, kept current: each file is read a
// slice at a time between the window's other work, and read again on its own when it
// changes on disk (a file replaced by a new one, as editors save, counts). A file that
// is missing stays in the list and is read again when it comes back.
class CalendarSet : public QObject {
    Q_OBJECT
public:
    explicit CalendarSet(QObject *parent = nullptr);
    ~CalendarSet() override;

    void setChoices(const std::vector<CalendarChoice> &choices);
    const std::vector<CalendarChoice> &choices() const { return m_choices; }

    // Whether the file of a choice could not be found at its last reading.
    bool isMissing(const QString &path) const;
    // Whether every file has been read since it last changed.
    bool isSettled() const;

    // The events of every file read so far on the days of one month.
    MonthDays month(int year, int month) const;

signals:
    // Events were read, changed or went away, or a file went missing or came back: what
    // is shown needs drawing again.
    void eventsChanged();
    // A file was read with things in it that could not be: once for each reading.
    void fileHasProblems(const QString &path, const std::vector<CalendarProblem> &problems);

private:
    struct File;
    void watch(File &file);
    void startReading(File &file);
    void readSlice();
    void changedOnDisk(const QString &path);
    QFileSystemWatcher &watcher();

    std::vector<CalendarChoice> m_choices;
    std::vector<std::unique_ptr<File>> m_files;
    std::unique_ptr<QFileSystemWatcher> m_watcher;
    QTimer m_slices;
    // Changes come in bursts while a file is written; it is read once they stop.
    QTimer m_settle;
};
