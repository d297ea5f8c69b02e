/*
 * Turns a source item model into the rows a grid shows. The rebuild method filters the source rows
 * by the header filters, sorts them by the sort column and can group them, producing a flat list
 * of data, group caption and group footer rows. It also keeps a map from each source row back to
 * its display row. Every setter that can change which rows show, or their order, goes through
 * requestRebuild, which waits for a single rebuild while the model is suspended. Source resets,
 * inserts and removals rebuild everything, while plain cell edits only repaint unless they touch a
 * sorted, grouped or filtered column. Columns are read by reference from the view's list and tied
 * to source columns by bindColumns.
 */
#include "platform/grid/gridrowsmodel.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasetmodel.h"
#include "platform/dataset/field.h"
#include "platform/grid/gridcolumn.h"
#include "platform/grid/numbervariant.h"
#include "platform/system/formatfloat.h"

#include <QCollator>
#include <algorithm>

namespace {

// Flags compare as 0 and 1 beside numbers.
bool isNumber(const QVariant &v)
{
    return isNumberVariant(v) || v.metaType().id() == QMetaType::Bool;
}

} // namespace

// Only a reference to the view's column list is kept, so that list must outlive the model;
// m_columns stays 0 until the first rebuild.
GridRowsModel::GridRowsModel(const Columns &columns, QObject *parent)
    : QAbstractTableModel(parent), m_viewColumns(columns)
{}

GridColumn *GridRowsModel::columnAt(int index) const
{
    // Out-of-range indexes, negative ones included, give nullptr, which data and headerData turn
    // into an empty value.
    return index >= 0 && index < int(m_viewColumns.size()) ? m_viewColumns[size_t(index)].get() : nullptr;
}

void GridRowsModel::bindColumns()
{
    // Over a DataSetModel a column binds by field name, and a column with no field name, or a
    // model with no data set, gets -1 (unbound); over any other model each column's own unbound
    // index is used as its source column.
    const auto *data = qobject_cast<const DataSetModel *>(m_source.data());
    TClientDataSet *ds = data ? data->dataSet() : nullptr;
    for (const auto &column : m_viewColumns) {
        if (data)
            column->setModelColumn(ds && !column->FieldName().isEmpty() ? ds->fieldIndex(column->FieldName())
                                                                        : -1);
        else
            column->setModelColumn(column->unboundIndex());
    }
}

TField *GridRowsModel::fieldOf(const GridColumn *column) const
{
    const auto *data = qobject_cast<const DataSetModel *>(m_source.data());
    TClientDataSet *ds = data ? data->dataSet() : nullptr;
    // No data set or no field name gives nullptr without any lookup.
    if (!ds || !column || column->FieldName().isEmpty())
        return nullptr;
    return ds->FindField(column->FieldName());
}

