#include "CalendarSources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

// The value of a key in a group of a key file as GLib writes it: "[Group]" lines, then
// "Key=Value" lines with "\s", "\n", "\t", "\r" and "\\" escaped. Empty when absent.
QString keyFileValue(const QString &text, const QString &group, const QString &key)
{
    const QString header = QLatin1Char('[') + group + QLatin1Char(']');
    bool inGroup = false;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inGroup = line == header;
            continue;
        }
        if (!inGroup)
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        // "DisplayName[de]=..." is another key: the name in one language.
        if (equals < 0 || line.left(equals).trimmed() != key)
            continue;
        const QString value = line.mid(equals + 1).trimmed();
        QString plain;
        for (int i = 0; i < value.size(); ++i) {
            const QChar c = value[i];
            if (c != QLatin1Char('\\') || i + 1 == value.size()) {
                plain += c;
                continue;
            }
            const QChar next = value[++i];
            switch (next.unicode()) {
            case 's': plain += QLatin1Char(' '); break;
            case 'n': plain += QLatin1Char('\n'); break;
            case 't': plain += QLatin1Char('\t'); break;
            case 'r': plain += QLatin1Char('\r'); break;
            default: plain += next; break;
            }
        }
        return plain;
    }
    return QString();
}

QString readText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // A description is a few hundred bytes; anything far larger is no source file.
    return QString::fromUtf8(file.read(64 * 1024));
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

void sortByName(std::vector<FoundCalendar> &found, size_t from)
{
    std::stable_sort(found.begin() + static_cast<std::ptrdiff_t>(from), found.end(),
                     [](const FoundCalendar &a, const FoundCalendar &b) {
                         return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
                     });
}

// The calendar data server keeps each local calendar in a folder named by the uid of
// its source; the built-in calendar, whose source is "system-calendar", stays in the
// folder "system" it had before sources were files.
void addDataServerCalendars(const UserFolders &folders, std::vector<FoundCalendar> &found)
{
    const size_t first = found.size();
    const QDir calendars(folders.data + QStringLiteral("/evolution/calendar"));
    const QString sources = folders.config + QStringLiteral("/evolution/sources/");
    const QStringList uids = calendars.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &uid : uids) {
        const QString path = calendars.filePath(uid + QStringLiteral("/calendar.ics"));
        if (!isFile(path))
            continue;
        const bool builtIn = uid == QStringLiteral("system");
        const QString source = sources + (builtIn ? QStringLiteral("system-calendar") : uid) + QStringLiteral(".source");
        QString name = keyFileValue(readText(source), QStringLiteral("Data Source"), QStringLiteral("DisplayName")).trimmed();
        if (name.isEmpty())
            name = builtIn ? QStringLiteral("Personal") : uid;
        found.push_back({QStringLiteral("Evolution"), name, QDir::cleanPath(path)});
    }
    sortByName(found, first);
}

void addSingleFile(const QString &program, const QString &name, const QString &path, std::vector<FoundCalendar> &found)
{
    if (isFile(path))
        found.push_back({program, name, QDir::cleanPath(path)});
}

} // namespace

UserFolders UserFolders::ofUser()
{
    return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)};
}

std::vector<FoundCalendar> findDesktopCalendars(const UserFolders &folders)
{
    std::vector<FoundCalendar> found;
    if (folders.data.isEmpty())
        return found;
    addDataServerCalendars(folders, found);
    // The personal calendar KDE's calendar service sets up on first use.
    addSingleFile(QStringLiteral("KOrganizer"), QStringLiteral("Personal Calendar"),
                  folders.data + QStringLiteral("/apps/korganizer/std.ics"), found);
    // Xfce's calendar keeps its appointments in one file.
    addSingleFile(QStringLiteral("Orage"), QStringLiteral("Calendar"), folders.data + QStringLiteral("/orage/orage.ics"), found);
    return found;
}
