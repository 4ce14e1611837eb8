// The smallest tray program: proves that the virtual desktop docks a tray icon and
// delivers a real click to it. Prints one line per activation.
#include <QApplication>
#include <QPixmap>
#include <QSystemTrayIcon>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QPixmap picture(16, 16);
    picture.fill(Qt::darkGreen);
    QSystemTrayIcon icon{QIcon(picture)};
    icon.setToolTip(QStringLiteral("Tray probe"));
    QObject::connect(&icon, &QSystemTrayIcon::activated, [](QSystemTrayIcon::ActivationReason reason) {
        std::printf("activated %d\n", static_cast<int>(reason));
        std::fflush(stdout);
    });
    icon.show();
    return app.exec();
}
