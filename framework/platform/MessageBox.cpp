#include "MessageBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace {

std::function<MessageAnswer(const MessageRequest &)> &responder()
{
    static std::function<MessageAnswer(const MessageRequest &)> instance;
    return instance;
}

QMessageBox::Icon toQt(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

// A box sizes itself to its text and buttons only, so a short message ("Syntax Error", or
// none) would leave the window manager too narrow a title bar for the caption. The box's
// own layout gets a strut as wide as the caption plus room for the title bar's icon and
// buttons.
void widenForCaption(QMessageBox &box)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (!grid)
        return;
    const QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
    const int captionWidth = QFontMetrics(titleFont).horizontalAdvance(box.windowTitle());
    const int decoration = 6 * QFontMetrics(titleFont).height() + 40;
    grid->addItem(new QSpacerItem(captionWidth + decoration, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

} // namespace

void setMessageResponder(std::function<MessageAnswer(const MessageRequest &)> answer)
{
    responder() = std::move(answer);
}

MessageAnswer showMessage(const MessageRequest &request, QWidget *parent)
{
    if (responder())
        return responder()(request);

    QMessageBox box(toQt(request.icon), request.caption, request.text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    if (request.buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
    }
    widenForCaption(box);
    const int result = box.exec();
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    return result == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
}
