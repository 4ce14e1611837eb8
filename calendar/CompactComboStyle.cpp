#include "CompactComboStyle.h"

#include <QStyleOptionComplex>

namespace {
constexpr int ArrowWidth = 14;
constexpr int FrameWidth = 2;
} // namespace

CompactComboStyle::CompactComboStyle(QObject *parent)
{
    // Built on whatever style the application uses, which stays the application's.
    setParent(parent);
}

int CompactComboStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                                 QStyleHintReturn *returnData) const
{
    // A list that drops down below the box, a dozen entries high, rather than a menu
    // of every entry laid over the box.
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect CompactComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                                        const QWidget *widget) const
{
    if (control == CC_ComboBox && (part == SC_ComboBoxArrow || part == SC_ComboBoxEditField)) {
        const QRect r = option->rect;
        const QRect box = part == SC_ComboBoxArrow
                              ? QRect(r.right() - ArrowWidth + 1, r.top(), ArrowWidth, r.height())
                              : QRect(r.left() + FrameWidth, r.top() + FrameWidth,
                                      r.width() - ArrowWidth - FrameWidth, r.height() - 2 * FrameWidth);
        return visualRect(option->direction, r, box);
    }
    return QProxyStyle::subControlRect(control, option, part, widget);
}
