#include "Announcer.h"
#include "RecordedAccess.h"
#include "CharGrid.h"
#include "CharView.h"
#include "CharNames.h"
#include "CharmapCore.h"
#include "Extras.h"
#include "FocusRing.h"
#include "FontDlg.h"
#include "GlyphletPanel.h"
#include "GlyphletTool.h"
#include "MainMenu.h"
#include "CopyAs.h"
#include "WindowWaits.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QSet>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QFontInfo>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// Readable failures for texts.
void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Waits for the window system's events until the condition holds (up to five seconds).
// QTRY_* cannot be used: outside a QTest run its failures are not reported.
bool eventually(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

// A Glyphlet built as at start-up, with its settings in a fresh folder and its message
// boxes answered by the test.
class GlyphletPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        setMessageResponder([this](const MessageRequest &request) {
            messages.push_back(request);
            return MessageAnswer::Ok;
        });
    }

    void start()
    {
        extras.reset();
        tool = std::make_unique<GlyphletTool>();
        extras = std::make_unique<Extras>(*tool);
        extras->load();
        extras->setPanel(tool->createPanel(*extras));
        panel = tool->panel();
    }

    void startShown()
    {
        start();
        QCursor::setPos(200, 200);
        extras->ShowQueryForm();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel, windowWaitMs));
    }

    void TearDown() override
    {
        setMessageResponder(nullptr);
        extras->menu().hide();
        if (panel)
            panel->hide();
        delete panel;
        panel = nullptr;
    }

    void store(const QString &key, const QString &value)
    {
        extras->settings().WriteSetting("General", key, value);
    }

    // The centre of a code's cell in the grid box's own coordinates.
    QPoint cellCentre(int code) const
    {
        const auto cell = Charmap::cellRect(code, panel->CellSize, panel->vscMain->value(), panel->VisibleRows);
        EXPECT_TRUE(cell) << "code " << code << " is not on show";
        const int frame = panel->picChars->frameWidth();
        return cell->center() + QPoint(frame, frame);
    }

    void click(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(panel->picChars, Qt::LeftButton, modifiers, cellCentre(code));
    }

    bool highlighted(int code) const
    {
        const auto cell = Charmap::cellRect(code, panel->CellSize, panel->vscMain->value(), panel->VisibleRows);
        // Inside the cell cursor's frame, which covers the cell's outer two pixels.
        const QColor corner = panel->picChars->picture().toImage().pixelColor(cell->topLeft() + QPoint(3, 3));
        return corner == panel->picChars->palette().color(QPalette::Active, QPalette::Highlight);
    }

    // Drags an edge with the real pointer: press in the edge band, move, release.
    void dragEdge(bool top, int byPixels)
    {
        const double edgeY = top ? 15 : panel->heightTwips() - 15;
        panel->panelMouseDown(Qt::LeftButton, Qt::NoModifier, {600, edgeY});
        const QPoint start = panel->mapToGlobal(QPoint(40, top ? 0 : panel->height() - 1));
        QCursor::setPos(start + QPoint(0, byPixels));
        ASSERT_TRUE(eventually([&] { return QCursor::pos() == start + QPoint(0, byPixels); }));
        panel->panelMouseMove({600, edgeY + byPixels * 15.0});
        panel->panelMouseUp();
    }

    // Runs `inside` once the modal font dialog is up; it must close the dialog.
    void withFontDialog(const std::function<void(FontDlg *)> &inside)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<FontDlg *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "no font dialog";
                return;
            }
            ran = true;
            inside(dialog);
        });
        panel->cmdFont->click();
        EXPECT_TRUE(ran || !messages.empty());
    }

    QTemporaryDir dir;
    std::unique_ptr<GlyphletTool> tool;
    std::unique_ptr<Extras> extras;
    GlyphletPanel *panel = nullptr;
    std::vector<MessageRequest> messages;
};

TEST_F(GlyphletPanelTest, StartShowsTheHighHalfWithTheBarAtItsEnd)
{
    startShown();
    EXPECT_EQ(panel->VisibleRows, 8);
    EXPECT_EQ(panel->vscMain->value(), 6);
    EXPECT_EQ(panel->vscMain->maximum(), 6);
    EXPECT_TRUE(panel->vscMain->isEnabled());
    EXPECT_EQ(panel->CodeAtPoint(0, 0), 128);
    EXPECT_EQ(panel->picChars->innerSize(), QSize(16 * panel->CellSize + 14, 8 * panel->CellSize));
    EXPECT_EQ(panel->widthTwips(), 4815);
    EXPECT_EQ(panel->lblInfo->text(), "A - character 065 (41h)");
    EXPECT_EQ(QApplication::focusWidget(), panel->picChars);

    // Tab walks the button, the grid, the bar and the text box.
    panel->cmdFont->setFocus();
    const QWidget *order[] = {panel->picChars, panel->vscMain, panel->txtSel};
    for (const QWidget *next : order) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }

    panel->vscMain->setValue(0);
    EXPECT_EQ(panel->CodeAtPoint(0, 0), 32);
    EXPECT_EQ(panel->CodeAtPoint(15 * panel->CellSize + 1, 8 * panel->CellSize - 1), 159);
}

