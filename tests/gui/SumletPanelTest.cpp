#include "AboutBox.h"
#include "CalculatorPanel.h"
#include "Extras.h"
#include "FocusRing.h"
#include "MainMenu.h"
#include "SumletTool.h"
#include "ToolWindows.h"
#include "WindowWaits.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Sumlet built as at start-up, with its settings in a fresh folder and its message
// boxes answered by the test.
class SumletPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        setMessageResponder([this](const MessageRequest &request) {
            messages.push_back(request);
            timerDuringMessage = extras->autoHideTimerEnabled();
            return MessageAnswer::Ok;
        });
    }

    void start()
    {
        tool = std::make_unique<SumletTool>();
        extras = std::make_unique<Extras>(*tool);
        extras->load();
        extras->setPanel(tool->createPanel(*extras));
        panel = tool->panel();
    }

    void TearDown() override
    {
        setMessageResponder(nullptr);
        if (panel)
            panel->hide();
        delete panel;
    }

    void showPanel()
    {
        extras->ShowQueryForm();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
    }

    void type(const QString &text, bool enter = true)
    {
        panel->cmbInput->lineEdit()->selectAll();
        QTest::keyClicks(panel->cmbInput->lineEdit(), text);
        if (enter)
            QTest::keyClick(panel->cmbInput->lineEdit(), Qt::Key_Return);
    }

    QStringList listItems() const
    {
        QStringList items;
        for (int i = 0; i < panel->cmbInput->count(); ++i)
            items << panel->cmbInput->itemText(i);
        return items;
    }

    QString stored(const QString &section, const QString &key) const
    {
        return extras->settings().ReadStringSetting(section, key, "<missing>", 500, false);
    }

    // The one warning the web command gives when the page could not be opened.
    void expectBrowserWarning() const
    {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, "Sorry, your web browser could not be loaded.");
        EXPECT_EQ(messages[0].caption, "Visit Sumlet web site");
        EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    }

    QTemporaryDir dir;
    std::unique_ptr<SumletTool> tool;
    std::unique_ptr<Extras> extras;
    CalculatorPanel *panel = nullptr;
    std::vector<MessageRequest> messages;
    bool timerDuringMessage = true;
};

TEST_F(SumletPanelTest, EnterShowsTheAnswerSelectedAndStoresTheList)
{
    start();
    showPanel();
    type("2+3");
    EXPECT_EQ(panel->inputText(), "5");
    EXPECT_EQ(panel->cmbInput->lineEdit()->selectedText(), "5");
    EXPECT_EQ(listItems(), QStringList({"5", "2+3"}));
    EXPECT_EQ(stored("Sum List", "Item 1"), "2+3");
    EXPECT_EQ(stored("Sum List", "Item 2"), "5");

    type("5");
    EXPECT_EQ(listItems(), QStringList({"5", "2+3"}));

    type("  2 + 3  ");
    EXPECT_EQ(listItems(), QStringList({"5", "2 + 3", "5", "2+3"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(SumletPanelTest, EnterWorksOutExactlyWhatWasTyped)
{
    // The start of an entry already in the list, typed key by key.
    const struct {
        const char *earlier;
        const char *typed;
        QStringList listTop; // the answer, then the sum as typed unless it equals the answer
    } cases[] = {
        {"2+30", "2+3", {"5", "2+3"}},
        {"12*12", "12", {"12", "144"}},
        {"SIN 30", "sin 3", {"0.14112000806", "sin 3"}},
    };
    start();
    showPanel();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.earlier);
        type(c.typed);
        EXPECT_EQ(panel->inputText(), c.listTop[0]);
        EXPECT_EQ(listItems().mid(0, 2).join(" | "), c.listTop.join(" | "));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SumletPanelTest, FailureKeepsTheSumAndWarnsWithTheTimerOff)
{
    start();
    showPanel();
    type("abc");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Syntax Error");
    EXPECT_EQ(messages[0].caption, "Sumlet");
    EXPECT_EQ(messages[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(timerDuringMessage);
    EXPECT_TRUE(extras->autoHideTimerEnabled());
    EXPECT_EQ(panel->inputText(), "abc");
    EXPECT_EQ(panel->cmbInput->lineEdit()->selectedText(), "abc");
    EXPECT_TRUE(listItems().isEmpty());
    EXPECT_EQ(stored("Sum List", "Item 1"), "<missing>");

    type("??");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, "");
}

TEST_F(SumletPanelTest, WarningOpensOverThePanelWithRoomForItsCaption)
{
    start();
    QCursor::setPos(60, 60); // the panel opens at the pointer, far from the screen's centre
    showPanel();
    setMessageResponder(nullptr); // the real box
    QRect box;
    QString caption;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *shown = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); shown && shown->isVisible()) {
            box = shown->geometry();
            caption = shown->windowTitle();
            shown->accept();
        }
    });
    poll.start(20);
    type("??"); // the message is empty: the box is as narrow as it gets
    poll.stop();
    ASSERT_TRUE(box.isValid());
    EXPECT_EQ(caption, "Sumlet");
    EXPECT_TRUE(box.contains(panel->geometry().center())) << "box at " << box.x() << "," << box.y();
    // The title bar holds an icon, the caption and three buttons (openbox draws them
    // about a line high each, with gaps).
    const QFontMetrics title(QApplication::font("QMdiSubWindowTitleBar"));
    EXPECT_GE(box.width(), title.horizontalAdvance(caption) + 6 * title.height());
}

