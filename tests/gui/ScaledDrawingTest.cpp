// The tools on a scaled screen (the scale comes from TRAYLETS_TEST_SCALE, 2 unless set):
// the pictures the character map draws itself are made at the device resolution, so at
// 200 % glyphs keep their smooth edges instead of being stretched into 2 x 2 blocks, and
// no text on any of the three panels is cut off. With TRAYLETS_SCREENSHOT_DIR set, the
// calendar with its week column is saved there as a picture to look at.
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

#include <QApplication>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QCursor>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

double scale()
{
    bool ok = false;
    const double value = qEnvironmentVariable("TRAYLETS_TEST_SCALE").toDouble(&ok);
    return ok && value > 0 ? value : 2.0;
}

// Every text of a panel fits the control that shows it.
void expectNoTextCutOff(QWidget *panel)
{
    for (auto *label : panel->findChildren<QLabel *>()) {
        if (label->text().isEmpty() || label->isHidden() || !label->pixmap().isNull())
            continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width());
        EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height() + 2);
    }
    for (auto *button : panel->findChildren<QPushButton *>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 4, button->width());
        EXPECT_LE(button->fontMetrics().height(), button->height());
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

// Starts a tool as the program does, opens its panel and checks its texts.
template <typename ToolType>
void expectNoTextCutOffOnPanelOf(const char *title)
{
    SCOPED_TRACE(title);
    ToolType tool;
    Extras extras(tool);
    extras.load();
    std::unique_ptr<QueryForm> panel(tool.createPanel(extras));
    extras.setPanel(panel.get());
    extras.ShowQueryForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    expectNoTextCutOff(panel.get());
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
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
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
    // A cell inside the grid, one in the last column and one in the last visible row.
    const int lastRowCode = 32 + 16 * (panel->VisibleRows - 1) + 5;
    const QList<int> codes = {'A', '/', lastRowCode};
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
    DateletTool tool;
    Extras extras(tool);
    extras.load();
    std::unique_ptr<QueryForm> panel(tool.createPanel(extras));
    extras.setPanel(panel.get());
    extras.ShowQueryForm();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
    CalendarPanel *calendar = tool.panel();
    ASSERT_FALSE(calendar->lblWeek[0]->isHidden());
    // Laid out in twips like the rest: wider by 360, whatever the scale.
    EXPECT_EQ(panel->width(), panel->metrics().toPixelsX(3855 + 360));
    expectNoTextCutOff(panel.get());

    const QImage shown = panel->grab().toImage();
    ASSERT_EQ(shown.size(), panel->size() * scale());
    if (!qEnvironmentVariableIsEmpty("TRAYLETS_SCREENSHOT_DIR")) {
        const QString name = QStringLiteral("datelet-weeks-%1.png").arg(qRound(scale() * 100));
        shown.save(QDir(qEnvironmentVariable("TRAYLETS_SCREENSHOT_DIR")).filePath(name));
    }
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
    }
    expectNoTextCutOffOnPanelOf<SumletTool>("Sumlet");
    expectNoTextCutOffOnPanelOf<DateletTool>("Datelet");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale()));
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
