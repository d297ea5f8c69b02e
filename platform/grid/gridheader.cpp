/*
 * Draws and handles the grid's column headers. Each section is painted with its text wrapped
 * inside it, a sort triangle on the sorted column and a filter button. sectionSizeFromContents
 * reserves the same extra room, so a fitted width leaves space for these. Mouse tracking keeps
 * m_hovered on the section under the mouse, which shows that section's button. A press on a button
 * opens the view's filter popup, and its release is swallowed. m_userResizing is true only while
 * the base header handles a move with the left button held.
 */
#include "platform/grid/gridheader.h"

#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"

#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

namespace {
// Width of the filter button; its height is 16.
constexpr int buttonWidth = 14;
}

GridHeader::GridHeader(GridView *view) : QHeaderView(Qt::Horizontal, view), m_view(view)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // A zero minimum lets columns be made as narrow as wanted. The last section is not stretched,
    // so every width is the column's own.
    setMinimumSectionSize(0);
    setStretchLastSection(false);
    setDefaultAlignment(Qt::AlignCenter);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    // Tracking reports moves without a button held, which hover needs.
    setMouseTracking(true);
}

bool GridHeader::filterButtonShown(int logical) const
{
    if (filterButtonRect(logical).isNull())
        return false;
    return logical == m_hovered || m_view->rowsModel()->filterOf(m_view->columnAt(logical)).has_value();
}

QRect GridHeader::filterButtonRect(int logical) const
{
    GridColumn *column = m_view->columnAt(logical);
    if (!column || !m_view->headerFilterButtons() || !column->filterable() || isSectionHidden(logical))
        return {};
    const int x = sectionViewportPosition(logical);
    const int w = sectionSize(logical);
    // A section narrower than 16 pixels has no button. Example: a section at x 100, 80 wide, in a
    // header 24 high, puts the button at 164, 4, 14 by 16.
    if (w < buttonWidth + 2)
        return {};
    return QRect(x + w - buttonWidth - 2, (height() - 16) / 2, buttonWidth, 16);
}

void GridHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const
{
    GridColumn *column = m_view->columnAt(logical);
    if (!column)
        return;
    const GridStyle &style = m_view->gridStyle();
    painter->save();
    painter->fillRect(rect, style.headerBackground);
    painter->setPen(style.gridLines.darker(115));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    QRect textRect = rect.adjusted(4, 2, -4, -2);
    GridRowsModel *rows = m_view->rowsModel();
    const bool active = rows->filterOf(column).has_value();
    // An active filter keeps its button in view and its room beside the text; a hovered one is
    // drawn over the text's end.
    const QRect button = filterButtonShown(logical) ? filterButtonRect(logical) : QRect();
    // Only an active filter shortens the text, to 2 pixels before the button. A merely hovered
    // button is painted over the text.
    if (active && !button.isNull())
        textRect.setRight(button.left() - 2);
    if (rows->sortColumn() == column) {
        // Sort mark: a small triangle left of the filter button.
        const int cx = textRect.right() - 5;
        const int cy = rect.center().y();
        QPainterPath mark;
        if (rows->sortOrder() == Qt::AscendingOrder) {
            mark.moveTo(cx - 4, cy + 2);
            mark.lineTo(cx + 4, cy + 2);
            mark.lineTo(cx, cy - 3);
        } else {
            mark.moveTo(cx - 4, cy - 2);
            mark.lineTo(cx + 4, cy - 2);
            mark.lineTo(cx, cy + 3);
        }
        painter->fillPath(mark, style.headerText);
        // The triangle's 12 pixels are taken off the text's right end.
        textRect.setRight(textRect.right() - 12);
    }
    painter->setFont(style.headerFont);
    painter->setPen(style.headerText);
    // Two lines before a cut: at a space, or inside a long single word (a field name as header).
    QTextOption option(column->headerAlignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter->drawText(QRectF(textRect), column->headerText(), option);

    if (!button.isNull()) {
        // The strip under the button, 2 pixels wider on each side, is cleared first so text under
        // a hovered button does not show through.
        painter->fillRect(button.adjusted(-2, 0, 2, 0), style.headerBackground);
        painter->setPen(active ? QColor(30, 80, 160) : style.headerBackground.darker(140));
        painter->setBrush(active ? QColor(120, 170, 230) : style.headerBackground.lighter(104));
        painter->drawRect(button.adjusted(0, 0, -1, -1));
        QPainterPath arrow;
        const QPointF c = QRectF(button).center();
        arrow.moveTo(c.x() - 3.5, c.y() - 1.5);
        arrow.lineTo(c.x() + 3.5, c.y() - 1.5);
        arrow.lineTo(c.x(), c.y() + 2.5);
        painter->fillPath(arrow, active ? QColor(255, 255, 255) : QColor(40, 40, 40));
    }
    painter->restore();
}

QSize GridHeader::sectionSizeFromContents(int logical) const
{
    GridColumn *column = m_view->columnAt(logical);
    if (!column)
        return QHeaderView::sectionSizeFromContents(logical);
    const QFontMetrics fm(m_view->gridStyle().headerFont);
    // The 12 pixels cover paint's 4 pixel margins. Room for an active filter button and for the
    // sort mark is added as paint takes it.
    int w = fm.horizontalAdvance(column->headerText()) + 12;
    if (m_view->headerFilterButtons() && column->filterable() &&
        m_view->rowsModel()->filterOf(column).has_value())
        w += buttonWidth + 4;
    if (m_view->rowsModel()->sortColumn() == column)
        w += 12;
    return QSize(w, fm.height() + 8);
}

void GridHeader::mousePressEvent(QMouseEvent *event)
{
    // This is reset on every press, so an earlier button press cannot swallow a later release.
    m_pressOnButton = false;
    if (event->button() == Qt::LeftButton) {
        const int logical = logicalIndexAt(event->position().toPoint());
        const QRect button = filterButtonRect(logical);
        if (!button.isNull() && button.contains(event->position().toPoint())) {
            m_pressOnButton = true;
            // The popup opens under the button's bottom-left corner, in screen coordinates.
            m_view->showFilterPopup(m_view->columnAt(logical), mapToGlobal(button.bottomLeft()));
            event->accept();
            return;
        }
    }
    QHeaderView::mousePressEvent(event);
}

void GridHeader::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = logicalIndexAt(event->position().toPoint());
    if (hovered != m_hovered) {
        m_hovered = hovered;
        // The whole viewport is repainted because both the old and the new section may change
        // their button.
        viewport()->update();
    }
    // Only a move with the button held resizes; the sections it resizes are the user's.
    m_userResizing = event->buttons() & Qt::LeftButton;
    QHeaderView::mouseMoveEvent(event);
    m_userResizing = false;
}

void GridHeader::leaveEvent(QEvent *event)
{
    m_hovered = -1;
    viewport()->update();
    QHeaderView::leaveEvent(event);
}

void GridHeader::mouseReleaseEvent(QMouseEvent *event)
{
    // The release of a press that opened the popup is swallowed, so the base header does not treat
    // it as a section click.
    if (m_pressOnButton) {
        m_pressOnButton = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_view->columnChooser())
        m_view->showColumnChooser(event->globalPos());
    // The event is always accepted, so no other context menu opens when the chooser is off.
    event->accept();
}
