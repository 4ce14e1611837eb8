// The yardstick for bench/measure.py: the least a Qt tray utility can be. A QApplication,
// a tray icon and a small frameless panel with one line of text, nothing else.
//
// It goes through the same life as the tools: the panel shows at start (as their splash
// does) and hides after 2.5 seconds or when it loses activation; a left click on the tray
// icon shows it again, Escape or losing activation hides it.
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

class Panel : public QWidget {
public:
    Panel()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    {
        setWindowTitle(QStringLiteral("Floor"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Floor panel"), this));
        resize(240, 160);
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::WindowDeactivate)
            hide();
        return QWidget::event(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            hide();
        else
            QWidget::keyPressEvent(event);
    }
};

QIcon squareIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(4, 4, 24, 24, QColor(40, 90, 160));
    return QIcon(pixmap);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    Panel panel;
    QSystemTrayIcon icon(squareIcon());
    icon.setToolTip(QStringLiteral("Floor"));
    QObject::connect(&icon, &QSystemTrayIcon::activated, &panel, [&panel](QSystemTrayIcon::ActivationReason reason) {
        if (reason != QSystemTrayIcon::Trigger || panel.isVisible())
            return;
        panel.move(QCursor::pos() - QPoint(panel.width(), panel.height()));
        panel.show();
        panel.raise();
        panel.activateWindow();
    });
    icon.show();

    panel.move(400, 300);
    panel.show();
    QTimer::singleShot(2500, &panel, &QWidget::hide);
    return QApplication::exec();
}
