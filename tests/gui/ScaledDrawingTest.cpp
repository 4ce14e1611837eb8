// The tools on a scaled screen (the scale comes from TRAYLETS_TEST_SCALE, 2 unless set):
// the pictures the character map draws itself are made at the device resolution, so at
// 200 % glyphs keep their smooth edges instead of being stretched into 2 x 2 blocks, and
// no text on the three panels and the windows they open is cut off. With
// TRAYLETS_TEST_POINTS set, the same with that desktop font size, given as a desktop gives
// it (through the qt6ct theme): the layouts and the fonts they name grow with it.
// TRAYLETS_TEST_COLOURS names a qt6ct colour scheme for the desktop's palette, in which
// the rings must stay visible. With TRAYLETS_SCREENSHOT_DIR set, every window checked is
// saved there as a picture to look at.
#include "CharGrid.h"
#include "CharView.h"
#include "CharmapCore.h"
#include "Extras.h"
#include "GlyphletPanel.h"
#include "GlyphletTool.h"
#include "SettingsStore.h"
#include "CalendarPanel.h"
#include "CalculatorPanel.h"
#include "DateletTool.h"
#include "SumletTool.h"
#include "AboutBox.h"
#include "Contrast.h"
#include "FocusRing.h"
#include "MainMenu.h"
#include "KeyboardUse.h"
#include "FontDlg.h"
#include "HotKeyModule.h"
#include "Shape.h"
#include "SplashScreen.h"
#include "WindowWaits.h"

#include <QApplication>
#include <QMenu>
#include <QStyleOptionMenuItem>
#include <QPainter>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QTimer>
#include <QComboBox>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

double scale()
{
    bool ok = false;
    const double value = qEnvironmentVariable("TRAYLETS_TEST_SCALE").toDouble(&ok);
    return ok && value > 0 ? value : 2.0;
}

// The desktop's font size in points, or 0 where the test leaves Qt's default.
double desktopPoints()
{
    return qEnvironmentVariable("TRAYLETS_TEST_POINTS").toDouble();
}

// How much larger than drawn the fonts the layouts name should be: by the desktop font
// against Qt's default of 9 points; and the layouts themselves, which never get smaller.
double expectedFontScale()
{
    return desktopPoints() > 0 ? desktopPoints() / 9 : 1.0;
}

double expectedLayoutScale()
{
    return std::max(expectedFontScale(), 1.0);
}

// With TRAYLETS_SCREENSHOT_DIR set, saves a window as a picture to look at, named by the
// settings of the run: datelet-18pt.png, about-dark.png, sumlet-200.png.
void saveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("TRAYLETS_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QString setting = desktopPoints() > 0 ? QStringLiteral("%1pt").arg(desktopPoints())
                                          : QString::number(qRound(scale() * 100));
    if (!qEnvironmentVariableIsEmpty("TRAYLETS_TEST_COLOURS"))
        setting = QStringLiteral("dark");
    window->grab().save(QDir(dir).filePath(name + QLatin1Char('-') + setting + QStringLiteral(".png")));
}

// Every text of a window keeps its ratio to the desktop's font: none is smaller than the
// smallest the layouts name (8 points against the default 9), so none stayed behind at its
// drawn size when the desktop's font grew.
void expectFontsFollowTheDesktop(QWidget *window)
{
    const double least = QApplication::font().pointSizeF() * 8 / 9;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(window))
            continue;
        SCOPED_TRACE(widget->metaObject()->className() + (QLatin1Char(' ') + widget->objectName()).toStdString());
        EXPECT_GE(widget->font().pointSizeF(), least - 0.01);
    }
}

