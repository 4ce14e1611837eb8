#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Action = CommandLine::Action;

TEST(CommandLine, OwnOptionsQtOptionsAndStrangers)
{
    const struct {
        QStringList arguments;
        Action action;
        QString bad;
    } rows[] = {
        {{}, Action::Run, {}},
        {{"--open"}, Action::Open, {}},
        {{"--quit"}, Action::Quit, {}},
        {{"--help"}, Action::Help, {}},
        {{"-h"}, Action::Help, {}},
        {{"--version"}, Action::Version, {}},
        // Help wins over everything, even an unknown option after it.
        {{"--open", "--help", "--nonsense"}, Action::Help, {}},
        // Qt's options with their values, in each form Qt takes them.
        {{"-display", ":3", "--open"}, Action::Open, {}},
        {{"--platform", "xcb"}, Action::Run, {}},
        {{"-style=fusion", "-reverse"}, Action::Run, {}},
        // The value of a Qt option is never read as an option of ours.
        {{"-title", "--version"}, Action::Run, {}},
        {{"--opne"}, Action::Error, "--opne"},
        {{"-open"}, Action::Error, "-open"},
        {{"--open=yes"}, Action::Error, "--open=yes"},
        {{"-reverse=1"}, Action::Error, "-reverse=1"},
        {{"file.txt"}, Action::Error, "file.txt"},
        {{"-"}, Action::Error, "-"},
        {{"--"}, Action::Error, "--"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        const CommandLine line = parseCommandLine(row.arguments);
        EXPECT_EQ(line.action, row.action);
        EXPECT_EQ(line.badArgument, row.bad);
    }
}

TEST(CommandLine, UserTimeFromTheStartupId)
{
    EXPECT_EQ(startupTime("openbox-1234-host-Sumlet-0_TIME98765"), 98765u);
    EXPECT_EQ(startupTime("xdotool_TIME4294967295"), 4294967295u);
    EXPECT_EQ(startupTime("no-time-here"), 0u);
    EXPECT_EQ(startupTime("broken_TIMEabc"), 0u);
    EXPECT_EQ(startupTime(""), 0u);
}

} // namespace
