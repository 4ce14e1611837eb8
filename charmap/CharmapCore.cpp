#include "CharmapCore.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace Charmap {

namespace {

// Windows-1252 codes 128 to 159. The unassigned ones keep their own value, as the C1
// control characters, so that every byte has a character and back.
constexpr std::array<char16_t, 32> high1252 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int clampInt(std::int64_t value, int low, int high)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

} // namespace

QChar charForCode(int code)
{
    if (code >= 128 && code <= 159)
        return QChar(high1252[static_cast<std::size_t>(code - 128)]);
    return QChar(static_cast<char16_t>(code & 0xFF));
}

std::optional<int> codeForChar(QChar ch)
{
    const char16_t u = ch.unicode();
    if (u < 128 || (u >= 160 && u <= 255))
        return static_cast<int>(u);
    for (std::size_t i = 0; i < high1252.size(); ++i) {
        if (high1252[i] == u)
            return static_cast<int>(128 + i);
    }
    return std::nullopt;
}

std::int64_t roundEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value)); // the default mode rounds halves to even
}

int cellSizeFor(double innerWidthPixels, double scrollBarWidthPixels)
{
    const std::int64_t free = roundEven(innerWidthPixels - scrollBarWidthPixels);
    return static_cast<int>(std::max<std::int64_t>(free / Columns, 1));
}

int scrollMaximum(int visibleRows)
{
    return MaxRows - std::clamp(visibleRows, 1, MaxRows);
}

int codeAtPoint(double x, double y, int cellSize, int scrollValue)
{
    const auto column = static_cast<std::int64_t>(std::floor(x / cellSize));
    const auto row = static_cast<std::int64_t>(std::floor(y / cellSize)) + scrollValue + 2;
    return clampInt(column, 0, 15) + 16 * clampInt(row, 0, 15);
}

std::optional<QRect> cellRect(int code, int cellSize, int scrollValue, int visibleRows)
{
    const int row = code / 16 - 2 - scrollValue;
    if (row < 0 || row >= visibleRows)
        return std::nullopt;
    const int column = code % 16;
    return QRect(column * cellSize, row * cellSize, cellSize, cellSize);
}

QString infoText(int code)
{
    return QString(charForCode(code)) + QStringLiteral(" - character ")
        + QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0')) + QStringLiteral(" (")
        + QString::number(code, 16).toUpper() + QStringLiteral("h)");
}

bool IsSelected(const QString &selection, int code)
{
    return selection.contains(charForCode(code), Qt::CaseSensitive);
}

void SetCharSelected(QString &selection, bool add, int code)
{
    const QChar ch = charForCode(code);
    if (add)
        selection.append(ch);
    else
        selection.remove(ch, Qt::CaseSensitive);
}

QString selectionAfterClick(const QString &selection, int code, bool shift, bool ctrl)
{
    QString result = selection;
    if (ctrl) {
        SetCharSelected(result, !IsSelected(result, code), code);
        return result;
    }
    int anchor = 0;
    if (!selection.isEmpty()) {
        const std::optional<int> first = codeForChar(selection.front());
        if (first && *first >= FirstCode)
            anchor = *first;
    }
    result.clear();
    if (shift && anchor > 0 && anchor != code) {
        const int step = code > anchor ? 1 : -1;
        for (int c = anchor;; c += step) {
            SetCharSelected(result, true, c);
            if (c == code)
                break;
        }
    } else {
        SetCharSelected(result, true, code);
    }
    return result;
}

int rowsForHeight(double wantedHeightTwips, double fixedHeightTwips, int cellSize, double twipsPerPixelY)
{
    const double wanted = static_cast<double>(roundEven(wantedHeightTwips));
    const std::int64_t rows = roundEven((wanted - fixedHeightTwips) / (cellSize * twipsPerPixelY));
    return clampInt(rows, 1, MaxRows);
}

double heightForRows(int rows, double fixedHeightTwips, int cellSize, double twipsPerPixelY)
{
    return static_cast<double>(roundEven(rows * cellSize * twipsPerPixelY + fixedHeightTwips));
}

double bandTop(double boxTop, double boxHeight, double panelInnerHeight, double controlHeight)
{
    return boxTop + boxHeight + static_cast<double>(roundEven(panelInnerHeight - boxHeight - boxTop - controlHeight) / 2);
}

QPointF charViewPosition(double panelLeft, double panelTop, double panelWidth, double viewWidth, double viewHeight,
                         double screenHeight)
{
    double left = panelLeft - viewWidth - 60;
    if (left < 0)
        left = panelLeft + panelWidth + 60;
    double top = panelTop;
    if (top < 0)
        top = 0;
    if (top + viewHeight > screenHeight)
        top = screenHeight - viewHeight;
    return {left, top};
}

int preselectIndex(const QStringList &fonts, const QString &name)
{
    if (fonts.isEmpty())
        return -1;
    const QString wanted = name.toUpper();
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts[i].toUpper() == wanted)
            return i;
    }
    return 0;
}

} // namespace Charmap
