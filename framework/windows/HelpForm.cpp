#include "HelpForm.h"

#include "Extras.h"
#include "HelpText.h"
#include "Tool.h"
#include "ToolWindows.h"
#include "WindowPlacement.h"
#include "platform/Twips.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {
QPointer<HelpForm> openHelp;
}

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
