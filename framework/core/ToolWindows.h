#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

// Keeps track of which of the tool's own windows (the panel, its dialogs, help, About,
// splash: not message boxes or menus) was activated last.
class ToolWindows : public QObject {
    Q_OBJECT
public:
    static ToolWindows &instance();

    // Marks a top-level window as one of the tool's own.
    static void add(QWidget *window);
    static bool isToolWindow(const QWidget *window);

    QWidget *lastActivated() const { return m_lastActivated; }
    // True when the window the system holds active is the tool window activated last.
    bool lastActivatedIsActive() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolWindows();
    QPointer<QWidget> m_lastActivated;
};
