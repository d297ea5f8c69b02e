/*
 * Wraps a QTableView with its own header, row indicator, footer and filter bar, and shows rows
 * taken through a GridRowsModel. That model's source is a DataSetModel while a data source is
 * bound, and otherwise an unbound model whose values are set per record and column. Columns are
 * owned in m_columns, where a column's position is both its logical header index and its unbound
 * column index. Column widths come from floors and content widths cached per column; shareWidth
 * splits the room among them. Row heights are measured lazily for the rows in view. The table
 * focus and the data set's cursor follow each other, with m_syncingCursor guarding against loops.
 */
#include "platform/grid/gridview.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/field.h"
#include "platform/grid/griddelegate.h"
#include "platform/grid/gridfooter.h"
#include "platform/grid/gridheader.h"
#include "platform/grid/gridrowsmodel.h"
#include "platform/grid/gridtable.h"
#include "platform/grid/headerfilterpopup.h"
#include "platform/grid/numbervariant.h"
#include "platform/grid/rowindicator.h"
#include "platform/grid/unboundrowsmodel.h"
#include "platform/system/exception.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The narrowest width that holds the text on at most two lines, broken at a space or where a
// header may break inside a word.
int twoLineWidth(const QFontMetrics &fm, const QString &text)
{
    // Starts from the one-line width and keeps the narrowest two-line split. With every character
    // 10 px wide, "ab cd ef" is 80 on one line; splitting after "ab" gives max(20, 50) = 50, and
    // after "cd" gives max(50, 20) = 50, so the result is 50.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    int best = fm.horizontalAdvance(text);
    // Only a long single word (a field name as header) breaks inside; "Durum" stays whole.
    if (words.size() == 1 && text.size() >= 12) {
        for (int i = 1; i < text.size(); ++i)
            best = qMin(best, qMax(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i))));
        return best;
    }
    for (int i = 1; i < words.size(); ++i) {
        const int first = fm.horizontalAdvance(words.mid(0, i).join(QLatin1Char(' ')));
        const int second = fm.horizontalAdvance(words.mid(i).join(QLatin1Char(' ')));
        best = qMin(best, qMax(first, second));
    }
    // Inside a word where the header may break there ("Finish|Kod").
    for (int i : headerBreaks(text))
        best = qMin(best, qMax(fm.horizontalAdvance(text.left(i)), fm.horizontalAdvance(text.mid(i))));
    return best;
}

// Text and Label cells are the ones that wrap and are measured character by character; other kinds
// have fixed or drawn content.
bool textKind(const GridColumn *column)
{
    return column->kind() == GridCellKind::Text || column->kind() == GridCellKind::Label;
}

} // namespace

GridView::GridView(QWidget *parent) : QWidget(parent)
{
    // The style's fonts start as the widget's own, so measuring works before any setGridStyle.
    m_style.headerFont = font();
    m_style.cellFont = font();

    m_unbound = new UnboundRowsModel(this);
    // The rows model gets the column vector itself, so columns created later are seen without
    // being handed over again.
    m_rows = new GridRowsModel(m_columns, this);
    m_table = new GridTable(this);
    m_table->setObjectName(QStringLiteral("gridtable"));
    m_header = new GridHeader(this);
    m_header->setObjectName(QStringLiteral("gridheader"));
    m_table->setHorizontalHeader(m_header);
    auto *indicator = new RowIndicator(this);
    m_table->setVerticalHeader(indicator);
    m_table->setModel(m_rows);
    m_table->setItemDelegate(new GridDelegate(this));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are never edited in place through the table; values change through setValue or the
    // data set.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setShowGrid(false);
    m_table->setWordWrap(true);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // With Tab navigation off, Tab leaves the table instead of walking its cells.
    m_table->setTabKeyNavigation(false);
    m_table->setCornerButtonEnabled(false);
    // Users cannot drag row heights; resetRowHeights and fitRowHeights set them.
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    // A minimum of 1 lets the code set any small height without the header raising it.
    indicator->setMinimumSectionSize(1);
    indicator->setDefaultSectionSize(m_rowHeight);
    indicator->setFixedWidth(m_indicatorWidth);
    // The indicator stays hidden until setRowIndicatorVisible turns it on; its width counts toward
    // availableColumnWidth only while it shows.
    indicator->setVisible(false);
    m_header->setFixedHeight(m_headerHeight);
    m_header->setSectionsMovable(m_moving);

    m_footer = new GridFooter(this);
    m_footer->setVisible(false);

    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("gridfilterbar"));
    auto *barLayout = new QHBoxLayout(m_filterBar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    m_filterClear = new QPushButton(QStringLiteral("Filtreyi Temizle"), m_filterBar);
    m_filterClear->setObjectName(QStringLiteral("gridfilterclear"));
    m_filterLabel = new QLabel(m_filterBar);
    m_filterLabel->setObjectName(QStringLiteral("gridfiltertext"));
    barLayout->addWidget(m_filterClear);
    barLayout->addWidget(m_filterLabel, 1);
    // The bar shows only while updateFilterBar finds a filter in force.
    m_filterBar->setVisible(false);
    connect(m_filterClear, &QPushButton::clicked, this, &GridView::clearFilters);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_footer);
    layout->addWidget(m_filterBar);

    // Every rebuild of the rows (a load, filter, sort or grouping) restores spans, column sections
    // and the focus in afterRebuild.
    connect(m_rows, &GridRowsModel::rebuilt, this, &GridView::afterRebuild);
    // A posted value changes the sums under it.
    connect(m_rows, &QAbstractItemModel::dataChanged, m_footer, qOverload<>(&QWidget::update));
    // Any changed value can change a column's widest text and a row's wrapped height, so every
    // cached width and every measured row is dropped.
    connect(m_rows, &QAbstractItemModel::dataChanged, this, [this] {
        m_floorCache.clear();
        m_contentCache.clear();
        m_measuredRows.clear();
        scheduleRowHeights();
    });
    // Scrolling brings rows into view that may not have been measured yet.
    connect(m_table->verticalScrollBar(), &QScrollBar::valueChanged, this, &GridView::scheduleRowHeights);
    // A scroll bar that comes or goes changes the room of an auto-width grid.
    connect(m_table->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { QTimer::singleShot(0, this, &GridView::fitColumnsToWidth); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { currentRowChanged(current.row()); });
    // A column that cannot take the focus hands it back to the one that had it.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // The previous column is chosen when it can take the focus; otherwise the first
                // focusable visible column in visual order is chosen. If no visible column is
                // focusable, the focus stays where it landed.
                GridColumn *column = columnAt(current.column());
                if (!column || column->focusable())
                    return;
                int target = previous.isValid() && columnAt(previous.column()) &&
                                     columnAt(previous.column())->focusable()
                                 ? previous.column()
                                 : -1;
                for (GridColumn *c : visibleColumns()) {
                    if (target < 0 && c->focusable())
                        target = indexOf(c);
                }
                if (target >= 0)
                    m_table->setCurrentIndex(m_rows->index(current.row(), target));
            });
    connect(m_header, &QHeaderView::sectionClicked, this, &GridView::headerSectionClicked);
    // The column's width follows the section only when they differ and the size is positive, so a
    // hidden section's size of 0 never becomes the column's width.
    connect(m_header, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        GridColumn *column = columnAt(logical);
        if (column && column->Visible() && size > 0 && size != column->Width()) {
            column->setWidth(size);
        }
        // Only a drag by the user records a user width and counts as a layout edit; resizes made
        // by the width rules leave the user width alone.
        if (column && size > 0 && m_header->userResizing()) {
            column->setUserWidth(size);
            emit layoutEdited();
        }
        // Narrower or wider cells wrap their text onto another number of lines.
        if (column && column->wordWrap())
            m_measuredRows.clear();
        scheduleRowHeights();
        m_footer->update();
    });
    connect(m_header, &QHeaderView::sectionMoved, m_footer, qOverload<>(&QWidget::update));
    // applyLayout moves sections itself and sets m_applyingLayout, so its moves are not reported
    // as a user's edit.
    connect(m_header, &QHeaderView::sectionMoved, this, [this] {
        if (!m_applyingLayout)
            emit layoutEdited();
    });
    connect(m_table->horizontalScrollBar(), &QScrollBar::valueChanged, m_footer,
            qOverload<>(&QWidget::update));

    // The unbound model becomes the source only after every connection is in place, so the
    // handlers see whatever the rows model signals for it.
    m_rows->setSourceModel(m_unbound);
}