TEST_F(SumletPanelTest, BlankEnterDoesNothingAndEscapeHides)
{
    start();
    showPanel();
    type("");
    type("   ");
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(listItems().isEmpty());
    QTest::keyClick(panel->cmbInput->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(SumletPanelTest, UpAndDownStepThroughTheList)
{
    start();
    showPanel();
    type("1+1");
    type("3*3");
    ASSERT_EQ(listItems(), QStringList({"9", "3*3", "2", "1+1"}));
    // No entry is chosen after a sum: Down takes the top one, then each key moves one entry.
    const struct {
        Qt::Key key;
        const char *text;
    } steps[] = {{Qt::Key_Down, "9"}, {Qt::Key_Down, "3*3"}, {Qt::Key_Down, "2"}, {Qt::Key_Up, "3*3"}};
    for (const auto &step : steps) {
        QTest::keyClick(panel->cmbInput->lineEdit(), step.key);
        EXPECT_EQ(panel->inputText(), step.text);
    }
}

TEST_F(SumletPanelTest, StoredListLoadsAtStart)
{
    const SettingsStore settings("Sumlet");
    settings.WriteSetting("Sum List", "Item 1", "A");
    settings.WriteSetting("Sum List", "Item 2", "a");
    settings.WriteSetting("Sum List", "Item 3", "B");
    settings.WriteSetting("Sum List", "Item 4", QString(501, QLatin1Char('x')));
    start();
    EXPECT_EQ(listItems(), QStringList({"B", "A"}));
    EXPECT_EQ(panel->inputText(), "");
}

TEST_F(SumletPanelTest, PanelMenuEnablementAndAngleMode)
{
    start();
    MainMenu &menu = extras->menu();
    extras->SetMenuMode(true);
    EXPECT_EQ(menu.visibleCaptions(),
              QStringList({"Enter a sum", "-", "Help", "Visit " + menu.mnuWeb->text().mid(6), "About Sumlet...", "-",
                           "Hot key...", "Hide automatically", "-", "Exit"}));
    EXPECT_EQ(menu.defaultAction(), menu.mnuOpen);

    extras->SetMenuMode(false);
    EXPECT_EQ(menu.visibleCaptions(),
              QStringList({"Copy", "Clear list of sums", "-", "Angle functions", "Decimal comma", "Answers in", "-", "Help",
                           menu.mnuWeb->text(),
                           "About Sumlet...", "-", "Hot key...", "Hide automatically", "-", "Close"}));
    EXPECT_EQ(menu.defaultAction(), nullptr);
    EXPECT_FALSE(tool->mnuCopy->isEnabled());
    EXPECT_FALSE(tool->mnuClearList->isEnabled());
    EXPECT_TRUE(tool->mnuAngleType[0]->isChecked());
    EXPECT_FALSE(tool->mnuAngleType[1]->isChecked());

    showPanel();
    type("SIN 30");
    EXPECT_EQ(panel->inputText(), "-0.988031624093");
    tool->mnuAngleType[1]->trigger();
    EXPECT_EQ(stored("General", "Angles In Degrees"), "True");
    type("SIN 30");
    EXPECT_EQ(panel->inputText(), "0.5");

    extras->SetMenuMode(false);
    EXPECT_TRUE(tool->mnuCopy->isEnabled());
    EXPECT_TRUE(tool->mnuClearList->isEnabled());
    EXPECT_FALSE(tool->mnuAngleType[0]->isChecked());
    EXPECT_TRUE(tool->mnuAngleType[1]->isChecked());

    tool->mnuClearList->trigger();
    EXPECT_TRUE(listItems().isEmpty());
    EXPECT_EQ(panel->inputText(), "");
    EXPECT_EQ(stored("Sum List", "Item 1"), "<missing>");
    extras->SetMenuMode(false);
    EXPECT_FALSE(tool->mnuClearList->isEnabled());
}

TEST_F(SumletPanelTest, DecimalCommaAndAnswerBaseAreStoredAndShownChecked)
{
    start();
    extras->SetMenuMode(false);
    EXPECT_FALSE(tool->mnuDecimalComma->isChecked());
    EXPECT_TRUE(tool->mnuAnswerBase[0]->isChecked());
    showPanel();
    tool->mnuDecimalComma->trigger();
    EXPECT_EQ(stored("General", "Decimal Comma"), "True");
    tool->mnuAnswerBase[1]->trigger();
    EXPECT_EQ(stored("General", "Answer Base"), "Hexadecimal");
    type("255");
    EXPECT_EQ(panel->inputText(), "&HFF");
    type("10/4");
    EXPECT_EQ(panel->inputText(), "2,5");
    // ANS is the newest answer of the list, here the one just shown.
    type("ANS*2");
    EXPECT_EQ(panel->inputText(), "&H5");
    extras->SetMenuMode(false);
    EXPECT_TRUE(tool->mnuDecimalComma->isChecked());
    EXPECT_FALSE(tool->mnuAnswerBase[0]->isChecked());
    EXPECT_TRUE(tool->mnuAnswerBase[1]->isChecked());
    tool->mnuDecimalComma->trigger();
    EXPECT_EQ(stored("General", "Decimal Comma"), "False");
}

TEST_F(SumletPanelTest, OptionsSurviveARestart)
{
    extras.reset();
    const SettingsStore settings("Sumlet");
    settings.WriteSetting("General", "Decimal Comma", "True");
    settings.WriteSetting("General", "Answer Base", "Binary");
    start();
    EXPECT_TRUE(tool->context().decimalComma);
    EXPECT_EQ(tool->context().answerBase, 2);
    extras->SetMenuMode(false);
    EXPECT_TRUE(tool->mnuDecimalComma->isChecked());
    EXPECT_TRUE(tool->mnuAnswerBase[3]->isChecked());
}

TEST_F(SumletPanelTest, DegreesSurviveARestart)
{
    extras.reset();
    const SettingsStore settings("Sumlet");
    settings.WriteSetting("General", "Angles In Degrees", "True");
    start();
    EXPECT_TRUE(tool->context().AnglesInDegrees);
}

TEST_F(SumletPanelTest, CopyPutsTheInputOnTheClipboard)
{
    start();
    showPanel();
    type("6*7");
    tool->mnuCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "42");
}

TEST_F(SumletPanelTest, DragByTheTitleFollowsThePointer)
{
    start();
    showPanel();
    const QPoint start = panel->pos();
    const QRectF label = panel->twipsRect(panel->lblTitle);
    const QPointF press(label.left() + 300, label.top() + 30);
    panel->panelMouseDown(Qt::LeftButton, Qt::NoModifier, press);
    EXPECT_TRUE(panel->Dragging);
    EXPECT_FLOAT_EQ(panel->GrabX, static_cast<float>(label.left() + 300));
    EXPECT_EQ(panel->cursor().shape(), Qt::SizeAllCursor);

    const QPoint grabbed = panel->mapToGlobal(QPoint(qRound(press.x() / 15), qRound(press.y() / 15)));
    QCursor::setPos(grabbed + QPoint(10, 10));
    QTest::qWait(50);
    panel->panelMouseMove(press);
    EXPECT_EQ(panel->pos(), start + QPoint(10, 10));
    panel->panelMouseUp();
    EXPECT_FALSE(panel->Dragging);
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);

    // Presses with Shift, Ctrl or Alt neither drag nor open the menu.
    for (Qt::KeyboardModifier held : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) {
        SCOPED_TRACE(held);
        panel->panelMouseDown(Qt::LeftButton, held, press);
        EXPECT_FALSE(panel->Dragging);
        panel->panelMouseUp();
        panel->panelMouseDown(Qt::RightButton, held, press);
        EXPECT_FALSE(extras->menu().isVisible());
        extras->menu().hide();
    }
}