TEST_F(GlyphletPanelTest, HoverNamesTheCellAndShowsItEnlargedWithoutTakingTheActivation)
{
    startShown();
    panel->vscMain->setValue(0);
    QTest::mouseMove(panel->picChars, cellCentre('A'));
    ASSERT_TRUE(eventually([&] { return panel->charView->isVisible(); }));
    EXPECT_EQ(panel->lblInfo->text(), "A - character 065 (41h)");
    EXPECT_EQ(panel->charView->shownCharacter(), QChar('A'));
    EXPECT_EQ(panel->charView->size(), QSize(57, 57));
    // Beside the panel on its left, 60 twips (4 pixels) away, tops level.
    EXPECT_EQ(panel->charView->x(), panel->x() - 57 - 4);
    EXPECT_EQ(panel->charView->y(), panel->y());
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeWindow(), panel);

    // Within the same cell nothing is redrawn; the next cell redraws in place.
    const qint64 drawn = panel->charView->picture().cacheKey();
    const QPoint viewAt = panel->charView->pos();
    QTest::mouseMove(panel->picChars, cellCentre('A') + QPoint(3, 2));
    QTest::qWait(100);
    EXPECT_EQ(panel->charView->picture().cacheKey(), drawn);
    QTest::mouseMove(panel->picChars, cellCentre('&'));
    ASSERT_TRUE(eventually([&] { return panel->lblInfo->text() == QString("& - character 038 (26h)"); }));
    EXPECT_EQ(panel->charView->shownCharacter(), QChar('&'));
    EXPECT_NE(panel->charView->picture().cacheKey(), drawn);
    EXPECT_EQ(panel->charView->pos(), viewAt);

    // Over the rest of the panel the text goes and so does the view.
    QTest::mouseMove(panel, panel->lblTitle->geometry().center());
    ASSERT_TRUE(eventually([&] { return !panel->charView->isVisible(); }));
    EXPECT_EQ(panel->lblInfo->text(), "");

    // Escape on the grid hides the panel alone; the view stays up.
    QTest::mouseMove(panel->picChars, cellCentre('Z'));
    ASSERT_TRUE(eventually([&] { return panel->charView->isVisible(); }));
    panel->picChars->setFocus();
    QTest::keyClick(panel->picChars, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(panel->charView->isVisible());
    extras->Close();
    EXPECT_FALSE(panel->charView->isVisible());
}

TEST_F(GlyphletPanelTest, ClicksAndTypingSetTheSelectionAndItsHighlights)
{
    startShown();
    panel->vscMain->setValue(0);
    click('A');
    EXPECT_EQ(panel->selection(), "A");
    EXPECT_TRUE(highlighted('A'));
    EXPECT_FALSE(highlighted('B'));

    click('E', Qt::ShiftModifier);
    EXPECT_EQ(panel->selection(), "ABCDE");
    click('C', Qt::ControlModifier);
    EXPECT_EQ(panel->selection(), "ABDE");
    EXPECT_FALSE(highlighted('C'));
    EXPECT_TRUE(highlighted('E'));
    click('!', Qt::AltModifier); // Alt alone is a plain click
    EXPECT_EQ(panel->selection(), "!");

    // A Ctrl double click copies what its first press left.
    // Sent through the window, as the window system's clicks come, so that the second
    // press becomes the double click alone.
    QTest::mouseDClick(panel->windowHandle(), Qt::LeftButton, Qt::ControlModifier,
                       panel->picChars->mapTo(panel, cellCentre('Q')));
    EXPECT_EQ(panel->selection(), "!Q");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "!Q");

    // Whatever the text box holds is the selection.
    panel->txtSel->clear();
    panel->txtSel->setFocus();
    QTest::keyClicks(panel->txtSel, "Q&");
    EXPECT_TRUE(highlighted('Q'));
    EXPECT_TRUE(highlighted('&'));
    QTest::keyClick(panel->txtSel, Qt::Key_Backspace);
    QTest::keyClick(panel->txtSel, Qt::Key_Backspace);
    EXPECT_FALSE(highlighted('Q'));
    // Escape typed into the text box stays there.
    QTest::keyClick(panel->txtSel, Qt::Key_Escape);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(GlyphletPanelTest, MenuItemsFollowTheModeAndTheSelection)
{
    startShown();
    MainMenu &menu = extras->menu();
    extras->SetMenuMode(true);
    EXPECT_FALSE(tool->mnuCopy->isVisible());
    EXPECT_FALSE(tool->mnuFont->isVisible());

    // A right press on the grid opens it in panel mode, Shift or not.
    QTest::mousePress(panel->picChars, Qt::RightButton, Qt::ShiftModifier, cellCentre(200));
    ASSERT_TRUE(eventually([&] { return menu.isVisible(); }));
    QTest::mouseRelease(panel->picChars, Qt::RightButton, Qt::ShiftModifier, cellCentre(200));
    menu.hide();
    EXPECT_EQ(menu.visibleCaptions().mid(0, 6), (QStringList{"Copy selected characters", "Copy as", "Recent",
                                                             "Select font...", "Show character names", "-"}));
    EXPECT_EQ(menu.visibleCaptions().last(), "Close");
    EXPECT_FALSE(tool->mnuCopy->isEnabled());
    EXPECT_EQ(panel->selection(), "");

    click(200);
    extras->SetMenuMode(false);
    EXPECT_TRUE(tool->mnuCopy->isEnabled());
    tool->mnuCopy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString(Charmap::charForCode(200)));
}