GridView::~GridView()
{
    // Data set cursor moves must not reach a view that is being destroyed.
    disconnect(m_cursorConnection);
    // The models read the columns while they go.
    m_rows->setSourceModel(nullptr);
    m_table->setModel(nullptr);
}

QTableView *GridView::tableView() const
{
    // The inner table, for callers that need the Qt view directly.
    return m_table;
}

// --- binding ---------------------------------------------------------------------------------------

void GridView::setDataSource(TDataSource *source)
{
    // Every signal from the old source to this view is dropped before the new one is linked.
    disconnect(m_cursorConnection);
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    DataSetModel *old = m_dataModel;
    // The new model is built and installed before the old one is deleted, so the rows model never
    // holds a deleted source. A null source falls back to the unbound model.
    m_dataModel = source ? new DataSetModel(source, this) : nullptr;
    m_rows->setSourceModel(m_dataModel ? static_cast<QAbstractItemModel *>(m_dataModel) : m_unbound);
    delete old;
    // A source that is relinked to another data set moves the cursor connection along with it.
    if (source)
        connect(source, &TDataSource::linkChanged, this, &GridView::linkDataSetCursor);
    linkDataSetCursor();
}

TClientDataSet *GridView::dataSet() const
{
    // A null result means the grid is unbound.
    return m_dataModel ? m_dataModel->dataSet() : nullptr;
}

TField *GridView::fieldOf(const GridColumn *column) const
{
    return m_rows->fieldOf(column);
}

void GridView::linkDataSetCursor()
{
    // At most one cursor connection exists at a time; with no data set bound, none is made.
    disconnect(m_cursorConnection);
    if (TClientDataSet *ds = dataSet())
        m_cursorConnection = connect(ds, &TClientDataSet::cursorMoved, this, &GridView::dataSetCursorMoved);
}

void GridView::bindColumns()
{
    m_rows->bindColumns();
}

void GridView::setRecordCount(int count)
{
    m_unbound->setRecordCount(count);
}

int GridView::recordCount() const
{
    // When bound, the count is the data model's rows, and values stored in the unbound model are
    // not shown.
    if (m_dataModel)
        return m_dataModel->rowCount();
    return m_unbound->rowCount();
}

void GridView::setValue(int record, const GridColumn *column, const QVariant &value)
{
    // Values go to the unbound model under the column's unbound index; a null column is ignored.
    if (!column)
        return;
    m_unbound->setValue(record, column->unboundIndex(), value);
}

QVariant GridView::value(int record, const GridColumn *column) const
{
    return column ? m_unbound->value(record, column->unboundIndex()) : QVariant();
}

// --- columns ---------------------------------------------------------------------------------------

GridColumn *GridView::createColumn(const QString &name, const QString &fieldName)
{
    // Only names that are not empty must be unique; any number of unnamed columns may exist. A
    // duplicate name throws an Exception and no column is added.
    if (!name.isEmpty() && columnByName(name))
        throw Exception(QStringLiteral("A column named %1 already exists").arg(name));
    auto column = std::make_unique<GridColumn>(this, name, fieldName);
    GridColumn *raw = column.get();
    // Columns are only appended, so the unbound index, the position in m_columns and the logical
    // header index are the same number.
    raw->setUnboundIndex(int(m_columns.size()));
    m_columns.push_back(std::move(column));
    m_unbound->setColumnCount(int(m_columns.size()));
    // The unbound column is known by its field name, or by the column's name when it has no field.
    m_unbound->setColumnName(raw->unboundIndex(), fieldName.isEmpty() ? name : fieldName);
    bindColumns();
    m_rows->columnsChanged();
    return raw;
}

GridColumn *GridView::columnAt(int index) const
{
    // Out-of-range indices, including -1 from an invalid model index, give null, which callers
    // test before use.
    return index >= 0 && index < int(m_columns.size()) ? m_columns[size_t(index)].get() : nullptr;
}

int GridView::indexOf(const GridColumn *column) const
{
    // A linear search; -1 for null or for a column of another grid.
    for (size_t i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].get() == column)
            return int(i);
    }
    return -1;
}

GridColumn *GridView::columnByName(const QString &name) const
{
    for (const auto &c : m_columns) {
        if (c->name() == name)
            return c.get();
    }
    return nullptr;
}

GridColumn *GridView::columnByField(const QString &fieldName) const
{
    for (const auto &c : m_columns) {
        // Fields match regardless of case, and the first column created for a field wins.
        if (c->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0)
            return c.get();
    }
    return nullptr;
}

QList<GridColumn *> GridView::visibleColumns() const
{
    QList<GridColumn *> out;
    // The header's visual order comes first, so moved columns are listed where the user sees them.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        GridColumn *column = columnAt(m_header->logicalIndex(visual));
        if (column && column->Visible())
            out << column;
    }
    // Columns the header does not know yet (no rebuild since they were made).
    for (const auto &c : m_columns) {
        // Columns created since the last rebuild follow, in creation order.
        if (c->Visible() && !out.contains(c.get()))
            out << c.get();
    }
    return out;
}

