#pragma once

#include <QTimer>
#include <QWidget>

class Extras;
class QLabel;

// Shown for a moment at start-up: the tool's name, version, information text and a hint
// on how to open it. Gone after 2.5 seconds or as soon as another window becomes active.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static SplashScreen *show(Extras &extras);

    QLabel *imgIcon;
    QLabel *lblTitle;
    QLabel *lblVersion;
    QLabel *lblInfo;
    QLabel *lblHelp;
    QTimer timUnload;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit SplashScreen(Extras &extras);
};
