/*
 * Applies a declarative GridSpec to a GridView. Grid-wide options are set first, each only when
 * the spec sets it, then one column per column spec in spec order, then auto width, and last the
 * layout key and attachment to the current layout store. The store takes only grids that have a
 * key and puts its remembered layout on at first show, so everything set here is the default that
 * layout goes over.
 */
#include "platform/grid/gridspec.h"

#include "platform/grid/gridlayoutstore.h"
#include "platform/grid/gridview.h"

#include <QTableView>

namespace {

void applyColumnSpec(GridView *view, const QString &prefix, const GridColumnSpec &spec)
{
    // A column without its own name is named by the prefix followed by the field name.
    GridColumn *column =
        view->createColumn(spec.name.isEmpty() ? prefix + spec.field : spec.name, spec.field);
    if (!spec.caption.isEmpty())
        column->setCaption(spec.caption);
    column->setTag(spec.weight);
    // Shown columns are visible and offered for customization, Fixed ones are visible but not
    // offered, and Offered ones are hidden but offered; any other setting hides the column and
    // keeps it out of customization.
    column->setVisible(spec.show == GridColumnSpec::Shown || spec.show == GridColumnSpec::Fixed);
    column->setVisibleForCustomization(spec.show == GridColumnSpec::Shown ||
                                       spec.show == GridColumnSpec::Offered);
    switch (spec.kind) {
    // Text and date values keep the column's default cell kind and alignment.
    case GridValueKind::Text:
    case GridValueKind::Date:
        break;
    case GridValueKind::Money:
    case GridValueKind::Qty:
        column->setKind(GridCellKind::Label);
        column->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case GridValueKind::Flag:
        column->setKind(GridCellKind::IconByValue);
        column->setAlignment(Qt::AlignCenter);
        break;
    case GridValueKind::Check:
        column->setKind(GridCellKind::CheckBox);
        column->setAlignment(Qt::AlignCenter);
        break;
    case GridValueKind::Picture:
        column->setKind(GridCellKind::Picture);
        break;
    case GridValueKind::Drawn:
        column->setKind(GridCellKind::CustomDraw);
        break;
    }
    // Set after the kind, so an explicit alignment overrides the alignment the kind chose.
    if (spec.align)
        column->setAlignment(*spec.align);
    if (spec.headerAlign)
        column->setHeaderAlignment(*spec.headerAlign);
    if (spec.wrap)
        column->setWordWrap(*spec.wrap);
    if (spec.maxLines > 0)
        column->setMaxLines(spec.maxLines);
    // Width and minimum width are set only when positive; zero leaves the column's own.
    if (spec.width > 0)
        column->setWidth(spec.width);
    if (spec.minWidth > 0)
        column->setMinWidth(spec.minWidth);
    if (spec.footer != GridSummaryKind::None)
        column->setFooterSummary(spec.footer);
    if (spec.groupFooter != GridSummaryKind::None)
        column->setGroupSummary(spec.groupFooter);
    column->setSortable(spec.sortable);
    column->setFilterable(spec.filterable);
    column->setSizable(spec.sizable);
    column->setFocusable(spec.focusable);
}

} // namespace

GridView *applyGridSpec(GridView *view, const GridSpec &spec)
{
    if (!spec.objectName.isEmpty())
        view->setObjectName(spec.objectName);
    if (!spec.accessibleName.isEmpty())
        view->tableView()->setAccessibleName(spec.accessibleName);
    // The look callback runs before the individual options, so any option the spec sets wins over
    // what the callback chose.
    if (spec.look)
        spec.look(view);
    if (spec.readOnly)
        view->setReadOnly(*spec.readOnly);
    if (spec.incrementalSearch)
        view->setIncrementalSearch(*spec.incrementalSearch);
    if (spec.footer)
        view->setFooterVisible(*spec.footer);
    if (spec.columnChooser)
        view->setColumnChooser(*spec.columnChooser);
    if (spec.sorting)
        view->setSortingEnabled(*spec.sorting);
    if (spec.filterButtons)
        view->setHeaderFilterButtons(*spec.filterButtons);
    if (spec.focusFollowsMouse)
        view->setFocusFollowsMouse(*spec.focusFollowsMouse);
    if (spec.columnMoving)
        view->setColumnMoving(*spec.columnMoving);
    if (spec.headerVisible)
        view->setHeaderVisible(*spec.headerVisible);
    if (spec.headerHeight)
        view->setHeaderHeight(*spec.headerHeight);
    if (spec.rowHeight)
        view->setRowHeight(*spec.rowHeight);
    if (spec.autoRowHeight)
        view->setAutoRowHeight(*spec.autoRowHeight);
    for (const GridColumnSpec &column : spec.columns)
        applyColumnSpec(view, spec.columnPrefix, column);
    if (spec.autoWidth)
        view->setColumnAutoWidth(*spec.autoWidth);
    // The key is set before attaching because attach ignores views with an empty key; such grids
    // never have their layout stored.
    view->setLayoutKey(spec.key);
    // With no current store the grid keeps only what the spec set.
    if (GridLayoutStore *store = GridLayoutStore::current())
        store->attach(view);
    return view;
}
