// Renders one SVG icon to PNG files of the given sizes for the hicolor icon theme:
//
//   render_icons ICON.svg OUTDIR NAME SIZE...
//
// writes OUTDIR/<SIZE>x<SIZE>/apps/NAME.png for each size. With --raw first it writes
// OUTDIR/<SIZE>.rgba instead: the bare pixels, premultiplied RGBA bytes row by row, as
// the programs compile them in and draw them without any image decoder (toolIcon()).
// The SVG is drawn through Qt's SVG image plugin at each size, so small sizes are
// rendered, not scaled down from a bitmap.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTextStream>


namespace {

int fail(const QString &text)
{
    QTextStream(stderr) << "render_icons: " << text << '\n';
    return 1;
}

// A build run has no session: the runtime-folder notice from start-up is noise there.
void quietStartup(QtMsgType type, const QMessageLogContext &, const QString &text)
{
    if (!text.startsWith(QLatin1String("QStandardPaths:")))
        QTextStream(stderr) << (type == QtWarningMsg ? "render_icons: warning: " : "render_icons: ") << text << '\n';
}

} // namespace

int main(int argc, char **argv)
{
    // A build step: no display is needed or wanted.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietStartup);
    QGuiApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    const bool raw = args.size() > 1 && args[1] == QLatin1String("--raw");
    if (raw)
        args.removeAt(1);
    if (args.size() < 5)
        return fail(QStringLiteral("usage: render_icons [--raw] ICON.svg OUTDIR NAME SIZE..."));
    const QString source = args[1];
    const QString outDir = args[2];
    const QString name = args[3];

    for (qsizetype i = 4; i < args.size(); ++i) {
        bool ok = false;
        const int size = args[i].toInt(&ok);
        if (!ok || size <= 0 || size > 4096)
            return fail(QStringLiteral("bad size: %1").arg(args[i]));

        QImageReader reader(source);
        if (!reader.canRead())
            return fail(QStringLiteral("cannot read %1: %2 (is Qt's SVG image plugin installed?)")
                            .arg(source, reader.errorString()));
        // Keep the drawing's proportions and centre it in the square.
        QSize drawn = reader.size();
        if (drawn.isEmpty())
            drawn = QSize(size, size);
        drawn.scale(size, size, Qt::KeepAspectRatio);
        reader.setScaledSize(drawn);
        const QImage picture = reader.read();
        if (picture.isNull())
            return fail(QStringLiteral("cannot render %1: %2").arg(source, reader.errorString()));

        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        {
            QPainter painter(&icon);
            painter.drawImage((size - picture.width()) / 2, (size - picture.height()) / 2, picture);
        }

        if (raw) {
            if (!QDir().mkpath(outDir))
                return fail(QStringLiteral("cannot create %1").arg(outDir));
            const QImage pixels = icon.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            QFile file(QStringLiteral("%1/%2.rgba").arg(outDir).arg(size));
            if (!file.open(QIODevice::WriteOnly))
                return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
            for (int y = 0; y < pixels.height(); ++y)
                file.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), qint64(pixels.width()) * 4);
            if (!file.flush())
                return fail(QStringLiteral("cannot write %1").arg(file.fileName()));
            continue;
        }
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        if (!QDir().mkpath(dir))
            return fail(QStringLiteral("cannot create %1").arg(dir));
        const QString target = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!icon.save(target, "PNG"))
            return fail(QStringLiteral("cannot write %1").arg(target));
    }
    return 0;
}
