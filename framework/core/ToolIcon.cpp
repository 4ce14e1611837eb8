/*
 * Gives each tool an icon backed by raw pixel renderings compiled into the resources, so no image
 * decoder is needed. toolIcon wraps a RenderedIconEngine, whose pixmap() looks for the smallest
 * rendering at least as large as the request, falls back to the largest, scales it to the exact
 * size and restyles it for non-normal modes. paint() goes through pixmap() at the device's pixel
 * ratio.
 */
#include "ToolIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QResource>
#include <QStyle>
#include <QStyleOption>

#include <array>

namespace {

// The sizes the build renders (cmake/ToolIcons.cmake), smallest first.
constexpr std::array renderedSides{TRAYLETS_ICON_SIZES};

class RenderedIconEngine : public QIconEngine {
public:
    explicit RenderedIconEngine(const QString &name)
        : m_folder(QStringLiteral(":/icons/") + name + QLatin1Char('/'))
    {
    }

    QIconEngine *clone() const override { return new RenderedIconEngine(*this); }
    QString key() const override { return QStringLiteral("traylets-rendered"); }
    // The icon counts as null when the smallest size's rendering is missing or has the wrong byte
    // count.
    bool isNull() override { return rendering(renderedSides.front()).isNull(); }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return {};
        // With sides of 16, 32 and 64, a 20×40 request gives wanted 40 and picks 64, and a 100×100
        // request matches none and keeps the largest, 64.
        const int wanted = qMax(size.width(), size.height());
        int side = renderedSides.back();
        for (const int rendered : renderedSides) {
            if (rendered >= wanted) {
                side = rendered;
                break;
            }
        }
        QImage image = rendering(side);
        if (image.isNull())
            return {};
        // The rendering is square, so a non-square request yields a square of its shorter side.
        if (image.size() != size)
            image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap pixmap = QPixmap::fromImage(std::move(image));
        // Only a QApplication has a style to restyle with; under a bare QGuiApplication the plain
        // pixmap is returned.
        if (mode != QIcon::Normal && qobject_cast<QApplication *>(QCoreApplication::instance())) {
            // Greyed for a disabled item, tinted for a selected one, as Qt's own icons are.
            QStyleOption option;
            option.palette = QApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Asking for rect size times the ratio keeps the picture sharp on high-density screens.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), drawn);
    }

private:
    // The rendering of one size, or a null image where it is missing or cut short.
    QImage rendering(int side) const
    {
        const QResource resource(m_folder + QString::number(side) + QStringLiteral(".rgba"));
        const QByteArray bytes = resource.uncompressedData();
        // The resource must hold exactly side × side × 4 bytes; a shorter or longer one yields a
        // null image.
        if (bytes.size() != qsizetype(side) * side * 4)
            return {};
        // The QImage only borrows the buffer of bytes, which dies on return, so copy() gives it
        // its own pixels.
        return QImage(reinterpret_cast<const uchar *>(bytes.constData()), side, side, side * 4,
                      QImage::Format_RGBA8888_Premultiplied)
            .copy();
    }

    QString m_folder;
};

} // namespace

QIcon toolIcon(const QString &name)
{
    return QIcon(new RenderedIconEngine(name));
}
