/*
 * Turns a catalogue row or a basket line, both QVariantMaps keyed by upper-case column names, into
 * the StokDetayDegerleri the stock detail window is filled with. KatalogDetayi picks the labels
 * and the VAT-inclusive total by the grid the row comes from, and SepetSatirDetayi rebuilds the
 * values from a stored line with its price locked. Missing or non-numeric columns read as 0 or
 * empty through the two helpers.
 */
#include "basket/sepetdetay.h"

#include "rules/money.h"

namespace {

double sayi(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).toDouble();
}

QString yazi(const QVariantMap &row, const char *name)
{
    return row.value(QLatin1String(name)).toString();
}

void kampanyali(StokDetayDegerleri &d, const QVariantMap &row)
{
    d.fiyatBasligi = QStringLiteral("Kampanyalı Fiyat:");
    d.indirimBasligi = QStringLiteral("Kampanyalı ") + yazi(row, "INDIRIMYAZI");
}

} // namespace

StokDetayDegerleri KatalogDetayi(const QVariantMap &row, SepetKaynagi kaynak, int musteriTipi)
{
    StokDetayDegerleri d;
    d.stokno = row.value(QStringLiteral("STOK_STOKNO")).toInt();
    d.barkod = yazi(row, "BARKOD");
    d.adi = yazi(row, "ADI");
    d.marka = yazi(row, "MARKA");
    d.finishkod = yazi(row, "FINISHKOD");
    d.model = yazi(row, "MODEL");
    // The price is editable only for customer types 1 and 2, and never for rows from the campaign
    // grid.
    d.fiyatDegisir = kaynak != SepetKaynagi::Kampanyali && (musteriTipi == 1 || musteriTipi == 2);
    // A typed price is sent with the row's own discounts, so the line is worth this much of it.
    for (const char *ind : {"IND1", "IND2", "IND3", "IND4"})
        d.indirimCarpani *= 1 - qBound(0.0, sayi(row, ind), 100.0) / 100;
    // By here indirimCarpani is the product of each (1 - INDn/100), with INDn clamped to 0..100:
    // IND1 10 and IND2 5 give 0.9 × 0.95 = 0.855.
    d.kdvOrani = sayi(row, "KDV");

    // Every variant shows the list price and the net price; the new-stock list computes its
    // VAT-inclusive amount from the net price, the others take the row's own.
    d.birimfiyat = sayi(row, "FIYAT");
    d.indtutar = sayi(row, "NETFIYAT");
    d.kdvlifiyat = sayi(row, "KDVDAHIL");
    d.kdvdahiltutar = sayi(row, "KDVDAHIL");
    // A K above 0 gives the campaign labels in the stock list and the new-stock list; the campaign
    // grid takes them whatever K holds.
    const bool kampanya = row.value(QStringLiteral("K")).toInt() > 0;
    switch (kaynak) {
    case SepetKaynagi::StokListesi:
        if (kampanya)
            kampanyali(d, row);
        else
            d.indirimBasligi = QStringLiteral("İndirim: %") + yazi(row, "INDIRIMYAZI");
        break;
    case SepetKaynagi::Yeniler:
        if (kampanya) {
            kampanyali(d, row);
        } else {
            // This overwrites the row's KDVDAHIL set above: NETFIYAT 100 and KDV 18 give
            // Yuvarla(100 × 1.18) = 118.
            d.kdvdahiltutar = Yuvarla(sayi(row, "NETFIYAT") * (sayi(row, "KDV") / 100 + 1));
            d.indirimBasligi = QStringLiteral("İndirim:  % ") + yazi(row, "INDIRIMYAZI");
        }
        break;
    case SepetKaynagi::Kampanyali:
        kampanyali(d, row);
        break;
    }
    return d;
}

StokDetayDegerleri SepetSatirDetayi(const QVariantMap &line)
{
    StokDetayDegerleri d;
    d.stokno = line.value(QStringLiteral("STOKNO")).toInt();
    d.barkod = yazi(line, "BARKOD");
    d.adi = yazi(line, "STOKADI");
    d.marka = yazi(line, "MARKA");
    d.finishkod = yazi(line, "FINISHKOD");
    d.model = yazi(line, "MODEL");
    d.birimfiyat = sayi(line, "BIRIMFIYAT");
    // The net unit price with VAT, rounded by Yuvarla, is used for both VAT-inclusive values; no
    // stored total is read.
    const double v = Yuvarla(sayi(line, "NETBIRIMFIYAT") * (sayi(line, "KDV") / 100 + 1));
    d.kdvdahiltutar = v;
    d.kdvlifiyat = v;
    d.indtutar = sayi(line, "NETBIRIMFIYAT");
    // MIKTAR is truncated toward zero to a whole count.
    d.adet = qlonglong(sayi(line, "MIKTAR"));
    d.fiyatDegisir = false;
    return d;
}