TEST_F(SumletPanelTest, RightPressOnTheDropDownArrowOpensNoPanelMenuAndTheSumBoxIsRinged)
{
    start();
    showPanel();
    EXPECT_EQ(panel->focusRing()->target(), panel->cmbInput);
    const QPoint arrow(panel->cmbInput->width() - 6, panel->cmbInput->height() / 2);
    QTest::mousePress(panel->cmbInput, Qt::RightButton, Qt::NoModifier, arrow);
    EXPECT_FALSE(extras->menu().isVisible());
    QTest::mouseRelease(panel->cmbInput, Qt::RightButton, Qt::NoModifier, arrow);
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // On the instructions it is the panel's menu.
    QTest::mousePress(panel->lblInstructions, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(extras->menu().isVisible());
    extras->menu().hide();
}

TEST_F(SumletPanelTest, SideEdgesResizeTheWidth)
{
    start();
    showPanel();
    const double right = panel->leftTwips() + panel->widthTwips();

    // Hovering near a side edge shows the horizontal sizing arrow.
    panel->panelMouseMove(QPointF(50, 500));
    EXPECT_EQ(panel->cursor().shape(), Qt::SizeHorCursor);
    panel->panelMouseMove(QPointF(1500, 500));
    EXPECT_EQ(panel->cursor().shape(), Qt::ArrowCursor);

    // The left edge dragged inwards stops at 3000 twips; the right edge stays.
    panel->panelMouseDown(Qt::LeftButton, Qt::NoModifier, QPointF(30, 500));
    EXPECT_EQ(panel->ResizeEdge, 1);
    QCursor::setPos(panel->x() + 150, panel->y() + 30);
    QTest::qWait(50);
    panel->panelMouseMove(QPointF(30, 500));
    panel->panelMouseUp();
    EXPECT_EQ(panel->ResizeEdge, 0);
    EXPECT_DOUBLE_EQ(panel->widthTwips(), 3000);
    EXPECT_DOUBLE_EQ(panel->leftTwips() + panel->widthTwips(), right);

    // The right edge dragged outwards widens the panel; the box and the icon follow.
    panel->panelMouseDown(Qt::LeftButton, Qt::NoModifier, QPointF(panel->widthTwips() - 20, 500));
    EXPECT_EQ(panel->ResizeEdge, 2);
    QCursor::setPos(panel->x() + 300, panel->y() + 30);
    QTest::qWait(50);
    panel->panelMouseMove(QPointF(0, 0));
    panel->panelMouseUp();
    EXPECT_DOUBLE_EQ(panel->widthTwips(), 4500);
    EXPECT_DOUBLE_EQ(panel->twipsRect(panel->cmbInput).width(), 4500 - 240);
    const QRectF icon = panel->twipsRect(panel->imgIcon);
    EXPECT_DOUBLE_EQ(4500 - icon.right(), 120);
}

TEST_F(SumletPanelTest, AutoHideKeepsTheActivePanelAndHidesWhenAnotherWindowIsActive)
{
    start();
    showPanel();
    EXPECT_TRUE(extras->autoHideClockRunning());
    extras->autoHideTick();
    EXPECT_TRUE(panel->isVisible());

    // Another window that is not one of the tool's own takes the focus.
    QWidget other;
    other.setWindowTitle("Another program");
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, windowWaitMs));
    extras->autoHideTick();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(extras->autoHideClockRunning()) << "no ticks while the panel is hidden";

    // Switched off, the check leaves the panel alone.
    extras->menu().mnuAutoHide->trigger();
    EXPECT_EQ(stored("General", "Auto Hide"), "False");
    showPanel();
    EXPECT_FALSE(extras->autoHideClockRunning());
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other, windowWaitMs));
    extras->autoHideTick();
    EXPECT_TRUE(panel->isVisible());
    extras->menu().mnuAutoHide->trigger();
    EXPECT_EQ(stored("General", "Auto Hide"), "True");
}

