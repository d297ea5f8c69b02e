/*
 * Paints the cells of a GridView and supplies their tooltips. paint first reads the row kind from
 * GridRowsModel: group rows get an expand box and a bold caption, group-footer rows a boxed
 * summary, and data rows are drawn by their GridColumn's kind, followed by grid lines and the
 * focus frame. elidedText repeats paint's text measuring, with the same inset, font choice and
 * wrappedAtMost, so helpEvent shows a tooltip just when the painted text was cut. Pictures are
 * decoded through a small cache keyed by a hash of their bytes, so repaints while scrolling reuse
 * decoded images.
 */
#include "platform/grid/griddelegate.h"

#include "platform/dataset/datasetmodel.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridview.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <QTextLayout>
#include <QToolTip>

namespace {

// The text as a word-wrapped cell of `width` shows it in at most `lines` lines: unchanged when it fits,
// else its first lines as they wrap and the rest elided on the last one.
QString wrappedAtMost(const QString &text, const QFont &font, int width, int lines)
{
    // With nothing to measure, the text comes back as is. So does a text with its own line breaks,
    // so comparing the result with the input never finds such a text cut.
    if (lines <= 0 || width <= 0 || text.contains(QLatin1Char('\n')))
        return text;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList shown;
    bool cut = false;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines - 1) {
            const QString rest = text.mid(line.textStart());
            cut = line.textStart() + line.textLength() < text.size();
            shown << (cut ? QFontMetrics(font).elidedText(rest.simplified(), Qt::ElideRight, width) : rest);
            break;
        }
        shown << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    // When nothing was cut, the original text comes back even if several lines were laid out, so a
    // caller can test result != text to learn whether the cell cuts it.
    return cut ? shown.join(QLatin1Char('\n')) : text;
}

} // namespace

// The picture cache holds at most 64 decoded images, each inserted with the default cost of one.
GridDelegate::GridDelegate(GridView *view) : QStyledItemDelegate(view), m_view(view), m_pictures(64) {}

QImage GridDelegate::picture(const QByteArray &bytes) const
{
    if (bytes.isEmpty())
        return {};
    // Pictures are looked up by the hash of their bytes alone. The cache owns each stored copy and
    // may drop it, in which case the bytes are decoded again.
    const size_t key = qHash(bytes);
    if (QImage *cached = m_pictures.object(key))
        return *cached;
    // Bytes that do not decode give a null image. It is cached too, and paint then draws nothing
    // for it.
    QImage image = QImage::fromData(bytes);
    m_pictures.insert(key, new QImage(image));
    return image;
}

QSize GridDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // Width is the column's own Width, or 64 when the index has no GridColumn. Height is the
    // view's fixed row height when positive, else the base delegate's.
    return QSize(m_view->columnAt(index.column()) ? m_view->columnAt(index.column())->Width() : 64,
                 m_view->rowHeight() > 0 ? m_view->rowHeight()
                                         : QStyledItemDelegate::sizeHint(option, index).height());
}

void GridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                         const QModelIndex &index) const
{
    const GridStyle &style = m_view->gridStyle();
    GridRowsModel *rows = m_view->rowsModel();
    GridColumn *column = m_view->columnAt(index.column());
    if (!column)
        return;
    const QRect rect = option.rect;
    painter->save();
    // The row kind selects one of three drawings. Group and footer rows return early, after
    // restoring the painter.
    const int kind = index.data(GridRowsModel::RowKindRole).toInt();
    const bool selected = option.state & QStyle::State_Selected;

    if (kind == GridRowsModel::GroupRow) {
        painter->fillRect(rect, selected ? style.selectionBackground : style.groupBackground);
        const int group = index.data(GridRowsModel::GroupRole).toInt();
        // An 11 by 11 box, 5 pixels in and centred vertically. Its horizontal bar always shows,
        // and the vertical bar is added only for a collapsed group, giving a plus or a minus. The
        // caption starts 24 pixels in, past the box.
        const QRect box(rect.left() + 5, rect.center().y() - 5, 11, 11);
        painter->setPen(style.text);
        painter->setBrush(style.background);
        painter->drawRect(box);
        painter->drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        if (!m_view->groupExpanded(group))
            painter->drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        QFont font = style.cellFont;
        font.setBold(true);
        painter->setFont(font);
        painter->setPen(selected ? style.selectionText : style.text);
        painter->drawText(rect.adjusted(24, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          index.data(Qt::DisplayRole).toString());
        painter->setPen(style.gridLines);
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
        return;
    }

    if (kind == GridRowsModel::GroupFooterRow) {
        painter->fillRect(rect, style.footerBackground);
        const QString text = index.data(Qt::DisplayRole).toString();
        // An empty footer text leaves just the footer background, with no box.
        if (!text.isEmpty()) {
            painter->setPen(style.gridLines.darker(130));
            painter->setBrush(style.background);
            painter->drawRect(rect.adjusted(1, 2, -2, -3));
            painter->setFont(style.cellFont);
            painter->setPen(style.text);
            painter->drawText(rect.adjusted(4, 0, -5, 0), Qt::AlignRight | Qt::AlignVCenter, text);
        }
        painter->restore();
        return;
    }

    painter->fillRect(rect, selected ? style.selectionBackground : style.background);
    // A column's own font wins over the style's cell font. Bold is added to selected cells when
    // the style asks, and elidedText makes the same choice.
    QFont font = column->font().value_or(style.cellFont);
    if (selected && style.selectionBold)
        font.setBold(true);
    painter->setFont(font);
    painter->setPen(selected ? style.selectionText : style.text);
    const QVariant raw = index.data(DataSetModel::RawValueRole);
    const QRect inner = rect.adjusted(3, 1, -3, -1);
    // The model's alignment is used when it gives one. A missing role reads as 0 and falls back to
    // the column's alignment.
    Qt::Alignment align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    if (!align)
        align = column->alignment();

    // Places a size inside the inner rectangle: always centred vertically, and horizontally by the
    // alignment. Example: inner left 10, width 100, and a centred size 20 wide gives left 50.
    auto placeIn = [&](const QSize &size) {
        QRect r(QPoint(0, 0), size);
        if (align & Qt::AlignHCenter)
            r.moveLeft(inner.left() + (inner.width() - size.width()) / 2);
        else if (align & Qt::AlignRight)
            r.moveRight(inner.right());
        else
            r.moveLeft(inner.left());
        r.moveTop(inner.top() + (inner.height() - size.height()) / 2);
        return r;
    };

    switch (column->kind()) {
    case GridCellKind::Text:
    case GridCellKind::Label: {
        int flags = int(align);
        if (column->wordWrap())
            flags |= Qt::TextWordWrap;
        const QString text = index.data(Qt::DisplayRole).toString();
        // A line limit lays the text out here. Unlimited wrapping and the single-line case are
        // left to drawText, the latter elided at the right.
        if (column->wordWrap() && column->maxLines() > 0) {
            const QString shown = wrappedAtMost(text, painter->font(), inner.width(), column->maxLines());
            // A cut result already carries its own line breaks and an elided last line fitted to
            // the width, so it is drawn as laid out rather than wrapped again.
            if (shown != text)
                flags &= ~Qt::TextWordWrap;
            painter->drawText(inner, flags, shown);
            break;
        }
        painter->drawText(inner, flags,
                          column->wordWrap()
                              ? text
                              : painter->fontMetrics().elidedText(text, Qt::ElideRight, inner.width()));
        break;
    }
    case GridCellKind::IconByValue: {
        const GridColumn::IconValue *item = column->iconFor(raw);
        // A value with its own entry uses that icon. A valid value without one uses the column's
        // other icon, and an invalid value uses the null icon.
        QPixmap icon = item ? item->icon : (raw.isValid() ? column->otherIcon() : column->nullIcon());
        if (!icon.isNull()) {
            QSize size = icon.deviceIndependentSize().toSize();
            // Rows one line high show the pictures smaller rather than cut, in every row alike.
            const int room = m_view->autoRowHeight() ? m_view->lineRowHeight() - 2 : inner.height();
            // Example: a 32 by 32 icon with 18 pixels of room is drawn 18 by 18. A room of 0 or
            // less leaves the size alone.
            if (size.height() > room && room > 0)
                size = size.scaled(size.width(), room, Qt::KeepAspectRatio);
            QString text = column->showDescriptions() && item ? item->description : QString();
            // With a description, the icon sits at the left and the text starts 4 pixels after it.
            // Without one, the icon is placed by the cell alignment.
            if (!text.isEmpty()) {
                const QRect iconRect(inner.left(), inner.top() + (inner.height() - size.height()) / 2,
                                     size.width(), size.height());
                painter->drawPixmap(iconRect, icon);
                painter->drawText(inner.adjusted(size.width() + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                                  text);
            } else {
                painter->drawPixmap(placeIn(size), icon);
            }
        }
        break;
    }
    case GridCellKind::CheckBox: {
        QStyleOptionButton check;
        const QWidget *widget = m_view->tableView();
        QStyle *qs = widget->style();
        const QRect box = qs->subElementRect(QStyle::SE_CheckBoxIndicator, &check, widget);
        // The indicator is centred on the whole cell rectangle, not the inset one.
        check.rect = QRect(rect.left() + (rect.width() - box.width()) / 2,
                           rect.top() + (rect.height() - box.height()) / 2, box.width(), box.height());
        // A string value counts as checked only when it is exactly "1". Any other value is checked
        // when it converts to a non-zero number, so an invalid value is unchecked.
        const bool on = raw.metaType().id() == QMetaType::QString ? raw.toString() == QLatin1String("1")
                                                                  : raw.toDouble() != 0.0;
        check.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
        qs->drawPrimitive(QStyle::PE_IndicatorCheckBox, &check, painter, widget);
        break;
    }
    case GridCellKind::Picture: {
        const QImage image = picture(raw.toByteArray());
        if (!image.isNull()) {
            // Pictures are only ever shrunk: one that fits is drawn at its own size, and a larger
            // one is scaled to fit keeping its proportions. Example: 200 by 100 into 50 by 40 is
            // drawn 50 by 25.
            const QSize size = image.size().scaled(inner.size(), Qt::KeepAspectRatio);
            const QSize shown =
                image.width() <= inner.width() && image.height() <= inner.height() ? image.size() : size;
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawImage(placeIn(shown), image);
        }
        break;
    }
    case GridCellKind::CustomDraw: {
        // Without a draw callback, the cell keeps just its background, grid lines and focus frame.
        if (column->customDraw()) {
            GridCustomDrawArgs args;
            args.sourceRow = index.data(GridRowsModel::SourceRowRole).toInt();
            // The callback gets the whole source row's values and the full cell rectangle, not the
            // inset one.
            args.values = rows->rowValues(args.sourceRow);
            args.rect = rect;
            args.selected = selected;
            column->customDraw()(painter, args);
        }
        break;
    }
    }

    // Only the right and bottom edges are drawn, so neighbouring cells share one line each.
    if (m_view->gridLines()) {
        painter->setPen(style.gridLines);
        painter->drawLine(rect.topRight(), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    }
    if (m_view->focusRectVisible() && (option.state & QStyle::State_HasFocus)) {
        painter->setPen(QPen(style.text, 1, Qt::DotLine));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

QString GridDelegate::elidedText(const QModelIndex &index, const QRect &rect) const
{
    const GridColumn *column = m_view->columnAt(index.column());
    // Only text and label cells in data rows can be cut. A column that wraps without a line limit
    // is never counted as cut.
    if (!column || (column->wordWrap() && column->maxLines() == 0) ||
        (column->kind() != GridCellKind::Text && column->kind() != GridCellKind::Label))
        return {};
    if (m_view->rowsModel()->rowKind(index.row()) != GridRowsModel::DataRow)
        return {};
    const GridStyle &style = m_view->gridStyle();
    // The font is resolved against the table's font to match what the painter holds. Cells of the
    // current row are bolded, as paint bolds selected ones.
    QFont font = column->font().value_or(style.cellFont).resolve(m_view->tableView()->font());
    if (style.selectionBold && m_view->tableView()->currentIndex().row() == index.row())
        font.setBold(true);
    const QString text = index.data(Qt::DisplayRole).toString();
    // This uses the same 3 and 1 pixel inset as paint's inner rectangle, so both measure the same
    // width.
    const int room = rect.adjusted(3, 1, -3, -1).width();
    if (column->wordWrap())
        return wrappedAtMost(text, font, room, column->maxLines()) != text ? text : QString();
    return QFontMetrics(font).horizontalAdvance(text) > room ? text : QString();
}

bool GridDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && index.isValid()) {
        const QString text = elidedText(index, option.rect);
        if (!text.isEmpty()) {
            // Passing the cell rectangle makes Qt hide the tooltip once the mouse leaves that
            // cell. Returning true keeps the base delegate from showing the model's own tooltip.
            QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
    }
    // Whole texts fall through to the base delegate, which shows the model's tooltip role if it
    // has one.
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}
