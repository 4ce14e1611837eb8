/*
 * Window-free rules of the character map: code-page conversion, geometry of the 16-column grid of
 * codes 32 to 255, cursor moves, edits of the selection string, sums for resizing and placement,
 * and font family names. A scroll value counts hidden rows from table row 2, which holds code 32.
 * Callers pass in sizes in pixels or twips, and the only state kept between calls is the compiled
 * pattern for foundry tags.
 */
#include "CharmapCore.h"

#include <QRegularExpression>
#include <QSet>

#include "Windows1252.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace Charmap {

namespace {

int clampInt(std::int64_t value, int low, int high)
{
    // Clamping in 64 bits before narrowing keeps a far-off point's huge row or column from
    // wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(value, low, high));
}

} // namespace

QChar charForCode(int code)
{
    // Only the low byte counts, so 288 gives the same character as 32.
    return Windows1252::toChar(static_cast<unsigned char>(code & 0xFF));
}

std::optional<int> codeForChar(QChar ch)
{
    if (const std::optional<unsigned char> code = Windows1252::fromChar(ch))
        return static_cast<int>(*code);
    return std::nullopt;
}

std::int64_t roundEven(double value)
{
    return static_cast<std::int64_t>(std::nearbyint(value)); // the default mode rounds halves to even
}

int cellSizeFor(double innerWidthPixels, double scrollBarWidthPixels)
{
    // Inner width 500.4 with a 17-pixel bar leaves 483.4, rounded to 483; 483 / 16 gives cells of
    // 30. The floor of 1 keeps codeAtPoint from dividing by zero.
    const std::int64_t free = roundEven(innerWidthPixels - scrollBarWidthPixels);
    return static_cast<int>(std::max<std::int64_t>(free / Columns, 1));
}

int scrollMaximum(int visibleRows)
{
    // With 10 visible rows the bar reaches 4; with 14 or more it reaches 0.
    return MaxRows - std::clamp(visibleRows, 1, MaxRows);
}

int codeAtPoint(double x, double y, int cellSize, int scrollValue)
{
    const auto column = static_cast<std::int64_t>(std::floor(x / cellSize));
    // The + 2 turns a visible row into a table row: y = 45 with cells of 30 and scroll 3 gives 1 +
    // 3 + 2 = 6, the codes 96 to 111.
    const auto row = static_cast<std::int64_t>(std::floor(y / cellSize)) + scrollValue + 2;
    return clampInt(column, 0, 15) + 16 * clampInt(row, 0, 15);
}

std::optional<QRect> cellRect(int code, int cellSize, int scrollValue, int visibleRows)
{
    // The row is counted from the top visible row.
    const int row = code / 16 - 2 - scrollValue;
    if (row < 0 || row >= visibleRows)
        return std::nullopt;
    const int column = code % 16;
    return QRect(column * cellSize, row * cellSize, cellSize, cellSize);
}

int cursorAfterKey(int code, CursorKey key, int visibleRows)
{
    const int row = code / Columns;
    const int column = code % Columns;
    const int firstRow = FirstCode / Columns;
    const int lastRow = LastCode / Columns;
    const int page = std::clamp(visibleRows, 1, MaxRows);
    int next = code;
    switch (key) {
    case CursorKey::Left: next = code - 1; break;
    case CursorKey::Right: next = code + 1; break;
    case CursorKey::Up: next = row > firstRow ? code - Columns : code; break;
    case CursorKey::Down: next = row < lastRow ? code + Columns : code; break;
    case CursorKey::RowStart: next = row * Columns; break;
    case CursorKey::RowEnd: next = row * Columns + Columns - 1; break;
    case CursorKey::First: next = FirstCode; break;
    case CursorKey::Last: next = LastCode; break;
    // From 200 (table row 12, column 8) with 5 rows on show, PageUp goes to row 7, code 120;
    // PageDown stops at row 15, code 248.
    case CursorKey::PageUp: next = std::max(row - page, firstRow) * Columns + column; break;
    case CursorKey::PageDown: next = std::min(row + page, lastRow) * Columns + column; break;
    }
    // The final clamp stops Left at 32 and Right at 255.
    return std::clamp(next, FirstCode, LastCode);
}

