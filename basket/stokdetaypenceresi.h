#pragma once

#include "basket/sepetdetay.h"

#include <QString>

#include <functional>
#include <optional>

class QWidget;
class TSQLConnection;

// What a confirmed stock detail window gives back.
struct DetayCevabi
{
    QString adet;      // the quantity field's text
    double birimfiyat; // the unit price field's value
};

// Shows the stock detail window filled with the values, modally; empty when cancelled.
using DetayPenceresi = std::function<std::optional<DetayCevabi>(QWidget *parent, TSQLConnection &bagc,
                                                                const StokDetayDegerleri &)>;

// The basket's detail window: Tstokayarinti filled with the values and its picture, shown modally.
std::optional<DetayCevabi> StokDetayGoster(QWidget *parent, TSQLConnection &bagc,
                                           const StokDetayDegerleri &d);
