/*
 * Draws a strip of footer summaries under a GridView's table: one boxed, right-aligned text for
 * each visible column that has a footer summary. Each box follows the horizontal header's section
 * position and size, offset by the table's frame and vertical header, so it stays under its column
 * while scrolling and resizing.
 */
#include "platform/grid/gridfooter.h"

#include "platform/grid/gridheader.h"
#include "platform/grid/gridview.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

GridFooter::GridFooter(GridView *view) : QWidget(view), m_view(view)
{
    setObjectName(QStringLiteral("gridfooter"));
}

QSize GridFooter::sizeHint() const
{
    const QFontMetrics fm(m_view->gridStyle().cellFont);
    // The width is nominal; the height is one line of the cell font plus 8 pixels.
    return QSize(100, fm.height() + 8);
}

QRect GridFooter::cellRect(int logical) const
{
    QTableView *table = m_view->tableView();
    const QHeaderView *header = table->horizontalHeader();
    if (header->isSectionHidden(logical))
        return {};
    // Header positions are in viewport coordinates, so the table frame and a visible vertical
    // header are added to place the cell in this widget. Example: frame 1, vertical header 30 and
    // a section at 50 give x 81.
    const int left =
        table->frameWidth() + (table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0);
    return QRect(left + header->sectionViewportPosition(logical), 2, header->sectionSize(logical),
                 height() - 4);
}

void GridFooter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const GridStyle &style = m_view->gridStyle();
    painter.fillRect(rect(), style.footerBackground);
    painter.setFont(style.cellFont);
    const int count = m_view->columnCount();
    QTableView *table = m_view->tableView();
    const int left =
        table->frameWidth() + (table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0);
    // Clipping to the viewport's span keeps columns scrolled off to the left from drawing over the
    // vertical header's part.
    painter.setClipRect(QRect(left, 0, table->viewport()->width(), height()));
    for (int i = 0; i < count; ++i) {
        GridColumn *column = m_view->columnAt(i);
        if (!column->Visible() || column->footerSummary() == GridSummaryKind::None)
            continue;
        const QRect cell = cellRect(i);
        // Hidden sections give an empty rectangle and are skipped.
        if (cell.isNull())
            continue;
        painter.setPen(style.gridLines.darker(130));
        painter.setBrush(style.background);
        painter.drawRect(cell.adjusted(1, 0, -2, -1));
        painter.setPen(style.text);
        // Elided like the cells: right-aligned and clipped, "70,00" would read as "0,00".
        const QRect text = cell.adjusted(4, 0, -5, 0);
        painter.drawText(
            text, Qt::AlignRight | Qt::AlignVCenter,
            painter.fontMetrics().elidedText(m_view->footerText(column), Qt::ElideRight, text.width()));
    }
}