void GridRowsModel::setSourceModel(QAbstractItemModel *source)
{
    // Connections to the previous source are dropped first, so a replaced model can no longer
    // trigger rebuilds of this one.
    for (const auto &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_source = source;
    if (source) {
        m_connections << connect(source, &QAbstractItemModel::modelReset, this, &GridRowsModel::sourceReset);
        // Inserted and removed rows shift source row numbers, so they trigger a full rebuild
        // rather than a patch of m_rows.
        m_connections << connect(source, &QAbstractItemModel::rowsInserted, this,
                                 &GridRowsModel::requestRebuild);
        m_connections << connect(source, &QAbstractItemModel::rowsRemoved, this,
                                 &GridRowsModel::requestRebuild);
        m_connections << connect(source, &QAbstractItemModel::dataChanged, this,
                                 &GridRowsModel::sourceDataChanged);
    }
    // Also runs for a null source: bindColumns then falls to each column's unbound index, and the
    // rebuild yields no rows because the source row count is taken as 0.
    sourceReset();
}

void GridRowsModel::columnsChanged()
{
    // Only rebuilds, which re-reads the column count; column bindings are left as they are.
    requestRebuild();
}

void GridRowsModel::sourceReset()
{
    // A new load: filters stay (the user chose them), sorting and grouping stay.
    bindColumns();
    requestRebuild();
}

void GridRowsModel::sourceDataChanged(const QModelIndex &from, const QModelIndex &to)
{
    // A change in a column that sorts, groups or filters can move rows, add or drop them, or
    // change group membership, so it needs a full rebuild; any other column only needs repainting.
    bool affectsOrder = false;
    for (int c = from.column(); c <= to.column(); ++c) {
        for (const auto &owned : m_viewColumns) {
            GridColumn *col = owned.get();
            // Several view columns may show the same source column, and any one of them being the
            // sort, group or filter column is enough.
            if (col->modelColumn() != c)
                continue;
            if (col == m_sortColumn || col == m_groupColumn || m_filters.contains(col))
                affectsOrder = true;
        }
    }
    if (affectsOrder) {
        requestRebuild();
        return;
    }
    // Only the cells (and the summaries, which the footer reads anew) change.
    for (int r = from.row(); r <= to.row(); ++r) {
        // Source rows that are filtered out or inside a collapsed group map to -1 and are skipped.
        const int row = rowOfSource(r);
        if (row >= 0)
            emit dataChanged(index(row, 0), index(row, m_columns - 1));
    }
    // All group footers are signalled, not only those of the changed rows' groups.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == GroupFooterRow)
            emit dataChanged(index(i, 0), index(i, m_columns - 1));
    }
}

void GridRowsModel::requestRebuild()
{
    // While suspended, requests only mark the model dirty; the pending rebuild runs in resume.
    if (m_suspend > 0) {
        m_dirty = true;
        return;
    }
    rebuild();
}

void GridRowsModel::suspend()
{
    ++m_suspend;
}

void GridRowsModel::resume()
{
    // An unmatched resume at zero is ignored, and nested suspends rebuild only when the outermost
    // one ends. Example: suspend, suspend, three setFilter calls and one resume rebuild nothing;
    // the second resume runs one rebuild.
    if (m_suspend == 0 || --m_suspend > 0)
        return;
    if (m_dirty)
        rebuild();
}

int GridRowsModel::rowCount(const QModelIndex &parent) const
{
    // The model is flat: only the invisible root has rows.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int GridRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant GridRowsModel::rawValue(const GridColumn *column, int sourceRow) const
{
    // A missing source or an unbound column (model column -1) reads as an invalid QVariant, which
    // sorting treats as null and summing as 0.
    if (!m_source || column->modelColumn() < 0)
        return {};
    return m_source->index(sourceRow, column->modelColumn()).data(DataSetModel::RawValueRole);
}

QString GridRowsModel::displayText(const GridColumn *column, int sourceRow) const
{
    if (!m_source || column->modelColumn() < 0)
        return {};
    return m_source->index(sourceRow, column->modelColumn()).data(Qt::DisplayRole).toString();
}

QString GridRowsModel::filterText(const GridColumn *column, int sourceRow) const
{
    // For icon columns the icon's description, when it has one, is what filter lists offer and
    // group keys use instead of the cell's display text.
    if (column->kind() == GridCellKind::IconByValue) {
        const GridColumn::IconValue *icon = column->iconFor(rawValue(column, sourceRow));
        if (icon && !icon->description.isEmpty())
            return icon->description;
    }
    return displayText(column, sourceRow);
}

QVariantMap GridRowsModel::rowValues(int sourceRow) const
{
    QVariantMap values;
    if (!m_source)
        return values;
    // Covers every source column, not only those the grid shows, keyed by the field name from the
    // header; two columns with the same name leave the later one's value.
    const int n = m_source->columnCount();
    for (int c = 0; c < n; ++c) {
        const QString name = m_source->headerData(c, Qt::Horizontal, DataSetModel::FieldNameRole).toString();
        values.insert(name, m_source->index(sourceRow, c).data(DataSetModel::RawValueRole));
    }
    return values;
}

QVariant GridRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const DisplayRow &row = m_rows[index.row()];
    // Row kind, group and source row roles are answered before the column is looked up, so they
    // work with any column index.
    if (role == RowKindRole)
        return int(row.kind);
    if (role == GroupRole)
        return row.group;
    // Caption and footer rows have no source row and report -1.
    if (role == SourceRowRole)
        return row.kind == DataRow ? row.index : -1;
    GridColumn *column = columnAt(index.column());
    if (!column)
        return {};
    if (row.kind == GroupRow) {
        // A caption row repeats its caption in the display role of every column.
        if (role == Qt::DisplayRole)
            return groupCaption(row.index);
        return {};
    }
    if (row.kind == GroupFooterRow) {
        // Only columns with a group summary show one, computed at each read over all the group's
        // rows, collapsed or not.
        if (role == Qt::DisplayRole && column->groupSummary() != GridSummaryKind::None)
            return summaryText(column, column->groupSummary(), m_groups[row.index].rows);
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return displayText(column, row.index);
    case DataSetModel::RawValueRole:
    case Qt::EditRole:
        return rawValue(column, row.index);
    case FilterTextRole:
        return filterText(column, row.index);
    case Qt::TextAlignmentRole:
        // An explicit column alignment wins; otherwise the source model's alignment for the cell
        // is used, and unbound columns fall back to the column's own alignment.
        if (column->hasExplicitAlignment() || !m_source || column->modelColumn() < 0)
            return int(column->alignment());
        return m_source->index(row.index, column->modelColumn()).data(Qt::TextAlignmentRole);
    default:
        return {};
    }
}

