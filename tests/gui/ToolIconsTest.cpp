// The tools' icons are drawn from the pixels their build rendered from the SVGs, so the
// programs load no SVG renderer and no image plugin.
#include "DateletTool.h"
#include "GlyphletTool.h"
#include "SumletTool.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The image libraries and plugins this process has loaded, from its memory map.
QStringList loadedImageLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("(no memory map)")};
    QStringList found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.contains("libQt6Svg") || line.contains("/imageformats/") || line.contains("/iconengines/"))
            found << QString::fromLocal8Bit(line.mid(line.lastIndexOf('/') + 1));
    }
    found.removeDuplicates();
    return found;
}

// The SVG drawn at a size as the build draws it, centred in a transparent square.
QImage renderedFromSvg(const QString &name, int side)
{
    QImageReader reader(QStringLiteral(TRAYLETS_ICON_DIR "/%1.svg").arg(name));
    QSize drawn = reader.size();
    drawn.scale(side, side, Qt::KeepAspectRatio);
    reader.setScaledSize(drawn);
    const QImage picture = reader.read();
    QImage square(side, side, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter(&square).drawImage((side - picture.width()) / 2, (side - picture.height()) / 2, picture);
    return square;
}

// The largest difference of any colour channel, alpha included, over all pixels.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    if (x.size() != y.size())
        return 255;
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row), q = y.pixel(column, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

struct Drawn {
    int side;
    QImage image;
};

} // namespace

TEST(ToolIcons, EachToolsIconIsItsSvgAtEverySizeWithoutAnSvgRendererOrImagePlugin)
{
    const struct {
        const char *name;
        std::unique_ptr<Tool> tool;
    } tools[] = {
        {"sumlet", std::make_unique<SumletTool>()},
        {"glyphlet", std::make_unique<GlyphletTool>()},
        {"datelet", std::make_unique<DateletTool>()},
    };
    // The sizes a tray host, a title bar and the panels ask for, each rendered.
    const int renderedSides[] = {16, 22, 24, 32, 48, 64, 128, 256};
    QList<Drawn> drawn[3];
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(tools[t].name);
        const QIcon icon = tools[t].tool->icon();
        ASSERT_FALSE(icon.isNull());
        // Listed as a scalable icon is: window icons get Qt's usual sizes.
        EXPECT_TRUE(icon.availableSizes().isEmpty());
        for (const int side : renderedSides)
            drawn[t].append({side, icon.pixmap(QSize(side, side), 1.0).toImage()});
        // A size between two renderings, and one above the largest, scaled to fit.
        for (const int side : {40, 300})
            EXPECT_EQ(icon.pixmap(QSize(side, side), 1.0).size(), QSize(side, side));
        // A disabled icon is greyed as Qt's own are.
        const QImage normal = icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal).toImage();
        const QImage disabled = icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled).toImage();
        EXPECT_EQ(disabled.size(), normal.size());
        EXPECT_GT(largestDifference(disabled, normal), 16);
        // Painted at the device's pixel ratio: a 32-pixel square on a 2x image is the
        // 64-pixel rendering.
        QImage painted(64, 64, QImage::Format_ARGB32_Premultiplied);
        painted.setDevicePixelRatio(2.0);
        painted.fill(Qt::transparent);
        {
            QPainter painter(&painted);
            icon.paint(&painter, QRect(0, 0, 32, 32));
        }
        painted.setDevicePixelRatio(1.0);
        EXPECT_LE(largestDifference(painted, drawn[t][5].image), 1);
    }
    EXPECT_EQ(loadedImageLibraries(), QStringList());

    // Only now, for the comparison, is the SVG plugin loaded.
    for (int t = 0; t < 3; ++t) {
        SCOPED_TRACE(tools[t].name);
        for (const Drawn &d : drawn[t]) {
            SCOPED_TRACE(d.side);
            EXPECT_LE(largestDifference(d.image, renderedFromSvg(QString::fromLatin1(tools[t].name), d.side)), 1);
        }
    }
}
