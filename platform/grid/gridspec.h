#pragma once

#include "platform/grid/gridcolumn.h"

#include <QString>
#include <QVector>
#include <functional>
#include <optional>

class GridView;

// What a column holds, which decides its cell: amounts and quantities right-aligned, flags as icons.
enum class GridValueKind { Text, Money, Qty, Date, Flag, Check, Picture, Drawn };

// One column of a grid as it is declared: its field, header, kind, share of the width, whether it is
// shown at start and offered in the column chooser, and its footer summary.
struct GridColumnSpec
{
    enum Show {
        Shown,   // visible, offered in the chooser
        Offered, // hidden, offered in the chooser
        Hidden,  // hidden, never offered
        Fixed    // visible, never offered
    };

    GridColumnSpec(QString fieldName, QString header = QString(),
                   GridValueKind valueKind = GridValueKind::Text, int weightUnits = 1, Show showAs = Shown)
        : field(std::move(fieldName))
        , caption(std::move(header))
        , kind(valueKind)
        , weight(weightUnits)
        , show(showAs)
    {}

    QString field;
    QString caption; // empty: the field name is the header
    GridValueKind kind = GridValueKind::Text;
    int weight = 1; // the proportional width rule's units (Tag)
    Show show = Shown;
    int width = 0; // the width before any rule runs; 0 keeps the grid's default
    int minWidth = 0;
    GridSummaryKind footer = GridSummaryKind::None;
    GridSummaryKind groupFooter = GridSummaryKind::None;
    std::optional<Qt::Alignment> align;
    std::optional<Qt::Alignment> headerAlign;
    std::optional<bool> wrap;
    int maxLines = 0;
    bool sortable = true;
    bool filterable = true;
    bool sizable = true;
    bool focusable = true;
    QString name; // the column's own name; empty: the grid's column prefix and the field

    GridColumnSpec &shownAs(Show s) { return show = s, *this; }
    GridColumnSpec &sum() { return footer = GridSummaryKind::Sum, *this; }
    GridColumnSpec &count() { return footer = GridSummaryKind::Count, *this; }
    GridColumnSpec &wrapped(bool on = true) { return wrap = on, *this; }
    GridColumnSpec &wrappedAtMost(int lines) { return wrap = true, maxLines = lines, *this; }
    GridColumnSpec &aligned(Qt::Alignment a) { return align = a, *this; }
    GridColumnSpec &startWidth(int w) { return width = w, *this; }
    GridColumnSpec &atLeast(int w) { return minWidth = w, *this; }
    // Internal columns: the focus and the filter buttons pass them by.
    GridColumnSpec &technical() { return focusable = false, filterable = false, *this; }
    GridColumnSpec &unfiltered() { return filterable = false, *this; }
    GridColumnSpec &fixedSize() { return sizable = false, *this; }
    GridColumnSpec &named(QString n) { return name = std::move(n), *this; }
};

// A grid as it is declared: its columns and options. `key` names it among the program's grids (a
// remembered layout is filed under it), so it stays the same from one version to the next.
struct GridSpec
{
    QString key;
    QString objectName;
    QString accessibleName;
    // Column names are this and the field (cxGridDBTableView1BARKOD).
    QString columnPrefix;
    // The look a family of grids shares (fonts, colours, header height), applied before the options.
    std::function<void(GridView *)> look;
    std::optional<bool> readOnly;
    std::optional<bool> incrementalSearch;
    std::optional<bool> footer;
    std::optional<bool> columnChooser;
    std::optional<bool> sorting;
    std::optional<bool> filterButtons;
    std::optional<bool> focusFollowsMouse;
    std::optional<bool> columnMoving;
    std::optional<bool> headerVisible;
    std::optional<bool> autoRowHeight;
    std::optional<int> headerHeight;
    std::optional<int> rowHeight;
    // The visible columns share the grid's width (set after the columns).
    std::optional<bool> autoWidth;
    QVector<GridColumnSpec> columns;
};

// Applies the look, the options and the columns, in that order, and files the grid under its key
// for the remembered layouts. Returns the view.
GridView *applyGridSpec(GridView *view, const GridSpec &spec);