QVariant GridRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        GridColumn *column = columnAt(section);
        if (column && role == Qt::DisplayRole)
            return column->headerText();
        if (column && role == Qt::TextAlignmentRole)
            return int(column->headerAlignment());
        return {};
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

void GridRowsModel::setFilter(GridColumn *column, const QString &text)
{
    // One filter per column: a new text replaces the old one, and a row passes only when its
    // filter text equals it exactly.
    m_filters.insert(column, text);
    requestRebuild();
}

void GridRowsModel::clearFilter(GridColumn *column)
{
    // Rebuilds only when a filter was actually removed.
    if (m_filters.remove(column))
        requestRebuild();
}

void GridRowsModel::clearFilters()
{
    if (m_filters.isEmpty())
        return;
    m_filters.clear();
    requestRebuild();
}

std::optional<QString> GridRowsModel::filterOf(const GridColumn *column) const
{
    // The cast only serves the lookup, since the map's keys are non-const pointers.
    const auto it = m_filters.constFind(const_cast<GridColumn *>(column));
    if (it == m_filters.constEnd())
        return std::nullopt;
    return it.value();
}

QList<GridColumn *> GridRowsModel::filteredColumns() const
{
    // Keys come in the map's order, that is by pointer value, not by column position.
    return m_filters.keys();
}

QVector<int> GridRowsModel::filterRows(const GridColumn *except) const
{
    const int n = m_source ? m_source->rowCount() : 0;
    QVector<int> rows;
    rows.reserve(n);
    // With no filters, or only the excluded column's filter, every source row passes in source
    // order without reading any cell text.
    if (m_filters.isEmpty() ||
        (m_filters.size() == 1 && m_filters.contains(const_cast<GridColumn *>(except)))) {
        for (int r = 0; r < n; ++r)
            rows.append(r);
        return rows;
    }
    for (int r = 0; r < n; ++r) {
        bool pass = true;
        for (auto it = m_filters.constBegin(); pass && it != m_filters.constEnd(); ++it) {
            // All filters must match by exact text, except the excluded column's, which is ignored
            // so that column's list can still offer values its own filter hides. Example: with A =
            // "x" and B = "y", filterRows(A) keeps every row whose B text is "y", whatever its A
            // text.
            if (it.key() != except && filterText(it.key(), r) != it.value())
                pass = false;
        }
        if (pass)
            rows.append(r);
    }
    return rows;
}

