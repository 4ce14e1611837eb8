/*
 * Turns the program's arguments into one action, builds the --help text and reads the user's time
 * from a startup-notification id. parseCommandLine walks the arguments once. Help, version and the
 * first unknown argument end the walk at once. --open and --quit only set the action, so the later
 * of the two wins. Qt's own options are skipped using two sets, each built on first use and shared
 * by every later call.
 */
#include "CommandLine.h"

#include <QSet>

namespace {

// Qt's own options, as QGuiApplication, QApplication and the X11 platform read them.
// Those in the first list take the next argument as their value.
const QSet<QString> &qtOptionsWithValue()
{
    // A function-local static is built once, on the first call, and then returned by reference, so
    // lookups never copy the set.
    static const QSet<QString> options{
        QStringLiteral("platform"),   QStringLiteral("platformpluginpath"), QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),     QStringLiteral("qwindowgeometry"),    QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"), QStringLiteral("session"),          QStringLiteral("stylesheet"),
        QStringLiteral("style"),      QStringLiteral("qmljsdebugger"),      QStringLiteral("display"),
        QStringLiteral("geometry"),   QStringLiteral("title"),              QStringLiteral("name"),
        QStringLiteral("visual"),     QStringLiteral("ncols"),              QStringLiteral("cmap"),
        QStringLiteral("fn"),         QStringLiteral("font"),               QStringLiteral("bg"),
        QStringLiteral("background"), QStringLiteral("fg"),                 QStringLiteral("foreground"),
        QStringLiteral("btn"),        QStringLiteral("button"),             QStringLiteral("im"),
        QStringLiteral("inputstyle"),
    };
    return options;
}

// Qt options that take no value: only the bare name counts, so "-sync=1" is an error.
const QSet<QString> &qtFlags()
{
    static const QSet<QString> flags{
        QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("nograb"),
        QStringLiteral("dograb"),  QStringLiteral("sync"),
    };
    return flags;
}

} // namespace

CommandLine parseCommandLine(const QStringList &arguments)
{
    // With no arguments, or only Qt's options, the action stays Run.
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // "--open --quit" leaves Quit, and "--quit --open" leaves Open.
        if (argument == QLatin1String("--open")) {
            line.action = CommandLine::Action::Open;
            continue;
        }
        if (argument == QLatin1String("--quit")) {
            line.action = CommandLine::Action::Quit;
            continue;
        }
        // Help and version answer at once, whatever else stands on the line.
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return {CommandLine::Action::Help, {}};
        if (argument == QLatin1String("--version"))
            return {CommandLine::Action::Version, {}};
        // Qt takes its options with one dash or two, and a value after "=" or as the
        // next argument.
        QString name = argument;
        // Strips one dash of two, so "--platform=xcb" becomes "-platform=xcb" and then, below,
        // "platform=xcb".
        if (name.startsWith(QLatin1String("--")))
            name.remove(0, 1);
        // A lone "-", or "--" after the strip above, is too short to name an option and falls
        // through to Error.
        if (name.size() > 1 && name.startsWith(QLatin1Char('-'))) {
            name.remove(0, 1);
            const qsizetype equals = name.indexOf(QLatin1Char('='));
            // The name before any "=": "platform=xcb" gives "platform".
            const QString bare = equals < 0 ? name : name.left(equals);
            if (qtOptionsWithValue().contains(bare)) {
                // Skips the value in the next argument; when the option ends the line, the loop
                // simply stops and no error is reported.
                if (equals < 0)
                    ++i;
                continue;
            }
            if (equals < 0 && qtFlags().contains(bare))
                continue;
        }
        // Reached by any word without a dash and any unknown option, which is returned as typed.
        return {CommandLine::Action::Error, argument};
    }
    return line;
}

QString usageText(const QString &title)
{
    // Every %1 is replaced by the title, so the name appears throughout the text.
    return QStringLiteral("Usage: %1 [--open | --quit]\n"
                          "Puts %1 into the notification area; a click on its icon opens its panel.\n"
                          "\n"
                          "  --open     open the panel of the %1 that runs (starting %1 first if it is\n"
                          "             not running); bind this command to a key in your desktop's\n"
                          "             keyboard settings to open %1 from the keyboard\n"
                          "  --quit     ask the %1 that runs to exit, as its Exit command does\n"
                          "  --help     show this text and end\n"
                          "  --version  show the version and end\n"
                          "\n"
                          "Qt's own options, such as -display NAME or -platform NAME, are understood too.\n")
        .arg(title);
}

quint32 startupTime(const QByteArray &startupId)
{
    // The last "_TIME" is used, so an id containing the word twice reads the final number.
    const qsizetype at = startupId.lastIndexOf("_TIME");
    if (at < 0)
        return 0;
    bool ok = false;
    // Skips the five characters of "_TIME"; "x_TIME12345" gives 12345, while an empty, non-numeric
    // or over-32-bit tail fails toUInt and gives 0.
    const quint32 time = startupId.mid(at + 5).toUInt(&ok);
    return ok ? time : 0;
}