void GridView::columnChanged(GridColumn *column, bool layout)
{
    // Caption, font, kind or footer: what the column's floor measures.
    if (!layout) {
        m_floorCache.remove(column);
        m_contentCache.remove(column);
        m_measuredRows.clear();
    }
    scheduleRowHeights();
    if (layout)
        applyColumn(column);
    m_header->viewport()->update();
    m_table->viewport()->update();
    m_footer->update();
}

void GridView::applyColumn(GridColumn *column)
{
    // A column has no section until the rows model rebuilds after it is created; until then
    // nothing is applied.
    const int i = indexOf(column);
    if (i < 0 || i >= m_header->count())
        return;
    // The hidden state and Visible() being equal means they disagree; only then is the section's
    // visibility changed, the rows remeasured, listeners told and the widths refitted.
    if (m_header->isSectionHidden(i) == column->Visible()) {
        m_header->setSectionHidden(i, !column->Visible());
        m_measuredRows.clear();
        emit columnVisibilityChanged(column);
        fitColumnsToWidth();
    }
    // Fixed-size columns get a Fixed section, so the user cannot drag them.
    m_header->setSectionResizeMode(i, column->sizable() ? QHeaderView::Interactive : QHeaderView::Fixed);
    // Hidden columns keep their section size, so a column shown again starts from the section's
    // old size.
    if (column->Visible() && m_header->sectionSize(i) != column->Width())
        m_header->resizeSection(i, column->Width());
}

void GridView::applyAllColumns()
{
    for (const auto &c : m_columns)
        applyColumn(c.get());
}

// --- look --------------------------------------------------------------------------------------------

void GridView::setGridStyle(const GridStyle &style)
{
    // Everything measured from fonts is dropped, since new fonts change every width and height.
    m_style = style;
    m_floorCache.clear();
    m_contentCache.clear();
    resetRowHeights();
    m_table->setFont(style.cellFont);
    m_header->setFont(style.headerFont);
    QPalette palette = m_table->palette();
    palette.setColor(QPalette::Base, style.background);
    m_table->setPalette(palette);
    // The footer's height is taken from its size hint after the fonts change.
    m_footer->setFixedHeight(m_footer->sizeHint().height());
    update();
    m_table->viewport()->update();
    m_header->viewport()->update();
}

void GridView::setHeaderHeight(int height)
{
    m_headerHeight = height;
    m_header->setFixedHeight(height);
}

void GridView::setRowHeight(int height)
{
    m_rowHeight = height;
    // A fixed row height turns automatic heights off, so every row takes this height.
    m_autoRowHeight = false;
    resetRowHeights();
}

void GridView::setAutoRowHeight(bool on)
{
    // The width rules switch it on at every resize: the rows already measured stay.
    if (m_autoRowHeight == on)
        return;
    // Turning it off returns rows to the fixed height; turning it on lets fitRowHeights measure
    // the rows in view.
    m_autoRowHeight = on;
    resetRowHeights();
    scheduleRowHeights();
}

int GridView::lineRowHeight() const
{
    // The font that the cell font leaves unset is filled in from the table's font; a font 16 px
    // high gives rows 22 px high.
    return QFontMetrics(m_style.cellFont.resolve(m_table->font())).height() + 6;
}

int GridView::contentRowHeight(int row) const
{
    // Group rows, footer rows and rows out of range keep one line; only data rows are measured.
    const int line = lineRowHeight();
    if (row < 0 || row >= m_rows->rowCount() || m_rows->rowKind(row) != GridRowsModel::DataRow)
        return line;
    const int record = m_rows->sourceRow(row);
    int height = line;
    // The row is as tall as the tallest of one line, each visible column's minimum row height and
    // each wrapped text column's lines.
    for (GridColumn *column : visibleColumns()) {
        height = qMax(height, column->minRowHeight());
        if (!column->wordWrap() || !textKind(column))
            continue;
        const QString text = m_rows->displayText(column, record);
        if (text.isEmpty())
            continue;
        // What the cells' painter draws with: the style's font completed by the grid's own.
        QFont font = column->font().value_or(m_style.cellFont).resolve(m_table->font());
        // The focused row is drawn bold: measured so, its lines stay inside it when focused.
        if (m_style.selectionBold)
            font.setBold(true);
        const QFontMetrics fm(font);
        // The text room is the section width less 6, and at least 1, so a zero-width section
        // cannot break the measure.
        const int width = qMax(1, m_header->sectionSize(indexOf(column)) - 6);
        // Text that fits on one line and has no line break adds nothing beyond the line height.
        if (fm.horizontalAdvance(text) <= width && !text.contains(QLatin1Char('\n')))
            continue;
        // The box is given a very large height so the measured height is not clipped.
        const QRect box = fm.boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, text);
        // maxLines caps the height: with 2 lines, a line spacing of 17 and text needing 68 px, the
        // row is min(68, 34) + 6 = 40.
        const int most = column->maxLines() > 0 ? column->maxLines() * fm.lineSpacing() : box.height();
        height = qMax(height, qMin(box.height(), most) + 6);
    }
    return height;
}

void GridView::resetRowHeights()
{
    // Forgetting the measured rows makes fitRowHeights measure every row in view again.
    m_measuredRows.clear();
    m_table->verticalHeader()->setDefaultSectionSize(m_autoRowHeight ? lineRowHeight() : m_rowHeight);
}

void GridView::scheduleRowHeights()
{
    // Many triggers in one pass of the event loop give one measure: the flag holds later requests
    // until the queued call runs.
    if (!m_autoRowHeight || m_rowFitPending)
        return;
    m_rowFitPending = true;
    QMetaObject::invokeMethod(this, &GridView::fitRowHeights, Qt::QueuedConnection);
}

