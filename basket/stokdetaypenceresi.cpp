/*
 * Fills a Tstokayarinti window from StokDetayDegerleri, loads the item's picture through the given
 * connection and runs it modally. Only an exec result of 1 gives an answer: the quantity as
 * locale-formatted text and the unit price as the field holds it.
 */
#include "basket/stokdetaypenceresi.h"

#include "catalogue/stokayarintiu.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/amountedit.h"

#include <QLabel>
#include <QLocale>
#include <QSpinBox>

std::optional<DetayCevabi> StokDetayGoster(QWidget *parent, TSQLConnection &bagc, const StokDetayDegerleri &d)
{
    Tstokayarinti w(parent);
    ResimGetir(bagc, d.stokno, w.Image1);
    w.barkod->setText(d.barkod);
    w.adi->setText(d.adi);
    w.marka->setText(d.marka);
    w.finishkod->setText(d.finishkod);
    w.model->setText(d.model);
    w.Label2->setText(d.fiyatBasligi);
    w.indirimoran->setText(d.indirimBasligi);
    w.birimfiyat->setValue(d.birimfiyat);
    w.indtutar->setValue(d.indtutar);
    w.kdvdahiltutar->setValue(d.kdvdahiltutar);
    w.kdvlifiyat = d.kdvlifiyat;
    // The quantity is truncated to int for the field.
    w.adet->setValue(int(d.adet));
    w.setBirimFiyatDuzenlenebilir(d.fiyatDegisir);
    // The discount and VAT calculation is set only when the price can be typed.
    if (d.fiyatDegisir)
        w.setFiyatHesabi(d.indirimCarpani, d.kdvOrani);
    if (w.exec() != 1)
        return std::nullopt;
    return DetayCevabi{QLocale().toString(w.adetDegeri()), w.birimfiyat->value()};
}
