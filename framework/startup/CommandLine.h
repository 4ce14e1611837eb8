#pragma once

#include <QString>
#include <QStringList>

// What the user asked for on the command line. Besides its own options a tool passes
// Qt's (-display, -platform, -style and the rest) on to Qt untouched.
struct CommandLine {
    enum class Action {
        Run,     // start the tool
        Open,    // open the running copy's panel, starting a copy first where none runs
        Quit,    // ask the running copy to exit (it asks the user first)
        Help,    // print the usage and end
        Version, // print the version and end
        Error,   // an argument the tool does not know: say so and end with status 2
    };
    Action action = Action::Run;
    // The argument that could not be understood, with Error.
    QString badArgument;
};

// Reads the arguments after the program's name.
CommandLine parseCommandLine(const QStringList &arguments);

// The text of --help for a tool.
QString usageText(const QString &title);

// The time of the user's action that started this program, from a startup-notification
// id ("..._TIME12345"); 0 when it has none.
quint32 startupTime(const QByteArray &startupId);