TEST_F(SumletPanelTest, AnAwaitedActivationCountsForAWhileBeforeItArrives)
{
    // A busy window manager that has not got to the request yet: the window stays, the
    // check would otherwise hide a panel just opened or just back from its dialog.
    start();
    QWidget waiting;
    ToolWindows::add(&waiting);
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    ToolWindows::instance().requestActivation(&waiting); // hidden: no activation comes
    EXPECT_TRUE(ToolWindows::instance().lastActivatedIsActive());
    // A request the window manager never answers does not keep it for ever.
    QTest::qWait(ToolWindows::activationWaitMs + 100);
    EXPECT_FALSE(ToolWindows::instance().lastActivatedIsActive());

    // The same when the active tool window closes and the activation is to go back.
    QWidget dialog;
    ToolWindows::add(&dialog);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog, windowWaitMs));
    dialog.hide();
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == nullptr; }));
    EXPECT_TRUE(ToolWindows::instance().lastActivatedIsActive());
    QTest::qWait(ToolWindows::activationWaitMs + 100);
    EXPECT_FALSE(ToolWindows::instance().lastActivatedIsActive());
}

TEST_F(SumletPanelTest, AboutBoxFromThePanelKeepsIt)
{
    start();
    showPanel();
    AboutBox::open(*extras);
    ASSERT_TRUE(QTest::qWaitForWindowActive(AboutBox::current(), windowWaitMs));
    extras->autoHideTick();
    EXPECT_TRUE(panel->isVisible());
    AboutBox::open(*extras); // a second command brings the same box forward
    EXPECT_EQ(QApplication::topLevelWidgets().count(AboutBox::current()), 1);
    AboutBox::current()->close();
}