void GridView::fitRowHeights()
{
    // The flag is cleared first, so a request made while measuring queues another pass. Under
    // BeginUpdate nothing is measured; EndUpdate schedules again.
    m_rowFitPending = false;
    if (!m_autoRowHeight || m_updateLock > 0)
        return;
    QHeaderView *rows = m_table->verticalHeader();
    const int line = lineRowHeight();
    // When the line height changed, for example after a font change, every row goes back to the
    // new default before measuring.
    if (rows->defaultSectionSize() != line)
        resetRowHeights();
    bool taller = false;
    // Rows can grow only through a wrapped text column or a minimum row height above one line.
    for (GridColumn *column : visibleColumns())
        taller = taller || (column->wordWrap() && textKind(column)) || column->minRowHeight() > line;
    // With no column that can raise a row, measured rows are reset to the default, and only when
    // some were measured.
    if (!taller) {
        if (!m_measuredRows.isEmpty())
            resetRowHeights();
        return;
    }
    // Only the rows in view: a 50,000-row list is measured as it is scrolled.
    const int count = m_rows->rowCount();
    // rowAt(0) is -1 when no row is at the top, for example when the grid is empty; measuring then
    // starts at row 0.
    int first = m_table->rowAt(0);
    if (first < 0)
        first = 0;
    const int bottom = m_table->viewport()->height();
    int y = rows->sectionViewportPosition(first);
    // Each row is measured once until m_measuredRows is cleared. y adds the real section sizes,
    // including ones just changed, so the loop stops at the viewport's bottom.
    for (int r = first; r < count && y < bottom; ++r) {
        if (!m_measuredRows.contains(r)) {
            m_measuredRows.insert(r);
            const int height = contentRowHeight(r);
            if (height != rows->sectionSize(r))
                rows->resizeSection(r, height);
        }
        y += rows->sectionSize(r);
    }
}

void GridView::setHeaderVisible(bool visible)
{
    m_headerVisible = visible;
    m_header->setVisible(visible);
}

void GridView::setRowIndicatorVisible(bool visible, int width)
{
    // The width is kept for availableColumnWidth, which subtracts it only while the indicator is
    // visible.
    m_indicatorVisible = visible;
    m_indicatorWidth = width;
    m_table->verticalHeader()->setFixedWidth(width);
    m_table->verticalHeader()->setVisible(visible);
}

void GridView::setGridLines(bool on)
{
    m_gridLines = on;
    m_table->viewport()->update();
}

void GridView::setFooterVisible(bool visible)
{
    m_footerVisible = visible;
    // The height is fixed from the size hint so the layout gives the footer exactly its rows.
    m_footer->setFixedHeight(m_footer->sizeHint().height());
    m_footer->setVisible(visible);
}

void GridView::setFocusRectVisible(bool on)
{
    m_focusRect = on;
    m_table->viewport()->update();
}

void GridView::setPixelScrolling(bool on)
{
    m_table->setVerticalScrollMode(on ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
}

void GridView::setFocusFollowsMouse(bool on)
{
    m_focusFollowsMouse = on;
}

void GridView::setHeaderFilterButtons(bool on)
{
    // The filter button's room is part of every floor, so cached widths are dropped.
    m_filterButtons = on;
    m_floorCache.clear();
    m_contentCache.clear();
    m_header->viewport()->update();
}

void GridView::setColumnMoving(bool on)
{
    m_moving = on;
    m_header->setSectionsMovable(on);
}

// --- updates and best fit ------------------------------------------------------------------------------

void GridView::BeginUpdate()
{
    // Calls nest: only the first disables painting and suspends the rows model.
    if (m_updateLock++ == 0) {
        m_table->setUpdatesEnabled(false);
        m_rows->suspend();
    }
}

void GridView::EndUpdate()
{
    // Unmatched calls are ignored, so the counter never goes below zero.
    if (m_updateLock == 0)
        return;
    // Only the last call resumes the rows, so nested updates settle once.
    if (--m_updateLock == 0) {
        m_rows->resume();
        scheduleRowHeights();
        m_table->setUpdatesEnabled(true);
        m_table->viewport()->update();
        m_footer->update();
    }
}

void GridView::BeginBestFitUpdate()
{
    BeginUpdate();
}

void GridView::EndBestFitUpdate()
{
    // Rows first (a pending load or filter), then measure them.
    if (m_updateLock == 1)
        m_rows->resume(), m_rows->suspend();
    ApplyBestFit(false);
    EndUpdate();
}

int GridView::bestFitWidth(const GridColumn *column) const
{
    const QFontMetrics header(m_style.headerFont.resolve(m_header->font()));
    // The header needs its text plus 12, plus 18 for a filter button while the column is filtered,
    // plus 12 for the sort mark.
    int width = header.horizontalAdvance(column->headerText()) + 12;
    if (m_filterButtons && column->filterable() && m_rows->filterOf(column).has_value())
        width += 18;
    if (m_rows->sortColumn() == column)
        width += 12;
    // For example, a 60 px header that is sorted needs 84; a widest text of 100 px needs 108, and
    // with a floor of 90 the result is 108.
    const QFontMetrics cell(column->font().value_or(m_style.cellFont).resolve(m_table->font()));
    const QVector<int> records = m_rows->shownSourceRows();
    switch (column->kind()) {
    case GridCellKind::Text:
    case GridCellKind::Label: {
        // Long loads are measured on their first 2,000 shown rows: the width operations run on
        // every resize, and measuring 50,000 rows takes more than half a second.
        const int limit = qMin(int(records.size()), 2000);
        for (int i = 0; i < limit; ++i)
            width = qMax(width, cell.horizontalAdvance(m_rows->displayText(column, records[i])) + 8);
        break;
    }
    case GridCellKind::IconByValue:
        // Each icon needs its width plus 8, and when descriptions are shown, the description's
        // width plus 4 more.
        for (const auto &item : column->iconValues())
            width = qMax(width,
                         item.icon.deviceIndependentSize().toSize().width() + 8 +
                             (column->showDescriptions() ? cell.horizontalAdvance(item.description) + 4 : 0));
        break;
    case GridCellKind::CheckBox:
        width = qMax(width, 24);
        break;
    case GridCellKind::Picture:
    case GridCellKind::CustomDraw:
        // Pictures and drawn cells keep their current width, since their content cannot be
        // measured as text.
        width = qMax(width, column->Width());
        break;
    }
    // The result never falls below the column's minimum width or its floor.
    return qMax(qMax(width, column->MinWidth()), columnFloor(column));
}

void GridView::ApplyBestFit(bool honourSizable)
{
    // Fits each visible column to its content, then, when the grid is shown and the total is wider
    // than the room, shrinks long columns toward their floors.
    const QList<GridColumn *> visible = visibleColumns();
    int total = 0;
    for (GridColumn *column : visible) {
        // A width the user dragged is kept, raised only up to the floor. With honourSizable,
        // fixed-size columns keep their width.
        if (column->userWidth() > 0)
            column->setWidth(qMax(column->userWidth(), columnFloor(column)));
        else if (!honourSizable || column->sizable())
            column->setWidth(bestFitWidth(column));
        total += column->Width();
    }
    // Long texts give way before the grid scrolls sideways; values and headers keep their floor.
    const int available = availableColumnWidth();
    if (!isVisible() || total <= available || visible.isEmpty())
        return;
    QVector<double> weights;
    QVector<int> floors;
    for (GridColumn *column : visible) {
        // User-sized columns get weight 0, so shareWidth holds them at ruleFloor, which is at
        // least their user width.
        weights << (column->userWidth() > 0 ? 0 : column->Width());
        // With honourSizable, a fixed-size column's floor is its own width, so it is not shrunk.
        floors << (honourSizable && !column->sizable() ? column->Width() : ruleFloor(column));
    }
    const QVector<int> widths = shareWidth(weights, floors, available, false);
    for (int i = 0; i < visible.size(); ++i)
        visible[i]->setWidth(widths[i]);
}

// --- sorting, filters, groups ----------------------------------------------------------------------

void GridView::headerSectionClicked(int logical)
{
    // Ignored when sorting is off or the column cannot be sorted.
    GridColumn *column = columnAt(logical);
    if (!column || !m_sorting || !column->sortable())
        return;
    // A click on the column sorted ascending sorts it descending; any other click sorts ascending,
    // including a click on a column sorted descending.
    const Qt::SortOrder order = m_rows->sortColumn() == column && m_rows->sortOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
    sortBy(column, order);
    emit layoutEdited();
}

void GridView::sortBy(GridColumn *column, Qt::SortOrder order)
{
    // The sort mark takes room in the header.
    m_floorCache.clear();
    m_contentCache.clear();
    m_rows->sortBy(column, order);
    m_header->viewport()->update();
}

void GridView::setFilter(GridColumn *column, const QString &text)
{
    // Each filter change refreshes the bar's text and visibility and tells listeners.
    m_rows->setFilter(column, text);
    updateFilterBar();
    emit filterChanged();
}

void GridView::clearFilter(GridColumn *column)
{
    m_rows->clearFilter(column);
    updateFilterBar();
    emit filterChanged();
}

void GridView::clearFilters()
{
    m_rows->clearFilters();
    updateFilterBar();
    emit filterChanged();
}

QString GridView::filterDescription() const
{
    QStringList parts;
    // Visible columns come first in visual order, then any filtered column, including hidden ones.
    // A visible filtered column appears in both lists, so repeated parts are dropped.
    for (GridColumn *column : visibleColumns() + m_rows->filteredColumns()) {
        const auto value = m_rows->filterOf(column);
        if (!value)
            continue;
        const QString part = column->headerText() + QStringLiteral(" = ") + *value;
        if (!parts.contains(part))
            parts << part;
    }
    return parts.join(QStringLiteral(" VE "));
}

void GridView::updateFilterBar()
{
    // The bar shows only while some filter is on, with the description beside the clear button.
    m_filterLabel->setText(filterDescription());
    m_filterBar->setVisible(m_rows->hasFilters());
    m_header->viewport()->update();
}

void GridView::showFilterPopup(GridColumn *column, const QPoint &globalPos)
{
    // Focus goes to the popup's list so the keyboard works in it at once.
    auto *popup = new HeaderFilterPopup(this, column);
    popup->move(globalPos);
    popup->show();
    popup->list()->setFocus();
}

void GridView::showColumnChooser(const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridcolumnchooser"));
    // The menu deletes itself on close, so each call builds a new one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto &c : m_columns) {
        GridColumn *column = c.get();
        // Only columns the chooser offers are listed.
        if (!column->VisibleForCustomization())
            continue;
        QAction *action = menu->addAction(column->headerText());
        action->setCheckable(true);
        action->setChecked(column->Visible());
        // Each toggle shows or hides the column at once and counts as a layout edit.
        connect(action, &QAction::toggled, this, [this, column](bool on) {
            column->setVisible(on);
            emit layoutEdited();
        });
    }
    menu->addSeparator();
    QAction *reset = menu->addAction(QStringLiteral("Varsayılan Düzen"));
    reset->setObjectName(QStringLiteral("varsayilanduzen"));
    // The reset entry restores the layout captured at first show.
    connect(reset, &QAction::triggered, this, &GridView::restoreDefaultLayout);
    menu->popup(globalPos);
}