// Every text of a panel fits the control that shows it, at its size.
void expectNoTextCutOff(QWidget *panel)
{
    expectFontsFollowTheDesktop(panel);
    for (auto *label : panel->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || label->isHidden() || !label->pixmap().isNull())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        if (label->wordWrap()) {
            // Every line of a text that wraps lies inside the label.
            EXPECT_LE(label->heightForWidth(label->width()), label->height());
            continue;
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height() + 2);
    }
    for (auto *button : panel->findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 4, button->width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
        // The button itself lies inside its window, not below its bottom edge.
        const QRect inWindow(button->mapTo(panel, QPoint(0, 0)), button->size());
        EXPECT_TRUE(panel->rect().contains(inWindow));
    }
    for (auto *box : panel->findChildren<QCheckBox *>()) {
        SCOPED_TRACE(box->text().toStdString());
        // The room beside the tick box that its caption is drawn in.
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()), room.width());
        EXPECT_LE(box->fontMetrics().height(), box->height());
    }
    for (auto *chooser : panel->findChildren<QComboBox *>()) {
        if (chooser->isEditable())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(chooser);
        const int room =
            chooser->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, chooser).width()
            - 2;
        for (int i = 0; i < chooser->count(); ++i) {
            SCOPED_TRACE(chooser->itemText(i).toStdString());
            EXPECT_LE(chooser->fontMetrics().horizontalAdvance(chooser->itemText(i)), room);
        }
    }
}

// Counts, inside a rectangle of an image, the aligned 2 x 2 blocks whose four pixels are
// not all the same colour, and the pixels that are neither the background nor the ink.
struct EdgeCount {
    int mixedBlocks = 0;
    int greys = 0;
};

EdgeCount edges(const QImage &image, QRect area, QColor background, QColor ink)
{
    EdgeCount count;
    area &= image.rect();
    for (int y = area.top() & ~1; y + 1 <= area.bottom(); y += 2) {
        for (int x = area.left() & ~1; x + 1 <= area.right(); x += 2) {
            const QRgb a = image.pixel(x, y);
            if (image.pixel(x + 1, y) != a || image.pixel(x, y + 1) != a || image.pixel(x + 1, y + 1) != a)
                ++count.mixedBlocks;
        }
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xffffff;
            if (p != (background.rgb() & 0xffffff) && p != (ink.rgb() & 0xffffff))
                ++count.greys;
        }
    }
    return count;
}

// A tool started as the program does, with its panel opened on the screen.
template <typename ToolType>
struct OpenedPanel {
    ToolType tool;
    Extras extras{tool};
    std::unique_ptr<QueryForm> panel;

    OpenedPanel()
    {
        extras.load();
        panel.reset(tool.createPanel(extras));
        extras.setPanel(panel.get());
        extras.ShowQueryForm();
    }
};

// Starts a tool as the program does, opens its panel and checks its texts.
template <typename ToolType>
void expectNoTextCutOffOnPanelOf(const char *title, const QString &pictureName = QString())
{
    SCOPED_TRACE(title);
    OpenedPanel<ToolType> opened;
    const std::unique_ptr<QueryForm> &panel = opened.panel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), windowWaitMs));
    expectNoTextCutOff(panel.get());
    saveScreenshot(panel.get(), pictureName.isEmpty() ? QString::fromLatin1(title).toLower() : pictureName);
    panel->hide();
}

class ScaledDrawingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        tool = std::make_unique<GlyphletTool>();
        extras = std::make_unique<Extras>(*tool);
        extras->load();
        extras->setPanel(tool->createPanel(*extras));
        panel = tool->panel();
        QCursor::setPos(300, 300);
        extras->ShowQueryForm();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel, windowWaitMs));
    }

    void TearDown() override
    {
        panel->hide();
        delete panel;
    }

    QTemporaryDir dir;
    std::unique_ptr<GlyphletTool> tool;
    std::unique_ptr<Extras> extras;
    GlyphletPanel *panel = nullptr;
};

TEST_F(ScaledDrawingTest, ScreenIsScaled)
{
    ASSERT_DOUBLE_EQ(panel->devicePixelRatioF(), scale());
    if (desktopPoints() > 0) {
        ASSERT_DOUBLE_EQ(QApplication::font().pointSizeF(), desktopPoints());
    }
}

TEST_F(ScaledDrawingTest, LayoutsAndTheirFontsFollowTheDesktopFontSize)
{
    // 96 dots per inch: 15 twips to a pixel of a layout drawn for 9 points.
    const double s = expectedFontScale();
    EXPECT_DOUBLE_EQ(panel->metrics().fontScale, s);
    EXPECT_EQ(panel->width(), std::lround(4815 / 15.0 * expectedLayoutScale()));
    EXPECT_EQ(panel->picChars->x(), std::lround(120 / 15.0 * expectedLayoutScale()));
    EXPECT_DOUBLE_EQ(panel->lblTitle->font().pointSizeF(), 9 * s);
    EXPECT_DOUBLE_EQ(panel->picChars->font().pointSizeF(), 9 * s);
    EXPECT_DOUBLE_EQ(panel->charView->font().pointSizeF(), 30 * s);
    EXPECT_DOUBLE_EQ(panel->txtSel->font().pointSizeF(), 8 * s);
}

