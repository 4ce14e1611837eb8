#pragma once

#include <QProxyStyle>

// The application's style with a narrower drop-down arrow on combo boxes, so that a
// month name or a year fits the choosers' fixed widths on the calendar's panel, and
// lists that drop down a dozen entries high.
class CompactComboStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CompactComboStyle(QObject *parent);

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override;
};
