/*
 * Reads and writes saved grid layouts as JSON: an object whose grids map goes from a grid name to
 * its columns (name, visible, width) and an optional sort column and direction. parseGridLayouts
 * gives an empty result on any JSON error and skips grid entries whose name or shape is unusable.
 * readLayout drops bad or duplicate columns one by one, and the caps below bound what is kept.
 * gridLayoutsText writes the same shape back with a version of 1, leaving out zero widths and an
 * empty sort, so a column without a width parses back to 0.
 */
#include "platform/grid/gridlayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// Bounds that no real grid reaches: a foreign or damaged file cannot make the program build huge
// tables or absurd widths from it.
constexpr int maxGrids = 256;
constexpr int maxColumns = 512;
constexpr int maxNameLength = 200;
constexpr int maxWidth = 10000;

bool usableName(const QJsonValue &value)
{
    // A name must be a non-empty string of at most 200 characters.
    return value.isString() && !value.toString().isEmpty() && value.toString().size() <= maxNameLength;
}

bool readLayout(const QJsonObject &object, GridLayout &layout)
{
    const QJsonValue columns = object.value(QLatin1String("columns"));
    // A layout without a columns array is rejected whole. Anything else is accepted, with its bad
    // parts dropped.
    if (!columns.isArray())
        return false;
    QSet<QString> seen;
    for (const QJsonValue &entry : columns.toArray()) {
        // Columns beyond 512 are ignored rather than failing the layout.
        if (layout.columns.size() >= maxColumns)
            break;
        const QJsonObject column = entry.toObject();
        const QJsonValue name = column.value(QLatin1String("name"));
        // Entries that are not objects read as empty and so lack a name. Of duplicate names, the
        // first is kept.
        if (!usableName(name) || seen.contains(name.toString()))
            continue;
        GridLayout::Column c;
        c.name = name.toString();
        const QJsonValue visible = column.value(QLatin1String("visible"));
        // Visibility defaults to shown when missing or not a boolean.
        c.visible = visible.isBool() ? visible.toBool() : true;
        const double width = column.value(QLatin1String("width")).toDouble(0);
        // Widths that are missing or outside 1 to 10000 become 0, meaning no saved width. Others
        // are truncated, so 150.7 gives 150.
        c.width = width >= 1 && width <= maxWidth ? int(width) : 0;
        seen.insert(c.name);
        layout.columns << c;
    }
    const QJsonObject sort = object.value(QLatin1String("sort")).toObject();
    // A sort is kept only with a usable column name; the direction defaults to ascending.
    if (usableName(sort.value(QLatin1String("column")))) {
        layout.sortColumn = sort.value(QLatin1String("column")).toString();
        layout.descending = sort.value(QLatin1String("descending")).toBool(false);
    }
    return true;
}

} // namespace

QHash<QString, GridLayout> parseGridLayouts(const QByteArray &text)
{
    QHash<QString, GridLayout> layouts;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return layouts;
    const QJsonObject grids = document.object().value(QLatin1String("grids")).toObject();
    // At most 256 grids are kept. Grids whose name is empty or too long, or whose value is not an
    // object, are skipped.
    for (auto it = grids.begin(); it != grids.end() && layouts.size() < maxGrids; ++it) {
        if (it.key().isEmpty() || it.key().size() > maxNameLength || !it.value().isObject())
            continue;
        GridLayout layout;
        if (readLayout(it.value().toObject(), layout))
            layouts.insert(it.key(), layout);
    }
    return layouts;
}

QByteArray gridLayoutsText(const QHash<QString, GridLayout> &layouts)
{
    QJsonObject grids;
    for (auto it = layouts.begin(); it != layouts.end(); ++it) {
        QJsonArray columns;
        for (const GridLayout::Column &c : it.value().columns) {
            QJsonObject column;
            column.insert(QLatin1String("name"), c.name);
            column.insert(QLatin1String("visible"), c.visible);
            // A zero width is left out, matching how parsing reads a missing width.
            if (c.width > 0)
                column.insert(QLatin1String("width"), c.width);
            columns.append(column);
        }
        QJsonObject grid;
        grid.insert(QLatin1String("columns"), columns);
        if (!it.value().sortColumn.isEmpty()) {
            QJsonObject sort;
            sort.insert(QLatin1String("column"), it.value().sortColumn);
            sort.insert(QLatin1String("descending"), it.value().descending);
            grid.insert(QLatin1String("sort"), sort);
        }
        grids.insert(it.key(), grid);
    }
    QJsonObject root;
    root.insert(QLatin1String("version"), 1);
    root.insert(QLatin1String("grids"), grids);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}
