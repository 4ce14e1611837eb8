// main() of the in-process window tests: a real QApplication on the virtual display,
// then GoogleTest.
#include "KeyboardUse.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

// Each test starts as a program just started: no key used yet, so no focus marks.
class FreshKeyboardUse : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override { KeyboardUse::instance().setActive(false); }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshKeyboardUse);
    return RUN_ALL_TESTS();
}
