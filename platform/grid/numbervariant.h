#pragma once

#include <QMetaType>
#include <QVariant>

// A value a grid treats as a number (right-aligned, summed, sorted as numbers, exported as one):
// every integer width the field classes hold and both floating kinds.
inline bool isNumberVariant(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}