void GridView::setGroupColumn(GridColumn *column)
{
    m_rows->setGroupColumn(column);
}

GridColumn *GridView::groupColumn() const
{
    return m_rows->groupColumn();
}

void GridView::setGroupFooters(bool on)
{
    m_rows->setGroupFooters(on);
}

int GridView::groupCount() const
{
    return int(m_rows->groups().size());
}

void GridView::setGroupExpanded(int group, bool expanded)
{
    m_rows->setGroupExpanded(group, expanded);
}

bool GridView::groupExpanded(int group) const
{
    const auto &groups = m_rows->groups();
    // Out-of-range groups count as collapsed.
    return group >= 0 && group < groups.size() && groups[group].expanded;
}

void GridView::collapseAllGroups()
{
    m_rows->setAllGroupsExpanded(false);
}

void GridView::expandAllGroups()
{
    m_rows->setAllGroupsExpanded(true);
}

QString GridView::groupCaption(int group) const
{
    return m_rows->groupCaption(group);
}

QVector<int> GridView::groupRecords(int group) const
{
    const auto &groups = m_rows->groups();
    // Out-of-range groups have no records.
    return group >= 0 && group < groups.size() ? groups[group].rows : QVector<int>();
}

QString GridView::groupFooterText(int group, const GridColumn *column) const
{
    // The column must not be null. Columns without a group summary show nothing; others summarise
    // only the group's records.
    if (column->groupSummary() == GridSummaryKind::None)
        return {};
    return m_rows->summaryText(column, column->groupSummary(), groupRecords(group));
}

// --- rows ----------------------------------------------------------------------------------------------

int GridView::shownRecordCount() const
{
    return m_rows->shownCount();
}

QVector<int> GridView::shownRecords() const
{
    return m_rows->shownSourceRows();
}

QVariant GridView::rawValue(const GridColumn *column, int record) const
{
    return m_rows->rawValue(column, record);
}

QString GridView::displayText(const GridColumn *column, int record) const
{
    return m_rows->displayText(column, record);
}

QString GridView::footerText(const GridColumn *column) const
{
    if (column->footerSummary() == GridSummaryKind::None)
        return {};
    // The summary covers the shown records, so a filter changes the footer.
    return m_rows->summaryText(column, column->footerSummary(), m_rows->shownSourceRows());
}

int GridView::focusedRecord() const
{
    // The record under the table's current row; which record that is for a non-data row depends on
    // sourceRow.
    return m_rows->sourceRow(m_table->currentIndex().row());
}

void GridView::setFocusedRecord(int record)
{
    // A record that has no row now, for example one filtered out, leaves the focus where it is.
    const int row = m_rows->rowOfSource(record);
    if (row < 0)
        return;
    // The current column is kept; when there is none or it is hidden, the first visible column is
    // used, or column 0 when none is visible.
    int column = m_table->currentIndex().column();
    if (column < 0 || m_header->isSectionHidden(column)) {
        const QList<GridColumn *> visible = visibleColumns();
        column = visible.isEmpty() ? 0 : indexOf(visible.first());
    }
    m_table->setCurrentIndex(m_rows->index(row, column));
    m_table->scrollTo(m_table->currentIndex());
}

