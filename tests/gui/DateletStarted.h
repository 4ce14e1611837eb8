#pragma once

// Datelet started in-process as the program starts it, for the calendar's window tests.
#include "CalendarPanel.h"
#include "DateletTool.h"
#include "Extras.h"
#include "WindowWaits.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

class DateletStarted : public ::testing::Test {
protected:
    // The hidden window's load, then the panel's.
    void start()
    {
        tool = std::make_unique<DateletTool>();
        extras = std::make_unique<Extras>(*tool);
        extras->load();
        panel = static_cast<CalendarPanel *>(tool->createPanel(*extras));
        extras->setPanel(panel);
    }

    void open()
    {
        extras->ShowQueryForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, windowWaitMs));
    }

    // Ends the tool: the panel first, as the program does.
    void stop()
    {
        delete panel;
        panel = nullptr;
        extras.reset();
        tool.reset();
    }

    std::unique_ptr<DateletTool> tool;
    std::unique_ptr<Extras> extras;
    CalendarPanel *panel = nullptr;
};
