/*
 * Holds one grid column's display settings. Each setter stores its value and calls changed(),
 * which passes the column to the owning GridView. The flag is true for changes that affect size or
 * visibility (field, visibility, width, sizing) and false for appearance-only ones. Without a
 * view, nothing is notified. Icon values are kept in insertion order and searched by iconFor.
 */
#include "platform/grid/gridcolumn.h"

#include "platform/grid/gridview.h"

GridColumn::GridColumn(GridView *view, QString name, QString fieldName)
    : m_view(view), m_name(std::move(name)), m_fieldName(std::move(fieldName))
{}

void GridColumn::changed(bool layout)
{
    if (m_view)
        m_view->columnChanged(this, layout);
}

void GridColumn::setFieldName(const QString &fieldName)
{
    m_fieldName = fieldName;
    // The view rebinds its columns before it is told of the change, so it handles the change with
    // the column already bound to the new field.
    if (m_view)
        m_view->bindColumns();
    changed(true);
}

void GridColumn::setCaption(const QString &caption)
{
    m_caption = caption;
    changed(false);
}

QString GridColumn::headerText() const
{
    return m_caption.isEmpty() ? m_fieldName : m_caption;
}

void GridColumn::setVisible(bool visible)
{
    // An unchanged value returns early, so the view is not relaid out for nothing.
    if (m_visible == visible)
        return;
    m_visible = visible;
    changed(true);
}

void GridColumn::setVisibleForCustomization(bool offered)
{
    m_offered = offered;
}

void GridColumn::setWidth(int width)
{
    // The toolkit's rule: a column never gets narrower than its own minimum.
    width = qMax(width, m_minWidth);
    // The width is also never negative. With a minimum of 20, setWidth(10) stores 20.
    width = qMax(width, 0);
    if (m_width == width)
        return;
    m_width = width;
    changed(true);
}

void GridColumn::setMinWidth(int width)
{
    m_minWidth = qMax(0, width);
    // Raising the minimum widens a narrower column through setWidth, which notifies the view.
    // Lowering it leaves the width as it is.
    if (m_width < m_minWidth)
        setWidth(m_minWidth);
}

void GridColumn::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    // After this, hasExplicitAlignment reports true even when the value equals the default.
    m_alignmentSet = true;
    changed(false);
}

void GridColumn::setHeaderAlignment(Qt::Alignment alignment)
{
    m_headerAlignment = alignment;
    changed(false);
}

void GridColumn::setWordWrap(bool wrap)
{
    m_wordWrap = wrap;
    changed(false);
}

void GridColumn::setMaxLines(int lines)
{
    m_maxLines = qMax(0, lines);
    changed(false);
}

void GridColumn::setMinRowHeight(int height)
{
    m_minRowHeight = qMax(0, height);
    changed(false);
}

void GridColumn::setFont(const QFont &font)
{
    m_font = font;
    changed(false);
}

void GridColumn::setKind(GridCellKind kind)
{
    m_kind = kind;
    changed(false);
}

void GridColumn::addIconValue(const QVariant &value, const QPixmap &icon, const QString &description)
{
    m_iconValues.append({value, icon, description});
    changed(false);
}

const GridColumn::IconValue *GridColumn::iconFor(const QVariant &value) const
{
    // An invalid value matches no entry.
    if (!value.isValid())
        return nullptr;
    for (const IconValue &item : m_iconValues) {
        bool match = false;
        // If either side is a string, both are compared as text, so "1" matches 1. Otherwise both
        // are compared as doubles, so 1 matches 1.0.
        if (item.value.metaType().id() == QMetaType::QString || value.metaType().id() == QMetaType::QString)
            match = item.value.toString() == value.toString();
        else
            match = item.value.toDouble() == value.toDouble();
        if (match)
            return &item;
    }
    return nullptr;
}

void GridColumn::setCustomDraw(CustomDraw draw)
{
    m_customDraw = std::move(draw);
    // Setting a draw function also switches the kind, so the view draws through it.
    m_kind = GridCellKind::CustomDraw;
    changed(false);
}

void GridColumn::setFilterable(bool on)
{
    m_filterable = on;
    changed(false);
}

void GridColumn::setSizable(bool on)
{
    m_sizable = on;
    changed(true);
}

void GridColumn::setFooterSummary(GridSummaryKind kind)
{
    m_footerSummary = kind;
    changed(false);
}

void GridColumn::setGroupSummary(GridSummaryKind kind)
{
    m_groupSummary = kind;
    changed(false);
}