TEST_F(GlyphletPanelTest, CopyAsRemembersItsFormAndRecentPicksOutliveARestart)
{
    startShown();
    click(233);                          // é
    click(128, Qt::ControlModifier);     // €
    extras->SetMenuMode(false);
    EXPECT_TRUE(tool->mnuCopyAsRoot->isEnabled());
    EXPECT_TRUE(tool->mnuCopyAs[0]->isChecked());
    tool->mnuCopyAs[2]->trigger();       // HTML
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "&eacute;&euro;");
    EXPECT_EQ(extras->settings().ReadStringSetting("General", "Copy As", "", 20, true), "HTML");
    // Ctrl+Shift+C on the grid copies in the form chosen last; Ctrl+C as characters.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(panel->picChars, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "&eacute;&euro;");
    QTest::keyClick(panel->picChars, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("é€"));
    // A Ctrl click that takes a character out picks nothing.
    click(233, Qt::ControlModifier);
    EXPECT_EQ(panel->recentPicks(), QStringLiteral("€é"));

    panel->hide();
    delete panel;
    panel = nullptr;
    startShown();
    EXPECT_EQ(panel->recentPicks(), QStringLiteral("€é"));
    EXPECT_EQ(panel->copyForm(), Charmap::CopyForm::Html);
    extras->SetMenuMode(false);
    const QList<QAction *> recent = tool->mnuRecentMenu->actions();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0]->text(), Charmap::infoText(128));
    recent[1]->trigger();                // é, as a Ctrl click on its cell adds it
    recent[0]->trigger();
    EXPECT_EQ(panel->selection(), QStringLiteral("é€"));
    EXPECT_EQ(panel->recentPicks(), QStringLiteral("€é"));
}