void GridView::currentRowChanged(int row)
{
    // Moves the data set's cursor to the focused record unless the move itself came from the data
    // set. RecNo counts from 1, so record 4 is RecNo 5.
    const int record = m_rows->sourceRow(row);
    if (record >= 0 && !m_syncingCursor) {
        TClientDataSet *ds = dataSet();
        // Only an active data set, on another row, with the record inside its count, is moved.
        if (ds && ds->Active() && ds->currentRow() != record && record < ds->RecordCount()) {
            m_syncingCursor = true;
            try {
                ds->setRecNo(record + 1);
            } catch (const Exception &) {
                // A data set that cannot move now keeps its cursor; the grid still shows the focus.
            }
            m_syncingCursor = false;
        }
    }
    // The row indicator shows the focused row, so it is repainted.
    m_table->verticalHeader()->viewport()->update();
    // Listeners hear only of a change of record, not of every current index change.
    if (record != m_lastFocused) {
        m_lastFocused = record;
        emit focusedRecordChanged(record);
    }
}

void GridView::dataSetCursorMoved(int sourceRow)
{
    // A cursor move that this view caused is not echoed back into the focus.
    if (m_syncingCursor)
        return;
    m_syncingCursor = true;
    setFocusedRecord(sourceRow);
    m_syncingCursor = false;
}

void GridView::afterRebuild()
{
    // A rebuild can change every text, filter, sort mark and row, so all cached widths and heights
    // go.
    m_floorCache.clear();
    m_contentCache.clear();
    resetRowHeights();
    scheduleRowHeights();
    // Group rows span every column; spans are rebuilt from scratch because row positions change.
    m_table->clearSpans();
    const int count = m_rows->rowCount();
    if (m_rows->groupColumn()) {
        for (int r = 0; r < count; ++r) {
            if (m_rows->rowKind(r) == GridRowsModel::GroupRow)
                m_table->setSpan(r, 0, 1, columnCount());
        }
    }
    // Sections may be new after a rebuild, so each column's visibility, resize mode and width are
    // applied again.
    applyAllColumns();
    // The focus goes back to the data set's current row, or the first row.
    int record = -1;
    TClientDataSet *ds = dataSet();
    // The data set's current row comes first when it is shown; otherwise the first row that maps
    // to a record; otherwise, when not grouped, the first shown record.
    if (ds && ds->Active() && ds->currentRow() >= 0)
        record = ds->currentRow();
    if (record < 0 || m_rows->rowOfSource(record) < 0) {
        const QVector<int> shown = m_rows->shownSourceRows();
        record = -1;
        for (int r = 0; r < count && record < 0; ++r)
            record = m_rows->sourceRow(r);
        if (record < 0 && !shown.isEmpty() && !m_rows->groupColumn())
            record = shown.first();
    }
    if (record >= 0) {
        // The guard keeps setFocusedRecord from moving the data set, while focusedRecordChanged is
        // still emitted from currentRowChanged.
        m_syncingCursor = true;
        setFocusedRecord(record);
        m_syncingCursor = false;
        // The data set follows a focus that a filter or collapse moved.
        currentRowChanged(m_table->currentIndex().row());
    } else if (m_lastFocused != -1) {
        m_lastFocused = -1;
        emit focusedRecordChanged(-1);
    }
    m_footer->update();
    updateFilterBar();
    // After the loader's continuation has set the display formats.
    // The width rule runs again over the new content (wider amounts, texts that would wrap), then
    // anything still below its floor is raised.
    QTimer::singleShot(0, this, [this] {
        // Hidden grids skip this; showEvent runs floorsChanged when they appear.
        if (!isVisible())
            return;
        fitColumnsToWidth();
        emit resized();
        floorsChanged();
    });
}

void GridView::setColumnAutoWidth(bool on)
{
    // Turning it off leaves the current widths as they are.
    m_autoWidth = on;
    fitColumnsToWidth();
}

// A grid 800 px wide, with a frame of 1, a visible 12 px indicator and a 16 px scroll bar, gives
// 800 - 2 - 12 - 16 = 770.
int GridView::availableColumnWidth() const
{
    // The vertical scroll bar's room is kept even before it shows: a longer load must not push the
    // last column under it.
    return width() - 2 * m_table->frameWidth() - (m_indicatorVisible ? m_indicatorWidth : 0) -
           m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
}

QVector<int> GridView::shareWidth(const QVector<double> &weights, const QVector<int> &floors, int available,
                                  bool wholeUnit)
{
    // Splits the room by weight, pins each column whose share would fall below its floor, and
    // shares again what the pinned columns leave. Weights 100, 200 and 100 with floors 50, 50 and
    // 90 in 300 px give a unit of 0.75; the third column's 75 is below 90, so it is pinned. The
    // 210 left over 300 weight gives a unit of 0.7, so the widths are 70, 140 and 90.
    const int n = int(weights.size());
    QVector<bool> atFloor(n, false);
    double unit = 0;
    for (;;) {
        double sum = 0;
        double rest = available;
        for (int i = 0; i < n; ++i) {
            if (atFloor[i])
                rest -= floors[i];
            else
                sum += weights[i];
        }
        // When every column is pinned, each takes its floor, even if the total is wider than the
        // room.
        if (sum <= 0)
            break;
        unit = rest / sum;
        // wholeUnit drops the fraction of the unit, so every share is a whole multiple of its
        // weight.
        if (wholeUnit)
            unit = std::trunc(unit);
        bool more = false;
        for (int i = 0; i < n; ++i) {
            if (!atFloor[i] && weights[i] * unit < floors[i]) {
                atFloor[i] = true;
                more = true;
            }
        }
        if (!more)
            break;
    }
    QVector<int> widths(n);
    for (int i = 0; i < n; ++i)
        widths[i] = atFloor[i] || weights[i] <= 0 ? floors[i] : int(weights[i] * unit);
    return widths;
}

bool GridView::isValueColumn(const GridColumn *column) const
{
    if (!column || !textKind(column))
        return false;
    // Bound columns go by their field's type: numbers and dates count as values.
    if (m_dataModel) {
        const TField *field = fieldOf(column);
        return field && (field->isNumeric() || field->isDateTime());
    }
    // Unbound columns go by the first shown value that is valid and not null.
    for (int record : m_rows->shownSourceRows()) {
        const QVariant value = rawValue(column, record);
        if (!value.isValid() || value.isNull())
            continue;
        const int type = value.metaType().id();
        return isNumberVariant(value) || type == QMetaType::QDate || type == QMetaType::QDateTime;
    }
    return false;
}

