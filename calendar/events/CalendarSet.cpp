#include "CalendarSet.h"

#include "CalendarReading.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// How many events one slice reads before the window gets its turn again: a few
// milliseconds' work.
constexpr int EventsPerSlice = 200;

// What tells that a file changed: it came or went, or its time or size moved.
struct Stamp {
    bool exists = false;
    qint64 modified = 0;
    qint64 size = -1;
    bool operator==(const Stamp &) const = default;
};

Stamp stampOf(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    return {true, info.lastModified().toMSecsSinceEpoch(), info.size()};
}

// A reader from the loaded module, handed back to it when done.
struct CloseReader {
    void operator()(IcsReader *reader) const { calendarReading()->close(reader); }
};

} // namespace

struct CalendarSet::File {
    CalendarChoice choice;
    std::vector<CalendarEvent> events;
    std::unique_ptr<IcsReader, CloseReader> reader;
    Stamp stamp;
    bool missing = false;
    bool changed = false;
};

CalendarSet::CalendarSet(QObject *parent)
    : QObject(parent)
{
    m_slices.setInterval(0);
    connect(&m_slices, &QTimer::timeout, this, &CalendarSet::readSlice);
    m_settle.setSingleShot(true);
    m_settle.setInterval(250);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        for (auto &file : m_files)
            if (file->changed)
                startReading(*file);
    });
}

QFileSystemWatcher &CalendarSet::watcher()
{
    // Made on first use: the watcher costs memory that users without calendars never need.
    if (!m_watcher) {
        m_watcher = std::make_unique<QFileSystemWatcher>();
        connect(m_watcher.get(), &QFileSystemWatcher::fileChanged, this, &CalendarSet::changedOnDisk);
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, [this](const QString &) {
            for (auto &file : m_files) {
                if (stampOf(file->choice.path) != file->stamp)
                    changedOnDisk(file->choice.path);
                else if (file->missing)
                    watch(*file); // its folder may have come, nearer to the file
            }
        });
    }
    return *m_watcher;
}

CalendarSet::~CalendarSet() = default;

void CalendarSet::setChoices(const std::vector<CalendarChoice> &choices)
{
    std::vector<std::unique_ptr<File>> kept;
    std::vector<File *> added;
    bool holidaysChanged = false;
    for (const CalendarChoice &choice : choices) {
        auto same = std::find_if(m_files.begin(), m_files.end(),
                                 [&](const auto &file) { return file && file->choice.path == choice.path; });
        if (same != m_files.end()) {
            holidaysChanged = holidaysChanged || (*same)->choice.holidays != choice.holidays;
            (*same)->choice = choice;
            kept.push_back(std::move(*same));
            continue;
        }
        auto file = std::make_unique<File>();
        file->choice = choice;
        added.push_back(file.get());
        kept.push_back(std::move(file));
    }
    const bool dropped = std::any_of(m_files.begin(), m_files.end(), [](const auto &file) { return file != nullptr; });
    m_files = std::move(kept);
    m_choices = choices;

    if (m_watcher && !m_watcher->files().isEmpty())
        m_watcher->removePaths(m_watcher->files());
    if (m_watcher && !m_watcher->directories().isEmpty())
        m_watcher->removePaths(m_watcher->directories());
    for (auto &file : m_files) {
        if (std::find(added.begin(), added.end(), file.get()) != added.end())
            startReading(*file);
        else
            watch(*file);
    }
    if (dropped || holidaysChanged)
        emit eventsChanged();
}

bool CalendarSet::isMissing(const QString &path) const
{
    for (const auto &file : m_files)
        if (file->choice.path == path)
            return file->missing;
    return false;
}

bool CalendarSet::isSettled() const
{
    return !m_settle.isActive()
           && std::none_of(m_files.begin(), m_files.end(), [](const auto &file) { return file->reader || file->changed; });
}

MonthDays CalendarSet::month(int year, int monthNumber) const
{
    if (m_files.empty())
        return MonthDays();
    const CalendarReading *reading = calendarReading();
    if (!reading)
        return MonthDays();
    std::vector<CalendarSource> sources;
    for (const auto &file : m_files)
        sources.push_back({&file->events, file->choice.holidays});
    return reading->eventsOfMonth(sources, year, monthNumber);
}

void CalendarSet::watch(File &file)
{
    // The folder too: a file saved by writing a new one and renaming it over the old
    // one, or one that comes back, is seen only there.
    const QFileInfo info(file.choice.path);
    if (info.exists() && !watcher().files().contains(file.choice.path))
        watcher().addPath(file.choice.path);
    // A folder that is not there yet (a calendar program not yet run) is waited for
    // from the nearest one that is.
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QFileInfo(folder).absolutePath())
        folder = QFileInfo(folder).absolutePath();
    if (QFileInfo(folder).isDir() && !watcher().directories().contains(folder))
        watcher().addPath(folder);
}

void CalendarSet::startReading(File &file)
{
    file.changed = false;
    file.stamp = stampOf(file.choice.path);
    watch(file);
    QFile input(file.choice.path);
    if (!file.stamp.exists || !input.open(QIODevice::ReadOnly)) {
        const bool hadEvents = !file.events.empty();
        const bool wasMissing = file.missing;
        file.reader.reset();
        file.events.clear();
        file.missing = !file.stamp.exists;
        if (!file.missing)
            emit fileHasProblems(file.choice.path, {{0, input.errorString()}});
        if (hadEvents || wasMissing != file.missing)
            emit eventsChanged();
        return;
    }
    file.missing = false;
    const CalendarReading *reading = calendarReading();
    if (!reading) {
        emit fileHasProblems(file.choice.path, {{0, QStringLiteral("the calendar reader is missing (%1)").arg(calendarReadingError())}});
        return;
    }
    // One byte past the largest file the reader takes, so that it can tell.
    file.reader.reset(reading->open(input.read(IcsReader::LargestFile + 1)));
    m_slices.start();
}

void CalendarSet::readSlice()
{
    auto reading = std::find_if(m_files.begin(), m_files.end(), [](const auto &file) { return file->reader != nullptr; });
    if (reading == m_files.end()) {
        m_slices.stop();
        return;
    }
    File &file = **reading;
    if (!calendarReading()->readSome(file.reader.get(), EventsPerSlice))
        return;
    CalendarRead read = calendarReading()->take(file.reader.get());
    file.reader.reset();
    file.events = std::move(read.events);
    const QString path = file.choice.path;
    emit eventsChanged();
    if (!read.problems.empty())
        emit fileHasProblems(path, read.problems);
}

void CalendarSet::changedOnDisk(const QString &path)
{
    for (auto &file : m_files)
        if (file->choice.path == path)
            file->changed = true;
    m_settle.start();
}