TEST_F(ScaledDrawingTest, GridPictureHasTheDeviceResolutionAndSmoothGlyphs)
{
    const QPixmap &picture = panel->picChars->picture();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), scale());
    EXPECT_EQ(picture.size(), panel->picChars->innerSize() * scale());
    if (scale() != 2.0)
        return;

    // The grid as it reaches the screen, at device resolution: the cell of "O" has
    // antialiased edges, not pixels doubled into 2 x 2 blocks.
    panel->vscMain->setValue(0);
    const QImage shown = panel->picChars->grab().toImage();
    ASSERT_EQ(shown.size(), panel->picChars->size() * 2);
    const QRect cell = *Charmap::cellRect('O', panel->CellSize, 0, panel->VisibleRows);
    const int frame = panel->picChars->frameWidth();
    const QRect deviceCell((cell.topLeft() + QPoint(frame, frame)) * 2, cell.size() * 2);
    const QPalette colours = panel->picChars->palette();
    const EdgeCount count = edges(shown, deviceCell, colours.color(QPalette::Active, QPalette::Base),
                                  colours.color(QPalette::Active, QPalette::Text));
    EXPECT_GT(count.mixedBlocks, 4);
    EXPECT_GT(count.greys, 0);
}

// The grid as it reaches the screen, at whole scales: its frame is a line of the shadow
// colour one pixel (one scaled pixel) wide on each of the four edges, and a picked
// character's highlight covers exactly its cell, every edge of it.
TEST_F(ScaledDrawingTest, GridFrameAndPickedCellsLieWhereTheLayoutPutsThem)
{
    const int s = qRound(scale());
    if (s != scale())
        GTEST_SKIP() << "lines fall between device pixels at a fractional scale";
    panel->vscMain->setValue(0);
    // A cell inside the grid, one in the last column and one in the last visible row; none
    // under the cell cursor (on 'A'), whose frame would cover the highlight's edge.
    const int lastRowCode = 32 + 16 * (panel->VisibleRows - 1) + 5;
    const QList<int> codes = {'B', '/', lastRowCode};
    QString picked;
    for (int code : codes)
        picked += Charmap::charForCode(code);
    panel->txtSel->setText(picked);
    const QImage shown = panel->picChars->grab().toImage();
    ASSERT_EQ(shown.size(), panel->picChars->size() * s);

    const QPalette colours = panel->picChars->palette();
    const QRgb shadow = QApplication::palette().color(QPalette::Active, QPalette::Shadow).rgb();
    const QRgb highlight = colours.color(QPalette::Active, QPalette::Highlight).rgb();
    const auto at = [&](int x, int y) { return shown.pixel(x, y) | 0xff000000u; };
    const auto colourName = [](QRgb c) { return QColor(c).name().toStdString(); };

    const int w = shown.width();
    const int h = shown.height();
    const int frame = panel->picChars->frameWidth() * s;
    ASSERT_GT(frame, 0);
    // Every pixel of the frame's four edges, and the first pixel within it is not frame.
    for (int x = 0; x < w; ++x) {
        for (int d = 0; d < frame; ++d) {
            ASSERT_EQ(at(x, d), shadow) << "top edge at x " << x;
            ASSERT_EQ(at(x, h - 1 - d), shadow) << "bottom edge at x " << x;
        }
    }
    for (int y = 0; y < h; ++y) {
        for (int d = 0; d < frame; ++d) {
            ASSERT_EQ(at(d, y), shadow) << "left edge at y " << y;
            ASSERT_EQ(at(w - 1 - d, y), shadow) << "right edge at y " << y;
        }
    }
    const QRect inner(frame, frame, w - 2 * frame, h - 2 * frame);
    // Just inside the frame (left, top and bottom; the scroll bar stands at the right).
    EXPECT_NE(at(inner.left(), inner.top() + inner.height() / 2), shadow) << "the frame is wider than one pixel";
    EXPECT_NE(at(inner.left() + 1, inner.top()), shadow) << "the frame is wider than one pixel";
    EXPECT_NE(at(inner.left() + 1, inner.bottom()), shadow) << "the frame is wider than one pixel";

    // Each picked cell: its edges are highlight all round, the pixels just outside are not.
    for (int code : codes) {
        SCOPED_TRACE(code);
        const std::optional<QRect> logical = Charmap::cellRect(code, panel->CellSize, 0, panel->VisibleRows);
        ASSERT_TRUE(logical.has_value());
        const QRect cell(inner.topLeft() + logical->topLeft() * s, logical->size() * s);
        ASSERT_TRUE(inner.contains(cell)) << "the cell lies outside the grid's inner area";
        for (int i = 0; i < cell.width(); ++i) {
            EXPECT_EQ(at(cell.left() + i, cell.top()), highlight) << colourName(at(cell.left() + i, cell.top()));
            EXPECT_EQ(at(cell.left() + i, cell.bottom()), highlight) << "bottom edge at " << i;
            EXPECT_NE(at(cell.left() + i, cell.top() - 1), highlight) << "above the cell at " << i;
            EXPECT_NE(at(cell.left() + i, cell.bottom() + 1), highlight) << "below the cell at " << i;
        }
        for (int i = 0; i < cell.height(); ++i) {
            EXPECT_EQ(at(cell.left(), cell.top() + i), highlight) << "left edge at " << i;
            EXPECT_EQ(at(cell.right(), cell.top() + i), highlight) << "right edge at " << i;
            EXPECT_NE(at(cell.left() - 1, cell.top() + i), highlight) << "left of the cell at " << i;
            EXPECT_NE(at(cell.right() + 1, cell.top() + i), highlight) << "right of the cell at " << i;
        }
    }
    panel->txtSel->clear();
}