void GridView::checkMeasured(const GridColumn *column) const
{
    // A fingerprint of the first shown record's text, the shown count and the footer text; when it
    // differs from the stored one, the column's cached widths are dropped. A change that leaves
    // all three unchanged keeps them.
    const QVector<int> records = m_rows->shownSourceRows();
    QString first = records.isEmpty() ? QString() : m_rows->displayText(column, records.first());
    first += QLatin1Char('\x1f') + QString::number(records.size());
    if (column->footerSummary() != GridSummaryKind::None)
        first += QLatin1Char('\x1f') + footerText(column);
    auto known = m_measuredText.find(column);
    if (known == m_measuredText.end() || *known != first) {
        m_floorCache.remove(column);
        m_contentCache.remove(column);
        m_measuredText.insert(column, first);
    }
}

// The narrowest width at which the header, its filter and sort marks, the footer summary and, for
// value columns, the widest values all fit.
int GridView::columnFloor(const GridColumn *column) const
{
    checkMeasured(column);
    auto cached = m_floorCache.constFind(column);
    int floor = 0;
    if (cached != m_floorCache.constEnd()) {
        floor = *cached;
    } else {
        const QFontMetrics header(m_style.headerFont.resolve(m_header->font()));
        // Two lines when the header is high enough for them, else one.
        const bool twoLines = m_headerHeight - 4 >= 2 * header.height();
        floor = (twoLines ? twoLineWidth(header, column->headerText())
                          : header.horizontalAdvance(column->headerText())) +
                10;
        // The filter button takes room beside the text only while its filter is on.
        if (m_filterButtons && column->filterable() && m_rows->filterOf(column).has_value())
            floor += 18;
        if (m_rows->sortColumn() == column)
            floor += 12;
        // The footer summary needs its text plus 11 px.
        if (column->footerSummary() != GridSummaryKind::None)
            floor = qMax(floor, QFontMetrics(m_style.cellFont.resolve(m_footer->font()))
                                        .horizontalAdvance(footerText(column)) +
                                    11);
        if (isValueColumn(column)) {
            // What the cells' painter draws with: the style's font completed by the grid's own.
            QFont font = column->font().value_or(m_style.cellFont).resolve(m_table->font());
            if (m_style.selectionBold)
                font.setBold(true);
            const QFontMetrics cell(font);
            // Digits are equally wide: the largest and the smallest value are the widest numbers;
            // the first rows stand for dates and the rest.
            const QVector<int> records = m_rows->shownSourceRows();
            int high = -1;
            int low = -1;
            double highValue = 0;
            double lowValue = 0;
            // Only values that convert to a number take part; the highest and lowest become
            // candidates for the widest text.
            for (int record : records) {
                bool ok = false;
                const double value = rawValue(column, record).toDouble(&ok);
                if (!ok)
                    continue;
                if (high < 0 || value > highValue)
                    high = record, highValue = value;
                if (low < 0 || value < lowValue)
                    low = record, lowValue = value;
            }
            int widest = 0;
            for (int record : {high, low}) {
                if (record >= 0)
                    widest = qMax(widest, cell.horizontalAdvance(m_rows->displayText(column, record)));
            }
            // The first 200 rows are measured as well, for values such as dates that do not
            // convert to a number.
            const int sample = qMin(int(records.size()), 200);
            for (int i = 0; i < sample; ++i)
                widest = qMax(widest, cell.horizontalAdvance(m_rows->displayText(column, records[i])));
            floor = qMax(floor, widest + 8);
        }
        // The cache holds the floor without the minimum width, which is applied on every return.
        m_floorCache.insert(column, floor);
    }
    return qMax(floor, column->MinWidth());
}

int GridView::contentWidth(const GridColumn *column) const
{
    checkMeasured(column);
    auto cached = m_contentCache.constFind(column);
    if (cached != m_contentCache.constEnd())
        return *cached;
    // The width at which the column's content shows whole without wrapping, never below its floor.
    int width = columnFloor(column);
    if (textKind(column)) {
        // What the cells' painter draws with: the style's font completed by the grid's own.
        QFont font = column->font().value_or(m_style.cellFont).resolve(m_table->font());
        if (m_style.selectionBold)
            font.setBold(true);
        const QFontMetrics cell(font);
        const QVector<int> records = m_rows->shownSourceRows();
        // Text columns are measured on their first 500 shown rows; other kinds use bestFitWidth.
        const int sample = qMin(int(records.size()), 500);
        for (int i = 0; i < sample; ++i)
            width = qMax(width, cell.horizontalAdvance(m_rows->displayText(column, records[i])) + 8);
    } else {
        width = qMax(width, bestFitWidth(column));
    }
    m_contentCache.insert(column, width);
    return width;
}

void GridView::easeWrapping(const QList<GridColumn *> &visible, QVector<int> &widths,
                            const QVector<int> &floors) const
{
    // With no shown rows there is nothing that wraps.
    if (m_rows->shownCount() == 0)
        return;
    QVector<int> deficit(visible.size(), 0);
    QVector<int> slack(visible.size(), 0);
    qint64 needed = 0;
    qint64 spare = 0;
    for (int i = 0; i < visible.size(); ++i) {
        GridColumn *column = visible[i];
        const int content = contentWidth(column);
        // Wrapped text columns narrower than their content need the difference; other columns,
        // except pictures and drawn cells, can give up what they have above both their content and
        // their floor.
        if (column->wordWrap() && textKind(column) && content > widths[i])
            needed += deficit[i] = content - widths[i];
        else if (column->kind() != GridCellKind::CustomDraw && column->kind() != GridCellKind::Picture)
            spare += slack[i] = qMax(0, widths[i] - qMax(content, floors[i]));
    }
    // Only as much moves as both sides allow. A 60 px need against slacks of 40 and 80 moves 60:
    // the two give 20 and 40, and the wrapped column gains 60.
    const qint64 moved = qMin(needed, spare);
    if (moved <= 0)
        return;
    for (int i = 0; i < visible.size(); ++i) {
        if (slack[i] > 0)
            widths[i] -= int(slack[i] * moved / spare);
        if (deficit[i] > 0)
            widths[i] += int(deficit[i] * moved / needed);
    }
}