int scrollToShow(int code, int scrollValue, int visibleRows)
{
    // Code 200 is visible row 10; with scroll 0 and 5 rows on show, the value becomes 10 - 5 + 1 =
    // 6.
    const int row = code / Columns - 2;
    int value = scrollValue;
    if (row < value)
        value = row;
    else if (row >= value + visibleRows)
        value = row - visibleRows + 1;
    return std::clamp(value, 0, scrollMaximum(visibleRows));
}

int codeOnShow(int code, int scrollValue, int visibleRows)
{
    // The row is held inside the visible window, and the column stays the same.
    const int row = std::clamp(code / Columns - 2, scrollValue, scrollValue + std::max(visibleRows, 1) - 1);
    return std::clamp((row + 2) * Columns + code % Columns, FirstCode, LastCode);
}

QString infoText(int code)
{
    // The code is padded to three decimal digits and shown in capital hex: 65 gives "065 (41h)".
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
    // 0 stands for no anchor; a real anchor is at least 32.
    int anchor = 0;
    if (!selection.isEmpty()) {
        const std::optional<int> first = codeForChar(selection.front());
        if (first && *first >= FirstCode)
            anchor = *first;
    }
    result.clear();
    if (shift && anchor > 0 && anchor != code) {
        const int step = code > anchor ? 1 : -1;
        // Selection "E" (69) with a Shift click on 65 appends E, D, C, B, A in that order, so the
        // anchor stays first for the next Shift click.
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
    // Wanted 4000.5 twips rounds to 4000; with 1000 fixed, cells of 30 and 15 twips a pixel, 3000
    // / 450 = 6.67 gives 7 rows.
    const std::int64_t rows = roundEven((wanted - fixedHeightTwips) / (cellSize * twipsPerPixelY));
    return clampInt(rows, 1, MaxRows);
}

double heightForRows(int rows, double fixedHeightTwips, int cellSize, double twipsPerPixelY)
{
    return static_cast<double>(roundEven(rows * cellSize * twipsPerPixelY + fixedHeightTwips));
}

double bandTop(double boxTop, double boxHeight, double panelInnerHeight, double controlHeight)
{
    // The leftover height is rounded to whole twips and then halved with integer division: 301
    // gives 150.
    return boxTop + boxHeight + static_cast<double>(roundEven(panelInnerHeight - boxHeight - boxTop - controlHeight) / 2);
}

QPointF charViewPosition(double panelLeft, double panelTop, double panelWidth, double viewWidth, double viewHeight,
                         const QRectF &monitor)
{
    // The view goes 60 twips clear of the panel's edge.
    double left = panelLeft - viewWidth - 60;
    if (left < monitor.left())
        left = panelLeft + panelWidth + 60;
    double top = panelTop;
    if (top < monitor.top())
        top = monitor.top();
    // This runs after the top check, so a view taller than the monitor ends up above its top.
    if (top + viewHeight > monitor.top() + monitor.height())
        top = monitor.top() + monitor.height() - viewHeight;
    return {left, top};
}

QString plainFamily(const QString &family)
{
    // Matches a name that ends in whitespace and one bracketed tag, and captures the name before
    // them.
    static const QRegularExpression foundryTag(QStringLiteral("^(.*\\S)\\s+\\[[^\\[\\]]*\\]$"));
    const QRegularExpressionMatch match = foundryTag.match(family);
    return match.hasMatch() ? match.captured(1) : family;
}

QStringList plainFamilies(const QStringList &families)
{
    QStringList plain;
    QSet<QString> seen;
    for (const QString &family : families) {
        const QString name = plainFamily(family);
        // The first family met with a plain name keeps its place, and later ones with the same
        // name are dropped.
        if (seen.contains(name))
            continue;
        seen.insert(name);
        plain << name;
    }
    return plain;
}

int preselectIndex(const QStringList &fonts, const QString &name)
{
    if (fonts.isEmpty())
        return -1;
    // Comparing in capitals makes the match ignore case; with no match, entry 0 is chosen.
    const QString wanted = name.toUpper();
    for (int i = 0; i < fonts.size(); ++i) {
        if (fonts[i].toUpper() == wanted)
            return i;
    }
    return 0;
}

} // namespace Charmap