TEST_F(ScaledDrawingTest, EnlargedViewIsDrawnAtTheDeviceResolution)
{
    panel->ShowCharInfo('W');
    ASSERT_TRUE(panel->charView->isVisible());
    saveScreenshot(panel->charView, QStringLiteral("charview"));
    const QPixmap &picture = panel->charView->picture();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), scale());
    EXPECT_EQ(picture.size(), panel->charView->size() * scale());
    if (scale() != 2.0)
        return;
    const QImage image = picture.toImage();
    const QPalette colours = QApplication::palette();
    const EdgeCount count = edges(image, image.rect().adjusted(2, 2, -2, -2),
                                  colours.color(QPalette::Inactive, QPalette::ToolTipBase),
                                  colours.color(QPalette::Active, QPalette::ButtonText));
    EXPECT_GT(count.mixedBlocks, 4);
    EXPECT_GT(count.greys, 0);
}

TEST_F(ScaledDrawingTest, CalendarWeekColumnScalesAndIsDrawnAtTheDeviceResolution)
{
    SettingsStore(QStringLiteral("Datelet")).WriteSetting("General", "Show Week Numbers", "True");
    OpenedPanel<DateletTool> opened;
    const std::unique_ptr<QueryForm> &panel = opened.panel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get(), windowWaitMs));
    CalendarPanel *calendar = opened.tool.panel();
    ASSERT_FALSE(calendar->lblWeek[0]->isHidden());
    // Laid out in twips like the rest: wider by 360, whatever the scale.
    EXPECT_EQ(panel->width(), panel->metrics().toPixelsX(3855 + 360));
    expectNoTextCutOff(panel.get());

    const QImage shown = panel->grab().toImage();
    ASSERT_EQ(shown.size(), panel->size() * scale());
    saveScreenshot(panel.get(), QStringLiteral("datelet-weeks"));
    if (scale() == 2.0) {
        // The numbers are drawn at the device resolution in their own quieter colour.
        const QLabel *week = calendar->lblWeek[0];
        const EdgeCount count = edges(shown, QRect(week->geometry().topLeft() * 2, week->size() * 2),
                                      QApplication::palette().color(QPalette::Active, QPalette::Base),
                                      week->palette().color(QPalette::Active, QPalette::WindowText));
        EXPECT_GT(count.mixedBlocks, 4);
        EXPECT_GT(count.greys, 0);
    }
    panel->hide();
}

TEST_F(ScaledDrawingTest, NoTextIsCutOffOnAnyPanel)
{
    {
        SCOPED_TRACE("Glyphlet");
        expectNoTextCutOff(panel);
        saveScreenshot(panel, QStringLiteral("glyphlet"));
    }
    expectNoTextCutOffOnPanelOf<SumletTool>("Sumlet");
    expectNoTextCutOffOnPanelOf<DateletTool>("Datelet");
}