void GridView::floorsChanged()
{
    // A load can bring wider values than the width rule saw: those columns grow, the others give way.
    const QList<GridColumn *> visible = visibleColumns();
    QVector<double> weights;
    QVector<int> floors;
    bool below = false;
    int total = 0;
    for (GridColumn *column : visible) {
        const int floor = columnFloor(column);
        below = below || column->Width() < floor;
        weights << column->Width();
        floors << floor;
        total += qMax(column->Width(), floor);
    }
    if (!below)
        return;
    const int available = availableColumnWidth();
    QVector<int> widths(visible.size());
    // When every column fits at the larger of its width and its floor, each is only raised;
    // otherwise shareWidth shares the room with the current widths as weights.
    if (total <= available) {
        for (int i = 0; i < visible.size(); ++i)
            widths[i] = qMax(int(weights[i]), floors[i]);
    } else {
        widths = shareWidth(weights, floors, available, false);
    }
    for (int i = 0; i < visible.size(); ++i)
        visible[i]->setWidth(widths[i]);
}

void GridView::fitColumnsToWidth()
{
    // The flag stops a nested fit while widths are being set.
    if (!m_autoWidth || m_fitting)
        return;
    const QList<GridColumn *> visible = visibleColumns();
    QVector<double> weights;
    QVector<int> floors;
    double total = 0;
    for (GridColumn *column : visible) {
        // User-sized columns get weight 0, so they stay at ruleFloor, which is at least their user
        // width.
        weights << (column->userWidth() > 0 ? 0 : column->Width());
        floors << ruleFloor(column);
        total += column->Width();
    }
    int available = availableColumnWidth();
    // Filling the width: the scroll bar's room only while it shows (its range change fits again).
    if (!m_table->verticalScrollBar()->isVisible())
        available += m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_table);
    // Nothing is fitted with no visible columns, no width so far or no room.
    if (visible.isEmpty() || total <= 0 || available <= 0)
        return;
    m_fitting = true;
    QVector<int> widths = shareWidth(weights, floors, available, false);
    easeWrapping(visible, widths, floors);
    // What the rounding left goes to the last column that is not held at its floor.
    int used = 0;
    for (int w : widths)
        used += w;
    // The rounding remainder goes to the last column above its floor: a sum of 767 in 770 px gives
    // that column 3 more. When every column is at its floor, the remainder stays unused.
    for (int i = int(visible.size()) - 1; i >= 0 && used < available; --i) {
        if (widths[i] > floors[i]) {
            widths[i] += available - used;
            break;
        }
    }
    for (int i = 0; i < visible.size(); ++i)
        visible[i]->setWidth(widths[i]);
    m_fitting = false;
}

void GridView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitColumnsToWidth();
    emit resized();
    // Measured now for the rows in view (a picture taken right after shows them), and once more
    // when the layout has settled.
    if (m_autoRowHeight)
        fitRowHeights();
    // The queued pass measures again after the layout settles, since the first measure can see the
    // old section sizes.
    scheduleRowHeights();
}

void GridView::showEvent(QShowEvent *event)
{
    // The default layout is captured once, on the first show.
    ensureDefaultLayout();
    QWidget::showEvent(event);
    floorsChanged();
    scheduleRowHeights();
}

int GridView::ruleFloor(const GridColumn *column) const
{
    // A width the user dragged acts as a floor, so the width rules never make that column
    // narrower.
    return qMax(column->userWidth(), columnFloor(column));
}

// --- remembered layouts ---------------------------------------------------------------------------

GridLayout GridView::captureLayout() const
{
    GridLayout layout;
    // Columns are recorded in visual order with their name, visibility and user width; 0 means not
    // sized by the user.
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const GridColumn *column = columnAt(m_header->logicalIndex(visual));
        if (column)
            layout.columns << GridLayout::Column{column->name(), column->Visible(), column->userWidth()};
    }
    if (const GridColumn *sorted = m_rows->sortColumn()) {
        layout.sortColumn = sorted->name();
        layout.descending = m_rows->sortOrder() == Qt::DescendingOrder;
    }
    return layout;
}

void GridView::applyLayout(const GridLayout &layout)
{
    // While set, section moves are not reported as layout edits.
    m_applyingLayout = true;
    // The named columns take the places the named columns hold now, in the layout's order; the
    // others (a column a newer version added) stay where they are.
    QVector<int> order;
    // The current order is [A, B, C, D] and the layout names [C, A]. The places A and C hold now
    // (0 and 2) are refilled in the layout's order, giving [C, B, A, D]. Unknown names and
    // repeated names are skipped.
    for (int visual = 0; visual < m_header->count(); ++visual)
        order << m_header->logicalIndex(visual);
    QVector<int> named;
    for (const GridLayout::Column &c : layout.columns) {
        const int logical = indexOf(columnByName(c.name));
        if (logical >= 0 && logical < m_header->count() && !named.contains(logical))
            named << logical;
    }
    int next = 0;
    for (int &logical : order) {
        if (named.contains(logical))
            logical = named[next++];
    }
    // Sections are moved front to back until each visual place holds its logical index.
    for (int visual = 0; visual < order.size(); ++visual) {
        const int from = m_header->visualIndex(order[visual]);
        if (from != visual)
            m_header->moveSection(from, visual);
    }
    BeginUpdate();
    // User widths are cleared first, so only widths the layout records are kept.
    for (const auto &c : m_columns)
        c->setUserWidth(0);
    for (const GridLayout::Column &c : layout.columns) {
        GridColumn *column = columnByName(c.name);
        if (!column)
            continue;
        // A column the chooser does not offer keeps what the program decided (the user's type).
        if (column->VisibleForCustomization())
            column->setVisible(c.visible);
        // Layout widths apply only to sizable columns and only when positive.
        if (column->sizable() && c.width > 0) {
            column->setUserWidth(c.width);
            column->setWidth(c.width);
        }
    }
    GridColumn *sorted = layout.sortColumn.isEmpty() ? nullptr : columnByName(layout.sortColumn);
    // A sort the grid no longer allows is dropped, so the layout cannot sort where a click could
    // not.
    if (sorted && !(m_sorting && sorted->sortable()))
        sorted = nullptr;
    // The rows are sorted again only when the column or the direction differs. A layout with no
    // sort column passes null to sortBy while the grid is sorted.
    if (sorted != m_rows->sortColumn() ||
        (sorted && (m_rows->sortOrder() == Qt::DescendingOrder) != layout.descending))
        sortBy(sorted, layout.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    EndUpdate();
    m_applyingLayout = false;
    // Widths are fitted after the update lock ends, so the fit measures the rows as they now
    // stand.
    fitColumnsToWidth();
    // The owner's width rule shares the rest around the kept widths.
    emit resized();
}

void GridView::ensureDefaultLayout()
{
    // Later calls keep the first capture, so restoring always returns to the same layout.
    if (m_defaultCaptured)
        return;
    m_defaultLayout = captureLayout();
    m_defaultCaptured = true;
}

void GridView::restoreDefaultLayout()
{
    // Captures first, so a restore before the first show returns to the current layout.
    ensureDefaultLayout();
    applyLayout(m_defaultLayout);
    emit layoutReset();
}
