#include "HelpForm.h"

#include "Extras.h"
#include "HelpText.h"
#include "Tool.h"
#include "ToolWindows.h"
#include "WindowPlacement.h"
#include "platform/Twips.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
QPointer<HelpForm> openHelp;

const char *const PassedOver = "passedOverByAssistiveTechnology";

// A part of the text box that only holds or draws (its viewport, the empty corner of a
// scroll bar it never shows): never on show to assistive technology.
class PassedOverAccessible : public QAccessibleWidget {
public:
    explicit PassedOverAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Client)
    {
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.invisible = true;
        s.offscreen = true;
        s.focused = false;
        return s;
    }
};

// The help window is a window to assistive technology, not an anonymous pane.
QAccessibleInterface *helpInterface(const QString &, QObject *object)
{
    if (auto *form = qobject_cast<HelpForm *>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget && widget->property(PassedOver).toBool())
        return new PassedOverAccessible(widget);
    return nullptr;
}
} // namespace

HelpForm *HelpForm::current()
{
    return openHelp;
}

void HelpForm::open(Extras &extras)
{
    if (openHelp) {
        bringForward(openHelp);
        return;
    }
    const std::optional<QString> text = LoadHelpText(QCoreApplication::applicationDirPath(), extras.title());
    if (!text) {
        extras.message(MessageIcon::Warning, helpFailureMessage(extras.title()));
        return;
    }
    openHelp = new HelpForm(extras, *text);
    openHelp->show();
    bringForward(openHelp);
}

HelpForm::HelpForm(Extras &extras, const QString &text)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_extras(extras)
{
    static const bool accessibleAsWindow = (QAccessible::installFactory(helpInterface), true);
    Q_UNUSED(accessibleAsWindow);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(extras.title() + QStringLiteral(" Help"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/help.svg")));
    ToolWindows::add(this);

    txtHelp = new QPlainTextEdit(this);
    txtHelp->setReadOnly(true);
    // Selectable and copyable, with a text cursor that the arrow keys, Ctrl+Home and
    // Ctrl+End move and a screen reader follows line by line.
    txtHelp->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtHelp->setAccessibleName(windowTitle());
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll bar tells how far into the help one is; its holder is named for it, the
    // viewport and the empty holder of the never shown horizontal bar are passed over.
    txtHelp->verticalScrollBar()->setAccessibleName(QStringLiteral("Position in the help"));
    txtHelp->verticalScrollBar()->parentWidget()->setAccessibleName(QStringLiteral("Scrolling"));
    txtHelp->viewport()->setProperty(PassedOver, true);
    txtHelp->horizontalScrollBar()->parentWidget()->setProperty(PassedOver, true);
    txtHelp->setFont(ScreenMetrics::current().font(QStringLiteral("Arial"), 9));
    // The file's lines as they stand; a line longer than the window is wide wraps at
    // its edge, so larger fonts still fit.
    txtHelp->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtHelp->setPlainText(text);
    txtHelp->viewport()->setMouseTracking(true);
    txtHelp->viewport()->installEventFilter(this);

    auto *closeKey = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(closeKey, &QShortcut::activated, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(txtHelp);
    resizeFrameAndCentre(this, 6540, 3825);
}

bool HelpForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        m_extras.tool().hideCompanionWindows();
    return QWidget::event(event);
}

bool HelpForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtHelp->viewport() && event->type() == QEvent::MouseMove)
        m_extras.tool().hideCompanionWindows();
    return QWidget::eventFilter(watched, event);
}