TEST_F(GlyphletPanelTest, FindByNameOrCodeFromTheKeyboard)
{
    startShown();
    panel->picChars->setFocus();
    // A letter typed on the grid opens the find box with it; each keystroke finds anew.
    QTest::keyClicks(panel->picChars, "e");
    ASSERT_TRUE(panel->txtFind->isVisible());
    EXPECT_TRUE(panel->txtFind->hasFocus());
    QTest::keyClicks(panel->txtFind, "uro");
    EXPECT_EQ(panel->picChars->cursorCode(), 128);
    EXPECT_EQ(panel->announcer->lastMessage(), QStringLiteral("\u20ac - character 128 (80h), EURO SIGN"));
    // Escape closes the box, not the panel; Space on the grid then picks.
    QTest::keyClick(panel->txtFind, Qt::Key_Escape);
    EXPECT_FALSE(panel->txtFind->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->picChars->hasFocus());
    QTest::keyClick(panel->picChars, Qt::Key_Space);
    EXPECT_EQ(panel->selection(), QStringLiteral("\u20ac"));

    // Ctrl+F opens it anywhere in the panel; Enter and F3 go on, Shift+F3 back.
    QTest::keyClick(panel->txtSel, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(panel->txtFind->hasFocus());
    panel->txtFind->clear();
    QTest::keyClicks(panel->txtFind, "e acute");
    EXPECT_EQ(panel->picChars->cursorCode(), 201);
    QTest::keyClick(panel->txtFind, Qt::Key_Return);
    EXPECT_EQ(panel->picChars->cursorCode(), 233);
    QTest::keyClick(panel->txtFind, Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(panel->picChars->cursorCode(), 201);
    QTest::keyClick(panel->txtFind, Qt::Key_F3);
    EXPECT_EQ(panel->picChars->cursorCode(), 233);
    // The row of the match is scrolled on show.
    EXPECT_TRUE(Charmap::cellRect(233, panel->CellSize, panel->vscMain->value(), panel->VisibleRows));

    // Codes as people write them; nothing found says so and leaves the cursor.
    for (const char *code : {"U+00A7", "0xa7", "#167", "&sect;"}) {
        panel->txtFind->clear();
        QTest::keyClicks(panel->txtFind, code);
        EXPECT_EQ(panel->picChars->cursorCode(), 167) << code;
    }
    panel->txtFind->clear();
    QTest::keyClicks(panel->txtFind, "no such thin");
    const int before = panel->picChars->cursorCode();
    QTest::keyClicks(panel->txtFind, "g");
    EXPECT_EQ(panel->picChars->cursorCode(), before);
    EXPECT_EQ(panel->announcer->lastMessage(), "No character matches");
    EXPECT_EQ(panel->txtFind->toolTip(), "No character matches");

    // Hiding the panel closes the box.
    extras->Close();
    EXPECT_FALSE(panel->txtFind->isVisible());
}

TEST_F(GlyphletPanelTest, ALineOfNamesGrowsThePanelAndLeavesItAsItWasWhenTurnedOff)
{
    startShown();
    // The same hover, then off the grid, before each picture: the info text is empty.
    const auto hoverAndLeave = [&] {
        QTest::mouseMove(panel->picChars, cellCentre(128));
        QTest::mouseMove(panel, QPoint(5, panel->height() / 2));
        return eventually([&] { return panel->lblInfo->text().isEmpty(); });
    };
    ASSERT_TRUE(hoverAndLeave());
    const QRect panelBefore = panel->geometry();
    const QRect gridBefore = panel->picChars->geometry();
    const QRect selBefore = panel->txtSel->geometry();
    const QImage pixelsBefore = panel->grab().toImage();
    EXPECT_TRUE(!panel->lblName || !panel->lblName->isVisible());
    EXPECT_EQ(panel->txtFind, nullptr); // made when first wanted, not at start

    tool->mnuShowNames->trigger();
    EXPECT_EQ(extras->settings().ReadStringSetting("General", "Show Character Names", "", 10, true), "True");
    ASSERT_TRUE(panel->lblName->isVisible());
    const int line = panel->lblName->height();
    EXPECT_GT(line, 0);
    EXPECT_EQ(panel->height(), panelBefore.height() + line);
    EXPECT_EQ(panel->picChars->geometry(), gridBefore.translated(0, line));
    EXPECT_EQ(panel->txtSel->geometry(), selBefore.translated(0, line));
    EXPECT_EQ(panel->width(), panelBefore.width());
    QTest::mouseMove(panel->picChars, cellCentre(128));
    ASSERT_TRUE(eventually([&] { return panel->lblName->text() == "EURO SIGN"; }));
    // The line lies between the info text and the grid, inside the panel's margins.
    EXPECT_GE(panel->lblName->y(), panel->lblInfo->geometry().bottom());
    EXPECT_LE(panel->lblName->geometry().bottom(), panel->picChars->y());

    tool->mnuShowNames->trigger();
    EXPECT_FALSE(panel->lblName->isVisible());
    EXPECT_EQ(panel->geometry().size(), panelBefore.size());
    EXPECT_EQ(panel->picChars->geometry(), gridBefore);
    ASSERT_TRUE(hoverAndLeave());
    const QImage pixelsAfter = panel->grab().toImage();
    EXPECT_TRUE(pixelsAfter == pixelsBefore) << "the panel is not as it was before the names were shown";

    // Read back at the next start: the panel opens with the line.
    store("Show Character Names", "True");
    panel->hide();
    delete panel;
    panel = nullptr;
    startShown();
    EXPECT_TRUE(panel->lblName->isVisible());
    EXPECT_EQ(panel->height(), panelBefore.height() + line);
}

TEST_F(GlyphletPanelTest, ASymbolFontsCharactersGetNoCodePageNames)
{
    startShown();
    panel->ApplyFont("D050000L");
    ASSERT_TRUE(QFontDatabase::writingSystems(QFontInfo(panel->picChars->font()).family()).contains(QFontDatabase::Symbol))
        << "the dingbats font is not installed";
    EXPECT_EQ(panel->nameOfCode(128), "");
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(panel->picChars);
    EXPECT_EQ(grid->tableInterface()->cellAt(6, 0)->text(QAccessible::Description), "");
    panel->openFind("euro");
    EXPECT_EQ(panel->txtFind->toolTip(), "No character matches");
    panel->closeFind();
    panel->ApplyFont("Liberation Sans");
    EXPECT_EQ(panel->nameOfCode(128), "EURO SIGN");
}

TEST_F(GlyphletPanelTest, ScrollRangeFollowsTheRows)
{
    const struct {
        int pixels; // bottom edge moved by
        int rows, maximum;
        bool enabled;
    } table[] = {{0, 8, 6, true}, {-400, 1, 13, true}, {400, 14, 0, false}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.rows);
        startShown();
        dragEdge(false, row.pixels);
        EXPECT_EQ(panel->VisibleRows, row.rows);
        EXPECT_EQ(panel->vscMain->maximum(), row.maximum);
        EXPECT_EQ(panel->vscMain->pageStep(), row.rows);
        EXPECT_EQ(panel->vscMain->isEnabled(), row.enabled);
        EXPECT_EQ(panel->vscMain->height(), row.rows * panel->CellSize);
        EXPECT_LE(panel->vscMain->value(), row.maximum);
        TearDown();
    }
    start();
}

TEST_F(GlyphletPanelTest, EdgesResizeInWholeRows)
{
    startShown();
    const int cell = panel->CellSize;
    const double fixed = panel->FixedHeight;
    const auto heightFor = [&](int rows) { return rows * cell * 15.0 + fixed; };
    EXPECT_EQ(panel->heightTwips(), heightFor(8));

    dragEdge(false, 3 * cell);
    EXPECT_EQ(panel->VisibleRows, 11);
    EXPECT_EQ(panel->heightTwips(), heightFor(11));
    const QPointF belowGrid = panel->twipsRect(panel->txtSel).center();
    EXPECT_GT(belowGrid.y(), panel->twipsRect(panel->picChars).bottom());

    // Just under half a row further stays; the same rows again give the same height.
    dragEdge(false, cell / 2 - 1);
    EXPECT_EQ(panel->VisibleRows, 11);
    EXPECT_EQ(panel->heightTwips(), heightFor(11));

    // The top edge moves the top and keeps the bottom in place.
    const int bottom = panel->geometry().bottom();
    dragEdge(true, 2 * cell);
    EXPECT_EQ(panel->VisibleRows, 9);
    EXPECT_EQ(panel->geometry().bottom(), bottom);
    EXPECT_EQ(panel->heightTwips(), heightFor(9));

    dragEdge(true, 30 * cell);
    EXPECT_EQ(panel->VisibleRows, 1);
    EXPECT_EQ(panel->geometry().bottom(), bottom);
    dragEdge(false, 30 * cell);
    EXPECT_EQ(panel->VisibleRows, 14);
    EXPECT_EQ(panel->CodeAtPoint(0, 0), 32);
}

TEST_F(GlyphletPanelTest, StoredFontIsAppliedAtStart)
{
    const struct {
        QString stored;
        QString family;
    } table[] = {{"DejaVu Sans Mono", "DejaVu Sans Mono"},
                 {QString(256, 'x'), QFontInfo(QFont("Arial")).family()}};
    for (const auto &row : table) {
        SCOPED_TRACE(row.stored.left(20).toStdString());
        start();
        store("Font", row.stored);
        TearDown();
        start();
        EXPECT_EQ(panel->fontName(), row.family);
        EXPECT_EQ(panel->picChars->font().pointSizeF(), 9);
        EXPECT_EQ(QFontInfo(panel->charView->font()).family(), row.family);
        EXPECT_EQ(panel->charView->font().pointSizeF(), 30);
        EXPECT_EQ(QFontInfo(panel->txtSel->font()).family(), row.family);
        EXPECT_EQ(panel->txtSel->font().pointSizeF(), 8);
        TearDown();
    }
    start();
}

TEST_F(GlyphletPanelTest, FontDialogPreselectsAppliesAndStores)
{
    startShown();
    panel->listFonts = [] { return QStringList{"Liberation Serif", "DejaVu Sans Mono", "DejaVu Sans"}; };
    panel->ApplyFont("liBERATION sERIF");
    panel->vscMain->setValue(0);
    QTest::mouseMove(panel->picChars, cellCentre('A'));
    ASSERT_TRUE(eventually([&] { return panel->charView->isVisible(); }));

    // Cancel changes nothing; the panel stays while the dialog is open.
    withFontDialog([&](FontDlg *dialog) {
        EXPECT_FALSE(panel->charView->isVisible());
        EXPECT_EQ(dialog->windowTitle(), "Select Font");
        QStringList entries;
        for (int i = 0; i < dialog->lstFonts->count(); ++i)
            entries << dialog->lstFonts->item(i)->text();
        EXPECT_EQ(entries, (QStringList{"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif"}));
        EXPECT_EQ(dialog->chosenFont(), "Liberation Serif");
        QTest::qWait(800); // longer than an auto-hide tick
        EXPECT_TRUE(panel->isVisible());
        dialog->lstFonts->setCurrentRow(1);
        QTest::keyClick(dialog->lstFonts, Qt::Key_Escape);
    });
    EXPECT_EQ(panel->fontName(), "Liberation Serif");
    EXPECT_FALSE(extras->settings().readRaw("General", "Font"));

    // OK (Enter) applies the chosen entry, stores it and redraws.
    const qint64 before = panel->picChars->picture().cacheKey();
    withFontDialog([&](FontDlg *dialog) {
        dialog->lstFonts->setCurrentRow(1);
        QTest::keyClick(dialog->lstFonts, Qt::Key_Return);
    });
    EXPECT_EQ(panel->fontName(), "DejaVu Sans Mono");
    EXPECT_EQ(extras->settings().readRaw("General", "Font"), "DejaVu Sans Mono");
    EXPECT_NE(panel->picChars->picture().cacheKey(), before);

    // A font the list does not have preselects the first entry.
    panel->listFonts = [] { return QStringList{"Zeta", "alpha", "Beta"}; };
    withFontDialog([&](FontDlg *dialog) {
        EXPECT_EQ(dialog->chosenFont(), "alpha");
        dialog->reject();
    });
    EXPECT_TRUE(messages.empty());
}

TEST_F(GlyphletPanelTest, FontListNamesEachFamilyOnceWithoutFoundryTags)
{
    startShown();
    const QStringList fonts = panel->listFonts();
    ASSERT_FALSE(fonts.isEmpty());
    EXPECT_EQ(QSet<QString>(fonts.begin(), fonts.end()).size(), fonts.size());
    for (const QString &family : fonts)
        EXPECT_FALSE(family.endsWith(QLatin1Char(']'))) << family.toStdString();

    // A family that two makers supply (on machines that have one) is stored by its plain name.
    QString tagged;
    for (const QString &family : QFontDatabase::families())
        if (family.endsWith(QLatin1Char(']')))
            tagged = family;
    if (tagged.isEmpty())
        return;
    const QString plain = Charmap::plainFamily(tagged);
    panel->listFonts = [plain] { return QStringList{plain}; };
    withFontDialog([&](FontDlg *dialog) {
        EXPECT_EQ(dialog->chosenFont(), plain);
        QTest::keyClick(dialog->lstFonts, Qt::Key_Return);
    });
    EXPECT_EQ(panel->fontName(), plain);
    EXPECT_EQ(extras->settings().readRaw("General", "Font"), plain);
}

TEST_F(GlyphletPanelTest, GridFrameIsNoRowAndTheWheelScrolls)
{
    startShown();
    // Fresh start: the frame above the first row on show (codes 128 up) names nothing.
    const QPoint topFrame(cellCentre(130).x(), 0);
    QTest::mouseMove(panel->picChars, cellCentre(130));
    ASSERT_TRUE(eventually([&] { return panel->charView->isVisible(); }));
    QTest::mouseMove(panel->picChars, topFrame);
    EXPECT_TRUE(eventually([&] { return !panel->charView->isVisible(); }));
    EXPECT_EQ(panel->lblInfo->text(), "");

    // Scrolled to the top, a click on the frame selects nothing (not U+0013).
    panel->vscMain->setValue(0);
    QTest::mouseClick(panel->picChars, Qt::LeftButton, Qt::NoModifier, topFrame);
    QTest::mouseClick(panel->picChars, Qt::LeftButton, Qt::NoModifier,
                      QPoint(panel->picChars->width() - 1, cellCentre(40).y()));
    EXPECT_EQ(panel->selection(), "");
    // The inner area's first pixel is the first cell.
    QTest::mouseClick(panel->picChars, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(panel->selection(), " ");

    // One notch of the wheel down over the grid scrolls as it does over the scroll bar.
    const auto wheel = [](QWidget *target, int delta) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(panel->vscMain, -120);
    const int byBar = panel->vscMain->value();
    ASSERT_GT(byBar, 0);
    panel->vscMain->setValue(0);
    wheel(panel->picChars, -120);
    EXPECT_EQ(panel->vscMain->value(), byBar);
    wheel(panel->picChars, 120);
    EXPECT_EQ(panel->vscMain->value(), 0);
}

TEST_F(GlyphletPanelTest, FocusedControlIsRingedAndRightPressesStayWithControls)
{
    startShown();
    ASSERT_TRUE(eventually([&] { return panel->picChars->hasFocus(); }));
    EXPECT_EQ(panel->focusRing()->target(), panel->picChars);
    const auto ringShows = [&](QWidget *control) {
        const QImage shown = panel->grab().toImage();
        const QPoint left = control->mapTo(panel, QPoint(-2, control->height() / 2));
        return shown.pixelColor(left) == panel->palette().color(QPalette::Active, QPalette::WindowText);
    };
    // Opened, the panel shows the plain look until a key other than a modifier is used.
    EXPECT_FALSE(ringShows(panel->picChars));
    QTest::keyClick(panel->picChars, Qt::Key_Shift);
    EXPECT_FALSE(ringShows(panel->picChars));
    QTest::keyClick(panel->picChars, Qt::Key_Tab);
    EXPECT_EQ(panel->focusRing()->target(), panel->vscMain);
    panel->txtSel->setFocus();
    EXPECT_EQ(panel->focusRing()->target(), panel->txtSel);
    EXPECT_TRUE(ringShows(panel->txtSel));
    EXPECT_FALSE(ringShows(panel->cmdFont));
    // A click ends the keyboard's look.
    QTest::mouseClick(panel->txtSel, Qt::LeftButton);
    EXPECT_FALSE(ringShows(panel->txtSel));

    // A right press on the font button or the text box is theirs: no panel menu.
    for (QWidget *control : std::initializer_list<QWidget *>{panel->cmdFont, panel->txtSel}) {
        QTest::mousePress(control, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_FALSE(extras->menu().isVisible()) << control->metaObject()->className();
        QTest::mouseRelease(control, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
    }
    // On the info label it opens the menu in panel mode.
    QTest::mousePress(panel->lblSel, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(extras->menu().isVisible());
    extras->menu().hide();
    // QTest keeps the button held for the tests after this one until it comes up.
    QTest::mouseRelease(panel->lblSel, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
}

TEST_F(GlyphletPanelTest, EmptyFontListIsAnError)
{
    startShown();
    panel->listFonts = [] { return QStringList(); };
    panel->cmdFont->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Error loading list of fonts.");
    EXPECT_EQ(messages[0].caption, "Glyphlet");
    EXPECT_EQ(messages[0].icon, MessageIcon::Error);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(extras->settings().readRaw("General", "Font"));
}

TEST_F(GlyphletPanelTest, KeysMoveTheCellCursorKeepingItOnShowAndTheInfoFollows)
{
    startShown();
    ASSERT_TRUE(eventually([&] { return panel->picChars->hasFocus(); }));
    RecordedAccess access;
    ASSERT_TRUE(access.active());
    // It starts on the code the info label names, out of view until a key brings it in.
    EXPECT_EQ(panel->lblInfo->text(), "A - character 065 (41h)");
    EXPECT_EQ(panel->picChars->cursorCode(), 'A');
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code, scroll;
    } table[] = {
        {"right into view", Qt::Key_Right, Qt::NoModifier, 66, 2},
        {"up scrolls one row", Qt::Key_Up, Qt::NoModifier, 50, 1},
        {"ctrl+home", Qt::Key_Home, Qt::ControlModifier, 32, 0},
        {"end of the row", Qt::Key_End, Qt::NoModifier, 47, 0},
        {"left", Qt::Key_Left, Qt::NoModifier, 46, 0},
        {"home of the row", Qt::Key_Home, Qt::NoModifier, 32, 0},
        {"page down by eight rows", Qt::Key_PageDown, Qt::NoModifier, 160, 1},
        {"down", Qt::Key_Down, Qt::NoModifier, 176, 2},
        {"page up", Qt::Key_PageUp, Qt::NoModifier, 48, 1},
        {"ctrl+end", Qt::Key_End, Qt::ControlModifier, 255, 6},
        {"down stops in the last row", Qt::Key_Down, Qt::NoModifier, 255, 6},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        QTest::keyClick(panel->picChars, row.key, row.modifiers);
        EXPECT_EQ(panel->picChars->cursorCode(), row.code);
        EXPECT_EQ(panel->vscMain->value(), row.scroll);
        // The info label and the enlarged view follow the cursor as they follow the pointer.
        EXPECT_EQ(panel->lblInfo->text(), Charmap::infoText(row.code));
        EXPECT_TRUE(panel->charView->isVisible());
        EXPECT_EQ(panel->charView->shownCharacter(), Charmap::charForCode(row.code));
        // A screen reader is told of the cursor's cell.
        ASSERT_FALSE(access.focused().isEmpty());
        EXPECT_EQ(access.focused().last(), Charmap::spokenInfoText(row.code));
    }
    // Scrolling the bar away takes the cursor along in its column.
    panel->vscMain->setValue(0);
    EXPECT_EQ(panel->picChars->cursorCode(), 159);

    // Escape still hides the panel.
    QTest::keyClick(panel->picChars, Qt::Key_Escape);
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(GlyphletPanelTest, CursorIsDrawnWhileTheGridHasTheFocusAndStandsOutInADarkPalette)
{
    const QPalette original = QApplication::palette();
    QPalette dark = original;
    dark.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    dark.setColor(QPalette::Text, QColor(0xE0, 0xE0, 0xE0));
    dark.setColor(QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    dark.setColor(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    for (const QPalette &palette : {original, dark}) {
        SCOPED_TRACE(palette.color(QPalette::Base).name().toStdString());
        QApplication::setPalette(palette);
        startShown();
        ASSERT_TRUE(eventually([&] { return panel->picChars->hasFocus(); }));
        click(130); // picked, and the cursor goes there
        QTest::keyClick(panel->picChars, Qt::Key_Right);
        const auto framePixel = [&](int code) {
            const auto cell = Charmap::cellRect(code, panel->CellSize, panel->vscMain->value(), panel->VisibleRows);
            return panel->picChars->picture().toImage().pixelColor(cell->topLeft() + QPoint(1, cell->height() / 2));
        };
        const auto contrast = [](const QColor &a, const QColor &b) {
            const auto lum = [](const QColor &c) {
                const auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
                return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
            };
            const double x = lum(a), y = lum(b);
            return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
        };
        const QColor base = palette.color(QPalette::Active, QPalette::Base);
        const QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
        // On a plain cell and on a picked one, the frame stands out at 3:1 or more.
        EXPECT_GE(contrast(framePixel(131), base), 3.0);
        EXPECT_EQ(framePixel(132), base);
        QTest::keyClick(panel->picChars, Qt::Key_Left);
        EXPECT_GE(contrast(framePixel(130), highlight), 3.0);
        EXPECT_EQ(framePixel(131), base);
        // A click on a cell brings the cursor there, even when the selection stays as it
        // was; its frame shows once a key is used again.
        click(131);
        QTest::keyClick(panel->picChars, Qt::Key_Left);
        click(131);
        EXPECT_EQ(framePixel(131), highlight);
        QTest::keyClick(panel->picChars, Qt::Key_F12);
        EXPECT_GE(contrast(framePixel(131), highlight), 3.0);
        EXPECT_EQ(framePixel(130), base);
        click(130);
        // Without the focus there is no cursor.
        panel->cmdFont->setFocus();
        ASSERT_TRUE(eventually([&] { return framePixel(130) == highlight; }));
        panel->hide();
        delete panel;
        panel = nullptr;
    }
    QApplication::setPalette(original);
}

TEST_F(GlyphletPanelTest, SpaceAndEnterPickAsClicksDoAndCtrlCCopies)
{
    startShown();
    QTest::keyClick(panel->picChars, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(panel->picChars, Qt::Key_Down);
    QTest::keyClick(panel->picChars, Qt::Key_Down);
    QTest::keyClick(panel->picChars, Qt::Key_Right); // A
    const struct {
        const char *name;
        Qt::Key move;
        int times;
        Qt::Key pick;
        Qt::KeyboardModifiers modifiers;
        const char *selection;
        const char *spoken = nullptr; // as announced, when it differs from the selection
    } table[] = {
        {"space picks", Qt::Key_Right, 0, Qt::Key_Space, Qt::NoModifier, "A"},
        {"shift+enter runs from the anchor", Qt::Key_Right, 4, Qt::Key_Return, Qt::ShiftModifier, "ABCDE"},
        {"ctrl+space takes one out", Qt::Key_Left, 2, Qt::Key_Space, Qt::ControlModifier, "ABDE"},
        {"ctrl+enter on the keypad puts it back", Qt::Key_Left, 0, Qt::Key_Enter, Qt::ControlModifier, "ABDEC"},
        {"a plain enter starts afresh", Qt::Key_Right, 1, Qt::Key_Enter, Qt::NoModifier, "D"},
        {"ctrl+space adds punctuation, said in words", Qt::Key_Left, 4, Qt::Key_Space, Qt::ControlModifier, "D@",
         "D, commercial at"},
    };
    for (const auto &row : table) {
        SCOPED_TRACE(row.name);
        for (int i = 0; i < row.times; ++i)
            QTest::keyClick(panel->picChars, row.move);
        QTest::keyClick(panel->picChars, row.pick, row.modifiers);
        EXPECT_EQ(panel->selection(), row.selection);
        EXPECT_EQ(panel->txtSel->text(), row.selection);
        // The pick is announced with what the box now holds.
        EXPECT_EQ(panel->announcer->lastMessage(),
                  QString("Selected characters: ") + (row.spoken ? row.spoken : row.selection));
    }
    EXPECT_TRUE(highlighted('D'));
    EXPECT_TRUE(highlighted('@'));
    EXPECT_FALSE(highlighted('A'));
    EXPECT_TRUE(panel->isVisible());

    QGuiApplication::clipboard()->setText("before");
    QTest::keyClick(panel->picChars, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "D@");
    EXPECT_EQ(panel->selection(), "D@");
}

TEST_F(GlyphletPanelTest, GridIsATableOfNamedCellsForScreenReaders)
{
    startShown();
    click(232);
    QTest::mouseMove(panel->picChars, cellCentre(232));
    ASSERT_TRUE(eventually([&] { return panel->charView->isVisible(); }));
    EXPECT_EQ(panel->charView->toolTip(), "LATIN SMALL LETTER E WITH GRAVE");
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(panel->picChars);
    ASSERT_NE(grid, nullptr);
    // A grouping, not a table, that answers as a table: screen readers read a table's
    // whole row at every row change.
    EXPECT_EQ(grid->role(), QAccessible::Grouping);
    EXPECT_EQ(grid->text(QAccessible::Name), "Characters");
    QAccessibleTableInterface *table = grid->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 14);
    EXPECT_EQ(table->columnCount(), 16);

    const struct {
        int row, column;
        const char *name;
        const char *description; // the Unicode name, said after the specified label
        bool onShow;
    } cells[] = {
        // Punctuation, spaces and controls in words first: screen readers pass over them.
        {0, 0, "space - character 032 (20h)", "SPACE", false},
        {0, 1, "exclamation mark - character 033 (21h)", "EXCLAMATION MARK", false},
        {0, 6, "ampersand - character 038 (26h)", "AMPERSAND", false},
        {0, 12, "comma - character 044 (2Ch)", "COMMA", false},
        {2, 1, "A - character 065 (41h)", "LATIN CAPITAL LETTER A", false},
        {6, 0, "euro sign - character 128 (80h)", "EURO SIGN", true},
        {6, 1, "control - character 129 (81h)", "<control-0081>", true},
        {8, 0, "no-break space - character 160 (A0h)", "NO-BREAK SPACE", true},
        {8, 7, "section sign - character 167 (A7h)", "SECTION SIGN", true},
        {12, 8, "\u00e8 - character 232 (E8h)", "LATIN SMALL LETTER E WITH GRAVE", true},
        {13, 15, "\u00ff - character 255 (FFh)", "LATIN SMALL LETTER Y WITH DIAERESIS", true},
    };
    for (const auto &c : cells) {
        SCOPED_TRACE(c.name);
        QAccessibleInterface *cell = table->cellAt(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->role(), QAccessible::Cell);
        EXPECT_EQ(cell->text(QAccessible::Name), QString::fromUtf8(c.name));
        EXPECT_EQ(cell->text(QAccessible::Description), QString::fromUtf8(c.description));
        EXPECT_EQ(cell->parent(), grid);
        EXPECT_EQ(grid->indexOfChild(cell), c.row * 16 + c.column);
        EXPECT_EQ(cell->state().invisible, !c.onShow);
        const int code = (c.row + 2) * 16 + c.column;
        if (c.onShow) {
            // Where the screen shows it, so a screen reader's pointer review finds it.
            const QRect local = *Charmap::cellRect(code, panel->CellSize, panel->vscMain->value(), panel->VisibleRows);
            const int frame = panel->picChars->frameWidth();
            EXPECT_EQ(cell->rect(),
                      QRect(panel->picChars->mapToGlobal(local.topLeft() + QPoint(frame, frame)), local.size()));
            EXPECT_EQ(grid->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
        }
    }
    // The clicked cell is picked and has the cursor, and with it the accessible focus.
    QAccessibleInterface *picked = table->cellAt(12, 8);
    EXPECT_TRUE(picked->state().selected);
    EXPECT_TRUE(picked->state().focused);
    EXPECT_EQ(grid->focusChild(), picked);
    EXPECT_EQ(table->selectedCells(), QList<QAccessibleInterface *>{picked});
    EXPECT_FALSE(table->cellAt(12, 9)->state().focused);
    // The scroll bar is there after the cells.
    QAccessibleInterface *bar = grid->child(14 * 16);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::ScrollBar);
    EXPECT_EQ(grid->indexOfChild(bar), 14 * 16);

    // Every other control says what it is; the enlarged view names its character.
    const struct {
        QWidget *widget;
        const char *name;
    } controls[] = {
        {panel->vscMain, "Character rows"},
        {panel->cmdFont, "Select font"},
        {panel->txtSel, "Selected characters"},
        {panel->charView, "\u00e8 - character 232 (E8h)"},
    };
    for (const auto &c : controls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(c.widget)->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
}

} // namespace
