#pragma once

#include <QString>

// Widths above this are the wide layout; this and below the narrow one.
constexpr int LayoutThreshold = 1152;
// Taken off a grid's width before it is shared among the columns.
constexpr int WidthReserve = 30;

inline bool GenisDuzen(int width)
{
    return width > LayoutThreshold;
}

// "25=Stok Listesi"
inline QString SayiBasligi(int count, const QString &label)
{
    return QString::number(count) + QLatin1Char('=') + label;
}