// The captions of a menu's items that are drawn shortened: the menu as it opens against
// the same menu twice as wide, item by item, over the part where the text is drawn (the
// right end holds a submenu's arrow, which moves with the width).
QStringList shortenedCaptions(QMenu *menu)
{
    const QImage asOpened = menu->grab().toImage();
    QList<QRect> places;
    for (QAction *action : menu->actions())
        places.append(menu->actionGeometry(action));
    const int width = menu->width();
    menu->setMinimumWidth(2 * width);
    menu->resize(menu->sizeHint());
    const QImage wide = menu->grab().toImage();
    const qreal ratio = asOpened.devicePixelRatio();
    QStringList shortened;
    const QList<QAction *> actions = menu->actions();
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (!actions[i]->isVisible() || actions[i]->isSeparator() || places[i].isEmpty())
            continue;
        QRect text = places[i];
        text.setRight(text.right() - 2 * menu->fontMetrics().height());
        const QRect pixels(text.topLeft() * ratio, text.size() * ratio);
        if (asOpened.copy(pixels) != wide.copy(pixels))
            shortened << actions[i]->text();
    }
    menu->setMinimumWidth(0);
    return shortened;
}

template <typename ToolType>
void expectMenuTextsWhole(const char *title)
{
    SCOPED_TRACE(title);
    OpenedPanel<ToolType> opened;
    MainMenu &menu = opened.extras.menu();
    for (const bool trayMode : {false, true}) {
        opened.extras.SetMenuMode(trayMode);
        menu.resize(menu.sizeForShowing());
        EXPECT_EQ(shortenedCaptions(&menu).join(", ").toStdString(), "") << (trayMode ? "tray mode" : "panel mode");
        for (QAction *action : menu.actions()) {
            if (QMenu *sub = action->menu(); sub && action->isVisible()) {
                emit sub->aboutToShow();
                sub->resize(sub->sizeHint());
                EXPECT_EQ(shortenedCaptions(sub).join(", ").toStdString(), "") << action->text().toStdString();
            }
        }
    }
    opened.panel->hide();
}

TEST_F(ScaledDrawingTest, MenuTextsAreNeverShortened)
{
    expectMenuTextsWhole<GlyphletTool>("Glyphlet");
    expectMenuTextsWhole<SumletTool>("Sumlet");
    expectMenuTextsWhole<DateletTool>("Datelet");
}

TEST_F(ScaledDrawingTest, NoTextIsCutOffOnTheCalendarInAnyLocale)
{
    // The locales whose names the calendar fits at the size drawn, with the week column.
    SettingsStore(QStringLiteral("Datelet")).WriteSetting("General", "Show Week Numbers", "True");
    const char *locales[] = {"C",     "en_US", "de_DE", "fr_FR", "pt_PT", "ru_RU", "ja_JP", "zh_CN",
                             "ar_EG", "hi_IN", "fa_IR", "sw_KE", "es_ES", "it_IT", "pl_PL", "fi_FI",
                             "el_GR", "tr_TR", "ko_KR", "th_TH", "he_IL", "uk_UA", "vi_VN", "ta_IN"};
    const QLocale original;
    for (const char *name : locales) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        expectNoTextCutOffOnPanelOf<DateletTool>(name, QStringLiteral("datelet-") + QString::fromLatin1(name));
    }
    QLocale::setDefault(original);
}

