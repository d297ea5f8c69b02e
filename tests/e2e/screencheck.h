/*
 * Checks a shown grid and a window's captions for layout faults and returns each fault as one
 * readable line, so an empty list means the screen passed. gridProblems renders the grid through
 * DrawnTexts and sorts every drawn text by where its center falls: header, data cells or footer.
 * Each text is then held against the section, cell or footer cell it lies in. looksLikeValue
 * limits the cell check to amounts, quantities and dates, and inside gives every comparison half a
 * pixel of slack. captionProblems checks labels and buttons against their size hints, their holder
 * and the window's rectangle.
 */
#pragma once

// What the screen test looks for in a shown window: every header, amount and date of a grid drawn
// whole inside its cell, room for enough rows, no sideways scrolling, captions that fit their controls.

#include "platform/grid/gridfooter.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"
#include "tests/e2e/drawntexts.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>

namespace screens {

using PaintedTexts = DrawnTexts;

// An amount, a quantity or a date as the Turkish locale shows them.
inline bool looksLikeValue(const QString &text)
{
    // Digits and dots (the thousands separators), a comma, decimals and an optional " TL".
    // "1.234,50 TL" and "-3,00" match; "1234" has no comma and is not checked as a value.
    static const QRegularExpression number(QStringLiteral("^-?[0-9.]+,[0-9]+( TL)?$"));
    // Day, month and a four-digit year joined by dots, optionally followed by a time made of
    // digits, colons and dots.
    static const QRegularExpression date(QStringLiteral("^[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{4}( [0-9:.]+)?$"));
    return number.match(text).hasMatch() || date.match(text).hasMatch();
}

// Half a pixel of slack on every edge absorbs fractional glyph widths against whole-pixel cells.
// An inner right edge of 100.4 passes against an outer right of 100; 100.6 fails.
inline bool inside(const QRectF &inner, const QRectF &outer)
{
    return inner.left() >= outer.left() - 0.5 && inner.right() <= outer.right() + 0.5 &&
           inner.top() >= outer.top() - 0.5 && inner.bottom() <= outer.bottom() + 0.5;
}

// How many rows the grid shows from its top: the rows it has, then rows one line high in the room
// left below them.
inline int rowsInView(GridView *grid)
{
    // Rows are walked top to bottom, skipping hidden ones, and only rows that fit whole are
    // counted. When every row fits, the leftover height is filled with one-line rows, rounded
    // down. A 300 px viewport with three 40 px rows has used 120, so with a line height of 20 the
    // result is 3 + 180 / 20 = 12.
    QTableView *table = grid->tableView();
    const int height = table->viewport()->height();
    int used = 0;
    int rows = 0;
    for (int r = 0; r < table->model()->rowCount(); ++r) {
        if (table->isRowHidden(r))
            continue;
        // The first row that runs past the lower edge ends the count, even when rows after it are
        // hidden or short.
        if (used + table->rowHeight(r) > height)
            return rows;
        used += table->rowHeight(r);
        ++rows;
    }
    return rows + (height - used) / grid->lineRowHeight();
}

// Everything wrong with a shown grid; empty when it is fine.
inline QStringList gridProblems(GridView *grid, int minRows)
{
    QStringList problems;
    const QString name = grid->objectName();
    QTableView *table = grid->tableView();
    // A hidden grid yields only this one problem, since its geometry and painting are not checked.
    if (!grid->isVisible())
        return {name + QStringLiteral(": not shown")};
    // Sideways scrolling is a fault where the shown columns, each at its narrowest (header on two
    // lines, every amount whole), fit the grid; then nothing may be cut at its edges either.
    int narrowest = 0;
    // canFit decides two things: whether a horizontal scroll bar counts as a fault, and whether
    // texts must also stay inside the visible area rather than only inside their own section or
    // cell.
    for (GridColumn *column : grid->visibleColumns())
        narrowest += grid->columnFloor(column);
    const bool canFit = narrowest <= grid->availableColumnWidth();
    if (canFit && table->horizontalScrollBar()->maximum() > 0)
        problems << QStringLiteral("%1: scrolls sideways by %2 px")
                        .arg(name)
                        .arg(table->horizontalScrollBar()->maximum());
    // The minimum row count is skipped when minRows is zero or negative.
    if (minRows > 0 && rowsInView(grid) < minRows)
        problems
            << QStringLiteral("%1: room for %2 rows, %3 wanted").arg(name).arg(rowsInView(grid)).arg(minRows);

    // The whole grid is rendered once, and every box is in the grid's coordinates, so each area
    // below is placed by mapping its widget's origin into the grid.
    const PaintedTexts painted(grid);
    GridHeader *header = grid->header();
    const QPoint headerAt = header->viewport()->mapTo(grid, QPoint(0, 0));
    const QRect headerArea(headerAt, header->viewport()->size());
    const QPoint cellsAt = table->viewport()->mapTo(grid, QPoint(0, 0));
    const QRect cellsArea(cellsAt, table->viewport()->size());
    GridFooter *footer = grid->footer();
    const QPoint footerAt = footer->mapTo(grid, QPoint(0, 0));
    // A hidden footer gets an empty rectangle, which contains no point, so no text is ever taken
    // as a footer text.
    const QRect footerArea = footer->isVisible() ? QRect(footerAt, footer->size()) : QRect();
    QSet<int> headersDrawn;
    // Each text is classified by its center, tested against header, cells and footer in that
    // order; a text outside all three is ignored.
    for (const PaintedTexts::Text &t : painted.texts) {
        const QPoint center = t.box.center().toPoint();
        if (headerArea.contains(center)) {
            // logicalIndexAt takes a viewport x, so the header's offset inside the grid is
            // subtracted first. Drawn sections are recorded for the later check that every fully
            // shown header was painted.
            const int logical = header->logicalIndexAt(center.x() - headerAt.x());
            GridColumn *column = grid->columnAt(logical);
            if (!column)
                continue;
            headersDrawn << logical;
            const QRect section(headerAt.x() + header->sectionViewportPosition(logical), headerAt.y(),
                                header->sectionSize(logical), header->viewport()->height());
            // When the columns can fit, the text must also stay inside the header's visible part,
            // so a caption running past the viewport edge is a fault; otherwise only its own
            // section counts.
            if (!inside(t.box, canFit ? section.intersected(headerArea) : section))
                problems << QStringLiteral("%1: header \"%2\" cut (\"%3\" in %4 px)")
                                .arg(name, column->headerText(), t.text)
                                .arg(section.width());
        } else if (cellsArea.contains(center)) {
            // indexAt takes viewport coordinates, hence the subtraction of the viewport's origin.
            const QModelIndex index = table->indexAt(center - cellsAt);
            GridColumn *column = grid->columnAt(index.column());
            // Only data rows are checked; other row kinds and points outside any column are
            // skipped.
            if (!column || grid->rowsModel()->rowKind(index.row()) != GridRowsModel::DataRow)
                continue;
            // The grid's own display text for the source record is the expected text, so a drawn
            // text that was shortened or elided differs from it. Names and codes fail
            // looksLikeValue and may be cut without a fault.
            const QString full = grid->displayText(column, grid->rowsModel()->sourceRow(index.row()));
            if (!looksLikeValue(full))
                continue;
            const QRect cell = table->visualRect(index).translated(cellsAt);
            // A row the viewport's lower edge cuts is scrolled, not cut: only the sides count there.
            const QRectF sides(cellsArea.left(), cell.top(), cellsArea.width(), cell.height());
            // QString::arg fills the lowest-numbered placeholder first, so %14 and %15 at the
            // front of the message receive the last two arguments, the value-column flag and the
            // column floor.
            if (t.text != full || !inside(t.box, cell) || (canFit && !inside(t.box, sides)))
                problems << QStringLiteral("[value %14 floor %15] %1: \"%2\" of %3 shown as \"%4\" in %5 px "
                                           "(text %6,%7 %8×%9; cell %10,%11 %12×%13)")
                                .arg(name, full, column->headerText(), t.text)
                                .arg(cell.width())
                                .arg(t.box.x())
                                .arg(t.box.y())
                                .arg(t.box.width())
                                .arg(t.box.height())
                                .arg(cell.x())
                                .arg(cell.y())
                                .arg(cell.width())
                                .arg(cell.height())
                                .arg(grid->isValueColumn(column))
                                .arg(grid->columnFloor(column));
        } else if (footerArea.contains(center)) {
            // The footer cell is found by the text's center; a null rectangle is a column without
            // a footer cell. The clip keeps the cells' horizontal span and applies whether or not
            // the columns fit.
            for (int i = 0; i < grid->columnCount(); ++i) {
                const QRect cell = footer->cellRect(i).translated(footerAt);
                if (cell.isNull() || !cell.contains(center))
                    continue;
                GridColumn *column = grid->columnAt(i);
                const QRect clip(cellsArea.left(), footerArea.top(), cellsArea.width(), footerArea.height());
                if (t.text != grid->footerText(column) || !inside(t.box, cell.intersected(clip)))
                    problems << QStringLiteral("%1: footer \"%2\" of %3 shown as \"%4\"")
                                    .arg(name, grid->footerText(column), column->headerText(), t.text);
            }
        }
    }
    // Every visible column with a caption whose section lies wholly inside the header viewport
    // must have had a text centered in it. Sections partly scrolled out are exempt.
    if (grid->headerVisible()) {
        for (GridColumn *column : grid->visibleColumns()) {
            const int logical = grid->indexOf(column);
            const int x = header->sectionViewportPosition(logical);
            if (!column->headerText().isEmpty() && x >= 0 &&
                x + header->sectionSize(logical) <= headerArea.width() && !headersDrawn.contains(logical))
                problems << QStringLiteral("%1: header \"%2\" not drawn").arg(name, column->headerText());
        }
    }
    // Several faults of one text or column each add their own line.
    return problems;
}

// Labels and buttons of the window whose caption does not fit them, or that lie outside the window.
inline QStringList captionProblems(QWidget *window)
{
    // findChildren searches the whole tree, so labels and buttons in nested panels are checked
    // too.
    QStringList problems;
    const QRect area = window->rect();
    for (QLabel *label : window->findChildren<QLabel *>()) {
        // Invisible and empty labels are skipped, and so are labels showing a pixmap or set to
        // rich text.
        if (!label->isVisibleTo(window) || label->text().isEmpty() || !label->pixmap().isNull() ||
            label->textFormat() == Qt::RichText)
            continue;
        // A word-wrapped label fits when its height at the current width fits its height; any
        // other label fits when its size hint's width fits its width.
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : label->sizeHint().width() <= label->width();
        if (!fits)
            problems << QStringLiteral("label %1 \"%2\" cut (%3 × %4)")
                            .arg(label->objectName(), label->text())
                            .arg(label->width())
                            .arg(label->height());
        // The label's rectangle, mapped into the window, must lie wholly inside the window's
        // rectangle.
        if (!area.contains(QRect(label->mapTo(window, QPoint(0, 0)), label->size())))
            problems << QStringLiteral("label %1 \"%2\" outside the window")
                            .arg(label->objectName(), label->text());
    }
    // Buttons without text are skipped, so icon-only buttons are never reported.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty())
            continue;
        if (button->sizeHint().width() > button->width())
            problems << QStringLiteral("button %1 \"%2\" cut (%3 px, %4 wanted)")
                            .arg(button->objectName(), button->text())
                            .arg(button->width())
                            .arg(button->sizeHint().width());
        // Inside the window, and not cut by the panel that holds it.
        const QWidget *holder = button->parentWidget();
        // geometry is in the parent's coordinates, the same coordinates as the holder's rect, so
        // the two can be compared directly.
        if (holder && !holder->rect().contains(button->geometry()))
            problems << QStringLiteral("button %1 \"%2\" cut by its panel")
                            .arg(button->objectName(), button->text());
        // As for labels, the button's rectangle is mapped into the window and must lie wholly
        // inside it.
        if (!area.contains(QRect(button->mapTo(window, QPoint(0, 0)), button->size())))
            problems << QStringLiteral("button %1 \"%2\" outside the window")
                            .arg(button->objectName(), button->text());
    }
    // The order is all label faults, then all button faults, each in findChildren order.
    return problems;
}

} // namespace screens
