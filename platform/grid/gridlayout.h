#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

// What the user made of a grid: the columns in the order shown, which of them show, the widths the
// user dragged, and the sort. Columns are known by their own names, stable across versions.
struct GridLayout
{
    struct Column
    {
        QString name;
        bool visible = true;
        int width = 0; // 0: the grid's width rule decides
        bool operator==(const Column &) const = default;
    };
    QVector<Column> columns;
    QString sortColumn; // empty: unsorted
    bool descending = false;
    bool operator==(const GridLayout &) const = default;
};

// The layouts of one user, by grid key. Reading never throws: text that is not such a file gives
// no layouts, and an entry of the wrong shape is left out.
QHash<QString, GridLayout> parseGridLayouts(const QByteArray &text);
QByteArray gridLayoutsText(const QHash<QString, GridLayout> &layouts);