QStringList GridRowsModel::filterValues(GridColumn *column) const
{
    const QVector<int> rows = filterRows(column);
    QSet<QString> seen;
    QVector<QPair<QVariant, QString>> values;
    // Each distinct text is kept once, with the raw value of the first row that has it; that raw
    // value decides its place in the list.
    for (int r : rows) {
        const QString text = filterText(column, r);
        if (seen.contains(text))
            continue;
        seen.insert(text);
        values.append({rawValue(column, r), text});
    }
    QCollator collator(QLocale{});
    // Numbers and flags compare numerically, so 9 comes before 10. Other values of one shared
    // non-string type use QVariant::compare, and everything else, strings and invalid values
    // included, compares by text in the user's locale. The stable sort keeps first-seen order
    // among equal entries.
    std::stable_sort(values.begin(), values.end(), [&](const auto &a, const auto &b) {
        if (isNumber(a.first) && isNumber(b.first))
            return a.first.toDouble() < b.first.toDouble();
        if (a.first.metaType() == b.first.metaType() && a.first.metaType().id() != QMetaType::QString &&
            a.first.isValid())
            return QVariant::compare(a.first, b.first) == QPartialOrdering::Less;
        return collator.compare(a.second, b.second) < 0;
    });
    QStringList out;
    out.reserve(values.size());
    for (const auto &v : values)
        out << v.second;
    return out;
}

void GridRowsModel::sortBy(GridColumn *column, Qt::SortOrder order)
{
    // A null column leaves rows in filter order, since sortRows then returns at once.
    m_sortColumn = column;
    m_sortOrder = order;
    requestRebuild();
}

void GridRowsModel::sortRows(QVector<int> &rows) const
{
    if (!m_sortColumn || !m_source)
        return;
    // Keys are taken once; strings compare in the user's language.
    const int n = m_source->rowCount();
    // The key vectors are indexed by source row number and sized to the whole source, so the
    // comparator looks keys up directly; only rows in the list are filled.
    std::vector<double> numbers;
    std::vector<QCollatorSortKey> texts;
    std::vector<char> nulls(size_t(n), 1);
    // Only a valid non-number clears this, so a column of numbers, flags and nulls sorts by
    // number.
    bool numeric = true;
    QVector<QVariant> raw(n);
    for (int r : rows) {
        raw[r] = rawValue(m_sortColumn, r);
        if (raw[r].isValid() && !isNumber(raw[r]))
            numeric = false;
    }
    if (numeric) {
        numbers.assign(size_t(n), 0.0);
        for (int r : rows) {
            nulls[size_t(r)] = !raw[r].isValid();
            numbers[size_t(r)] = raw[r].toDouble();
        }
    } else {
        // A column holding only dates, times, datetimes and nulls is turned into milliseconds and
        // sorted as numbers. A date becomes its Julian day times 86,400,000, a time its
        // milliseconds since midnight, and a datetime both added. Example: two dates one day apart
        // differ by 86,400,000.
        const bool dates = std::all_of(rows.cbegin(), rows.cend(), [&](int r) {
            const int id = raw[r].metaType().id();
            return !raw[r].isValid() || id == QMetaType::QDate || id == QMetaType::QDateTime ||
                   id == QMetaType::QTime;
        });
        if (dates) {
            numeric = true;
            numbers.assign(size_t(n), 0.0);
            for (int r : rows) {
                nulls[size_t(r)] = !raw[r].isValid();
                const QVariant &v = raw[r];
                if (v.metaType().id() == QMetaType::QDate)
                    numbers[size_t(r)] = double(v.toDate().toJulianDay()) * 86400000.0;
                else if (v.metaType().id() == QMetaType::QTime)
                    numbers[size_t(r)] = v.toTime().msecsSinceStartOfDay();
                else if (v.isValid())
                    numbers[size_t(r)] = double(v.toDateTime().date().toJulianDay()) * 86400000.0 +
                                         v.toDateTime().time().msecsSinceStartOfDay();
            }
        } else {
            // Anything else sorts by display text with case-insensitive collation keys; rows
            // outside the list get an empty key that is never compared.
            QCollator collator(QLocale{});
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            texts.reserve(size_t(n));
            const QCollatorSortKey empty = collator.sortKey(QString());
            for (int r = 0; r < n; ++r)
                texts.push_back(empty);
            for (int r : rows) {
                nulls[size_t(r)] = !raw[r].isValid();
                texts[size_t(r)] = collator.sortKey(displayText(m_sortColumn, r));
            }
        }
    }
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    auto less = [&](int a, int b) {
        // Nulls are less than any value, so they come first ascending and last descending.
        // Example: null, 5, 3 gives null, 3, 5 ascending and 5, 3, null descending.
        if (nulls[size_t(a)] != nulls[size_t(b)])
            return bool(nulls[size_t(a)]);
        if (nulls[size_t(a)])
            return false;
        if (numeric)
            return numbers[size_t(a)] < numbers[size_t(b)];
        return texts[size_t(a)].compare(texts[size_t(b)]) < 0;
    };
    // Both directions use a stable sort, so equal keys keep their previous source order,
    // descending included, because swapping the arguments of less still treats ties as equal.
    if (ascending)
        std::stable_sort(rows.begin(), rows.end(), less);
    else
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) { return less(b, a); });
}

