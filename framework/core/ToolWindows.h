#pragma once

#include <QElapsedTimer>
#include <QList>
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
    // The same for a window that is no program window of its own (a small dialog that
    // belongs to the tray icon): it also stays out of task bars and pagers.
    static void addUnlisted(QWidget *window);
    // Marks the tool's panel, which stays above other windows. A window of the tool
    // shown while the panel is up stays above other windows too, for as long as the
    // panel is up, so that it opens over the panel instead of under it.
    static void addPanel(QWidget *panel);
    static bool isToolWindow(const QWidget *window);

    QWidget *lastActivated() const { return m_lastActivated; }
    // True when the window the system holds active is the tool window activated last,
    // or while an activation is on its way to one of the tool's windows.
    bool lastActivatedIsActive() const;

    // Asks the window manager to activate the window. It answers when it gets to it,
    // which on a busy desktop can take a while; the same holds when the active tool
    // window closes and the activation goes back to the one beneath. Until a tool
    // window is activated, for a short time at most, the tool counts as active, so
    // that nothing takes its windows for left behind.
    void requestActivation(QWidget *window);
    static constexpr int activationWaitMs = 2000;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ToolWindows();
    QPointer<QWidget> m_lastActivated;
    QPointer<QWidget> m_panel;
    QList<QPointer<QWidget>> m_keptAbove;
    bool m_activationAwaited = false;
    QElapsedTimer m_awaitedSince;
    void awaitActivation();
    void standAbovePanel(QWidget *window);
    void releaseFromAbove();
};