TEST_F(SumletPanelTest, WebCommandWithoutABrowserSaysSo)
{
    start();
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", "/nonexistent"); // no browser launcher can be found
    extras->OpenWebSite();
    qputenv("PATH", path);
    expectBrowserWarning();
}

// A launcher that is there but fails, as xdg-open does on a machine with no browser set
// up, is reported too; one that succeeds is not.
TEST_F(SumletPanelTest, WebCommandReportsALauncherThatFails)
{
    start();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const auto launcher = [&](const QByteArray &script) {
        QFile file(bin.filePath("xdg-open"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\n" + script);
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + path);
    const auto launchersDone = [&] { return extras->findChildren<QProcess *>().isEmpty(); };

    launcher("echo \"$1\" > \"$(dirname \"$0\")/opened\"\nexit 0\n");
    extras->OpenWebSite();
    QTRY_VERIFY(launchersDone());
    EXPECT_TRUE(QFile::exists(bin.filePath("opened")));
    EXPECT_TRUE(messages.empty());

    launcher("exit 3\n");
    extras->OpenWebSite();
    QTRY_VERIFY(launchersDone());
    qputenv("PATH", path);
    expectBrowserWarning();
}

TEST_F(SumletPanelTest, ShowingAVisiblePanelChangesNothing)
{
    start();
    showPanel();
    panel->move(panel->pos() + QPoint(40, 40));
    const QPoint moved = panel->pos();
    QCursor::setPos(5, 5);
    extras->ShowQueryForm();
    EXPECT_EQ(panel->pos(), moved);
}

TEST_F(SumletPanelTest, ExitAsksAndNoKeepsEverything)
{
    start();
    bool ended = false;
    extras->endProgram = [&] { ended = true; };
    setMessageResponder([this](const MessageRequest &request) {
        messages.push_back(request);
        return MessageAnswer::No;
    });
    extras->Exit();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Are you sure that you want to exit Sumlet?");
    EXPECT_EQ(messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages[0].buttons, MessageButtons::YesNo);
    EXPECT_FALSE(ended);

    setMessageResponder([](const MessageRequest &) { return MessageAnswer::Yes; });
    extras->Exit();
    EXPECT_TRUE(ended);
}

} // namespace

TEST_F(SumletPanelTest, F10OpensThePanelMenuFromTheKeyboard)
{
    start();
    showPanel();
    QTest::keyClick(panel->cmbInput->lineEdit(), Qt::Key_F10);
    ASSERT_TRUE(extras->menu().isVisible());
    EXPECT_TRUE(extras->menu().mnuClose->isVisible()) << "the menu in panel mode";
    // Opened beside the sum box that has the focus, not at the pointer.
    const QPoint below = panel->cmbInput->mapToGlobal(QPoint(0, panel->cmbInput->height()));
    EXPECT_LT((extras->menu().pos() - below).manhattanLength(), 4);
    // The menu takes the arrow keys and Escape.
    QTest::keyClick(&extras->menu(), Qt::Key_Escape);
    EXPECT_FALSE(extras->menu().isVisible());
    // With the panel by the bottom of the screen, as by a tray at the bottom, the menu
    // opens above the sum box, not over it.
    const QRect screen = panel->screen()->geometry();
    panel->move(panel->x(), screen.bottom() - panel->height() - 2);
    QTest::qWait(100);
    QTest::keyClick(panel->cmbInput->lineEdit(), Qt::Key_F10);
    ASSERT_TRUE(extras->menu().isVisible());
    const QRect sumBox(panel->cmbInput->mapToGlobal(QPoint(0, 0)), panel->cmbInput->size());
    EXPECT_FALSE(extras->menu().geometry().intersects(sumBox));
    EXPECT_EQ(extras->menu().geometry().bottom(), sumBox.top() - 1);
    extras->menu().hide();

    // Ctrl+Shift+F10 opens the icon's menu instead, with Exit.
    QTest::keyClick(panel->cmbInput->lineEdit(), Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(extras->menu().isVisible());
    EXPECT_TRUE(extras->menu().mnuExit->isVisible());
    EXPECT_FALSE(extras->menu().mnuClose->isVisible());
    extras->menu().hide();

    // Shift+F10 and the Menu key give the sum box its own editing menu, not the tool's.
    for (const Qt::Key key : {Qt::Key_F10, Qt::Key_Menu}) {
        QTest::keyClick(panel->cmbInput->lineEdit(), key, key == Qt::Key_F10 ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << key;
        EXPECT_NE(popup, &extras->menu());
        popup->close();
    }
}

TEST_F(SumletPanelTest, ScreenReadersHearAWindowAPromptAndWholeAnswers)
{
    start();
    showPanel();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(panel);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_EQ(window->text(QAccessible::Name), "Sumlet");
    // The focus ring only draws: nothing of it reaches a screen reader.
    for (int i = 0; i < window->childCount(); ++i)
        EXPECT_NE(window->child(i)->object(), panel->focusRing());

    // The sum box is labelled by its prompt whatever is typed into it; its text field,
    // where the focus is, is said with it and has no name of its own to say again.
    type("2+30", false);
    const auto labels = QAccessible::queryAccessibleInterface(panel->cmbInput)->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->text(QAccessible::Name), "Type a sum and press Enter:");
    QAccessibleInterface *sumBox = QAccessible::queryAccessibleInterface(panel->cmbInput->lineEdit());
    EXPECT_EQ(sumBox->text(QAccessible::Name), "");
    EXPECT_EQ(sumBox->text(QAccessible::Value), "2+30");
    EXPECT_FALSE(QAccessible::queryAccessibleInterface(panel->cmbInput->view())->text(QAccessible::Name).isEmpty());

    // The list is as wide as its longest entry, up to the screen's width.
    type("1/3+123456789*987654321");
    const QFontMetrics text(panel->cmbInput->view()->font());
    EXPECT_GT(panel->cmbInput->view()->minimumWidth(), text.horizontalAdvance(panel->cmbInput->itemText(0)));
    // The longest sum there is: 500 characters.
    QStringList ones(250, QStringLiteral("1"));
    type(ones.join(QLatin1Char('+')) + QLatin1Char('0'));
    ASSERT_TRUE(messages.empty());
    EXPECT_LE(panel->cmbInput->view()->minimumWidth(), panel->screen()->availableGeometry().width());
    EXPECT_GT(panel->cmbInput->view()->minimumWidth(), panel->screen()->availableGeometry().width() / 2);
}