void GridRowsModel::setGroupColumn(GridColumn *column)
{
    m_groupColumn = column;
    // Collapsed keys belong to the old column's values, so they are dropped.
    m_collapsed.clear();
    requestRebuild();
}

void GridRowsModel::setGroupFooters(bool on)
{
    m_groupFooters = on;
    requestRebuild();
}

void GridRowsModel::setGroupExpanded(int group, bool expanded)
{
    // Out-of-range group numbers and changes to the state a group already has are ignored.
    if (group < 0 || group >= m_groups.size() || m_groups[group].expanded == expanded)
        return;
    // The state is stored by group key, not number, so it survives rebuilds that renumber groups
    // and new loads of the source.
    if (expanded)
        m_collapsed.remove(m_groups[group].key);
    else
        m_collapsed.insert(m_groups[group].key);
    requestRebuild();
}

void GridRowsModel::setAllGroupsExpanded(bool expanded)
{
    // Only keys of the groups currently built are touched; a value that has no group yet still
    // starts expanded when it appears.
    for (const Group &g : std::as_const(m_groups)) {
        if (expanded)
            m_collapsed.remove(g.key);
        else
            m_collapsed.insert(g.key);
    }
    requestRebuild();
}

void GridRowsModel::rebuild()
{
    m_dirty = false;
    // The whole model is reset rather than patched, so persistent indexes into it are invalidated.
    beginResetModel();
    m_columns = int(m_viewColumns.size());
    m_filtered = filterRows(nullptr);
    sortRows(m_filtered);
    m_groups.clear();
    m_rows.clear();
    m_rows.reserve(m_filtered.size());
    // A group column bound to no source column leaves the grid flat.
    if (m_groupColumn && m_groupColumn->modelColumn() >= 0) {
        QHash<QString, int> byKey;
        for (int r : std::as_const(m_filtered)) {
            // Groups are keyed by filter text, so rows with the same shown text or icon
            // description share a group, and the first such row's raw value orders the group.
            const QString key = filterText(m_groupColumn, r);
            auto it = byKey.find(key);
            if (it == byKey.end()) {
                it = byKey.insert(key, int(m_groups.size()));
                Group g;
                g.key = key;
                g.value = rawValue(m_groupColumn, r);
                m_groups.append(g);
            }
            // Rows enter their group in m_filtered order, so the sort applies inside each group.
            m_groups[it.value()].rows.append(r);
        }
        // Groups always ascend by their value, whatever the sort inside them.
        QCollator collator(QLocale{});
        std::stable_sort(m_groups.begin(), m_groups.end(), [&](const Group &a, const Group &b) {
            if (a.value.isValid() != b.value.isValid())
                return !a.value.isValid();
            if (isNumber(a.value) && isNumber(b.value))
                return a.value.toDouble() < b.value.toDouble();
            if (a.value.metaType() == b.value.metaType() && a.value.metaType().id() != QMetaType::QString)
                return QVariant::compare(a.value, b.value) == QPartialOrdering::Less;
            return collator.compare(a.key, b.key) < 0;
        });
        for (int g = 0; g < m_groups.size(); ++g) {
            Group &group = m_groups[g];
            group.expanded = !m_collapsed.contains(group.key);
            // Each group yields a caption row, its data rows only when expanded, and a footer row
            // whenever footers are on, collapsed groups included; caption and footer rows carry
            // the group number as their index.
            m_rows.append({GroupRow, g, g});
            if (group.expanded) {
                for (int r : std::as_const(group.rows))
                    m_rows.append({DataRow, r, g});
            }
            if (m_groupFooters)
                m_rows.append({GroupFooterRow, g, g});
        }
    } else {
        for (int r : std::as_const(m_filtered))
            m_rows.append({DataRow, r, -1});
    }
    // Source rows that are not shown, whether filtered out or in a collapsed group, stay -1.
    m_sourceToRow.fill(-1, m_source ? m_source->rowCount() : 0);
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].kind == DataRow)
            m_sourceToRow[m_rows[i].index] = i;
    }
    endResetModel();
    emit rebuilt();
}

