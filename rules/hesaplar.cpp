/*
 * Computes order totals, total label texts, running statement balances, document kinds, combined
 * notes, discounted prices and receipt paths. Order totals come either from a data set's TUTAR and
 * INDIRIMTUTAR columns or from plain pairs. Both paths end in ToplamHesapla, so these windows
 * round exactly as the basket does. Only the balance walk moves a data set's cursor and writes
 * fields; the other functions only read or compute.
 */
#include "rules/hesaplar.h"

#include "platform/dataset/clientdataset.h"
#include "platform/system/formatfloat.h"
#include "rules/money.h"

#include <QDir>
#include <QList>
#include <QPair>

SiparisToplami SiparisToplamHesapla(TClientDataSet &lines)
{
    if (!lines.Active())
        return {};
    // Columns are looked up by index and rows are read by position below, so the data set's cursor
    // is never moved.
    const int tutar = lines.fieldIndex(QStringLiteral("TUTAR"));
    const int indirim = lines.fieldIndex(QStringLiteral("INDIRIMTUTAR"));
    if (tutar < 0 || indirim < 0)
        return {};
    QList<QPair<double, double>> amounts;
    amounts.reserve(lines.RecordCount());
    for (int row = 0; row < lines.RecordCount(); ++row)
        amounts.append({lines.value(row, tutar).toDouble(), lines.value(row, indirim).toDouble()});
    return SiparisToplamHesapla(amounts);
}

SiparisToplami SiparisToplamHesapla(const QList<QPair<double, double>> &tutarIndirim)
{
    return ToplamHesapla(tutarIndirim);
}

ToplamYazilari ToplamYazilariniVer(const SiparisToplami &toplam)
{
    const QString para = QStringLiteral("#,###,##0.00");
    return {FormatFloat(para, toplam.toplam), FormatFloat(para, toplam.indirim),
            FormatFloat(para, toplam.net), FormatFloat(para, toplam.vergi),
            FormatFloat(QStringLiteral("#,###,##00.00"), toplam.genel)};
}

void BakiyeHesapla(TClientDataSet &ekstre)
{
    if (!ekstre.Active())
        return;
    TField *borc = ekstre.FindField(QStringLiteral("BORC"));
    TField *alacak = ekstre.FindField(QStringLiteral("ALACAK"));
    TField *bakiye = ekstre.FindField(QStringLiteral("BAKIYE"));
    TField *d = ekstre.FindField(QStringLiteral("D"));
    DataSetUpdate update(ekstre);
    double b = 0;
    ekstre.First();
    while (!ekstre.Eof()) {
        ekstre.Edit();
        // A missing BORC or ALACAK counts as 0. Example: rows (100,0), (0,100), (0,10) give
        // balances 100 "B", 0 " " and -10 "A".
        b = b + ((borc ? borc->AsFloat() : 0) - (alacak ? alacak->AsFloat() : 0));
        if (bakiye)
            bakiye->setValue(b);
        if (d) {
            QString taraf = QStringLiteral(" ");
            if (b > 0)
                taraf = QStringLiteral("B");
            if (b < 0)
                taraf = QStringLiteral("A");
            d->setValue(taraf);
        }
        ekstre.Post();
        ekstre.Next();
    }
    // The cursor ends on the first row again, not after the last one.
    ekstre.First();
}

int EvrakTuru(const QString &turadi)
{
    if (turadi == QLatin1String("Tediye"))
        return 1;
    if (turadi == QLatin1String("Tahsilat"))
        return 1;
    if (turadi.contains(QLatin1String("Fatura"), Qt::CaseSensitive))
        return 2;
    return 0;
}

QString AlaninNotu(const QString &bizimMesaj, const QString &saticiNotu)
{
    if (saticiNotu.trimmed().isEmpty())
        return bizimMesaj;
    QString text = bizimMesaj;
    // The line break goes in only after a non-empty message, so a blank message does not leave an
    // empty first line.
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += QStringLiteral("----------------------\nSatıcı Notu:\n") + saticiNotu;
    return text;
}

FiyatSonucu FiyatHesapla(double fiyat, double oran)
{
    FiyatSonucu s;
    // Example: a price of 200 at rate 10 gives net 180 and 212.4 with VAT; a rate of 0 or below
    // leaves 200.
    s.net = oran > 0 ? fiyat - oran * fiyat / 100 : fiyat;
    s.kdvDahil = s.net * 1.18;
    return s;
}

QString MakbuzYolu(const QString &belgeler, int sirano)
{
    return QDir(belgeler).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(sirano));
}