TEST_F(ScaledDrawingTest, NoTextIsCutOffInTheDialogs)
{
    {
        SCOPED_TRACE("About box");
        AboutBox::open(*extras);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(AboutBox::current(), windowWaitMs));
        EXPECT_EQ(AboutBox::current()->width(), std::lround(4680 / 15.0 * expectedLayoutScale()));
        expectNoTextCutOff(AboutBox::current());
        saveScreenshot(AboutBox::current(), QStringLiteral("about"));
        AboutBox::current()->close();
    }
    {
        SCOPED_TRACE("splash");
        SplashScreen *splash = SplashScreen::show(*extras);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(splash, windowWaitMs));
        expectNoTextCutOff(splash);
        saveScreenshot(splash, QStringLiteral("splash"));
        splash->close();
    }
    {
        SCOPED_TRACE("hot-key dialog");
        HotKeyModule module(*extras);
        QWidget *dialog = nullptr;
        const auto check = [&dialog] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                if (w->objectName() == QStringLiteral("HotKeyDlg") && w->isVisible())
                    dialog = w;
            }
            if (!dialog) {
                ADD_FAILURE() << "no hot-key dialog";
                return;
            }
            EXPECT_DOUBLE_EQ(dialog->font().pointSizeF(), 8.25 * expectedFontScale());
            expectNoTextCutOff(dialog);
            saveScreenshot(dialog, QStringLiteral("hotkey"));
            for (auto *frame : dialog->findChildren<QGroupBox *>())
                EXPECT_LE(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width());
            dialog->close();
        };
        QTimer::singleShot(0, check);
        module.ShowHotKeyDlg();
        QTest::qWait(50);
        EXPECT_NE(dialog, nullptr);
    }
    {
        SCOPED_TRACE("font dialog");
        FontDlg dialog(panel->metrics(), panel);
        dialog.load({QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")}, QStringLiteral("Arial"));
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, windowWaitMs));
        EXPECT_EQ(dialog.width(), std::lround(5640 / 15.0 * expectedLayoutScale()));
        expectNoTextCutOff(&dialog);
        saveScreenshot(&dialog, QStringLiteral("fontdlg"));
        dialog.close();
    }
}

// In the desktop's palette, light or dark, today's ring and the focus ring stand out from
// what lies around them by at least 3 to 1.
TEST_F(ScaledDrawingTest, RingsStandOutInTheDesktopPalette)
{
    const QPalette colours = QApplication::palette();
    OpenedPanel<DateletTool> opened;
    const std::unique_ptr<QueryForm> &datelet = opened.panel;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(datelet.get(), windowWaitMs));
    auto *today = datelet->findChild<Shape *>(QStringLiteral("shpToday"));
    ASSERT_NE(today, nullptr);
    // The ring's pixels, read off the screen: the most common colour on its outline.
    const QImage ring = today->grab().toImage();
    const QColor ringColour = ring.pixelColor(ring.width() / 2, static_cast<int>(scale()));
    EXPECT_GE(Contrast::ratio(ringColour, colours.color(QPalette::Active, QPalette::Base)), 3.0)
        << ringColour.name().toStdString();

    // The focus ring on the calendar's buttons: its outer line on the panel's fill.
    CalendarPanel *calendar = opened.tool.panel();
    calendar->cmdNext[0]->setFocus();
    KeyboardUse::instance().setActive(true); // the ring shows to keyboard users
    QTest::qWait(50);
    FocusRing *focus = datelet->focusRing();
    ASSERT_EQ(focus->target(), calendar->cmdNext[0]);
    const QImage shown = datelet->grab().toImage();
    const QPoint corner = calendar->cmdNext[0]->geometry().bottomLeft() + QPoint(-2, 2);
    const QColor outer = shown.pixelColor(QPointF(corner * scale()).toPoint());
    EXPECT_GE(Contrast::ratio(outer, datelet->palette().color(QPalette::Active, QPalette::Window)), 3.0)
        << outer.name().toStdString();
    datelet->hide();
}

// Gives the test the desktop a user would have: a font size, and a palette, chosen in
// the qt6ct theme's settings.
void chooseDesktopSettings()
{
    const double points = desktopPoints();
    const QString colours = qEnvironmentVariable("TRAYLETS_TEST_COLOURS");
    if (points <= 0 && colours.isEmpty())
        return;
    const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/qt6ct");
    QDir().mkpath(folder);
    QFile conf(folder + QStringLiteral("/qt6ct.conf"));
    if (!conf.open(QIODevice::WriteOnly))
        return;
    QByteArray text = "[Appearance]\nstyle=Fusion\n";
    if (!colours.isEmpty())
        text += "custom_palette=true\ncolor_scheme_path=" + colours.toUtf8() + "\n";
    const QByteArray size = QByteArray::number(points > 0 ? points : 9);
    text += "[Fonts]\ngeneral=\"Sans Serif," + size + ",-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n";
    text += "fixed=\"Monospace," + size + ",-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"\n";
    conf.write(text);
    qputenv("QT_QPA_PLATFORMTHEME", "qt6ct");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale()));
    chooseDesktopSettings();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