GridRowsModel::RowKind GridRowsModel::rowKind(int row) const
{
    // Out-of-range rows read as DataRow.
    return row >= 0 && row < m_rows.size() ? m_rows[row].kind : DataRow;
}

int GridRowsModel::sourceRow(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].kind != DataRow)
        return -1;
    return m_rows[row].index;
}

int GridRowsModel::groupOf(int row) const
{
    // In a flat grid every row gives -1.
    return row >= 0 && row < m_rows.size() ? m_rows[row].group : -1;
}

int GridRowsModel::rowOfSource(int sourceRow) const
{
    return sourceRow >= 0 && sourceRow < m_sourceToRow.size() ? m_sourceToRow[sourceRow] : -1;
}

QVector<int> GridRowsModel::shownSourceRows() const
{
    // Without grouping this is the filtered, sorted order; with groups it follows group order and
    // includes the rows of collapsed groups.
    if (!m_groupColumn || m_groups.isEmpty())
        return m_filtered;
    QVector<int> rows;
    rows.reserve(m_filtered.size());
    for (const Group &g : m_groups)
        rows += g.rows;
    return rows;
}

QVariant GridRowsModel::summary(const GridColumn *column, GridSummaryKind kind,
                                const QVector<int> &sourceRows) const
{
    if (kind == GridSummaryKind::Count)
        return int(sourceRows.size());
    if (kind == GridSummaryKind::Sum) {
        double sum = 0;
        for (int r : sourceRows)
            sum += rawValue(column, r).toDouble();
        return sum;
    }
    return {};
}

QString GridRowsModel::summaryText(const GridColumn *column, GridSummaryKind kind,
                                   const QVector<int> &sourceRows) const
{
    const QVariant value = summary(column, kind, sourceRows);
    // Kinds that summary does not compute show as an empty string.
    if (!value.isValid())
        return {};
    if (kind == GridSummaryKind::Count)
        return QString::number(value.toInt());
    // Sums use the field's display format when it has one, else the default float text.
    const TField *field = fieldOf(column);
    if (field && !field->DisplayFormat().isEmpty())
        return FormatFloat(field->DisplayFormat(), value.toDouble());
    return FloatToStr(value.toDouble());
}

QString GridRowsModel::groupCaption(int group) const
{
    if (group < 0 || group >= m_groups.size() || !m_groupColumn)
        return {};
    // Example: header "City" and key "Ankara" give "City : Ankara"; an empty key still shows the
    // header and separator.
    return m_groupColumn->headerText() + QStringLiteral(" : ") + m_groups[group].key;
}
