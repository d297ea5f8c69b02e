/*
 * Keeps the basket as a client data set and wraps each server call that reads or changes it, each
 * run through CallServer on the host's connection with its arguments captured by value in the
 * lambda. load fills `sepet` and emits loaded. The tick calls change the server and the local SEC
 * field through showTick. The line calls hand the server's result back for the tab to act on.
 * saveOrder and sendEnded share the two flags that hold back a second send, and checkOverdue makes
 * its call on a thread of its own over a cloned connection.
 */
#include "basket/basketcontroller.h"

#include "core/utils.h"
#include "platform/dbx/datasetloader.h"
#include "platform/system/async.h"
#include "rules/money.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace {

// Copies the session record with Kopyala into a fresh one, so each call's lambda carries its own
// record rather than a reference to the host's session.
std::optional<TSonucBilgisi> kopya(const TSonucBilgisi &kaynak)
{
    TSonucBilgisi copy;
    copy.Kopyala(kaynak);
    return copy;
}

} // namespace

BasketController::BasketController(MainWindowHost &host, QObject *parent) : QObject(parent), m_host(host)
{
    m_sepet.setObjectName(QStringLiteral("sepet"));
}

BasketController::~BasketController() = default;

bool BasketController::load()
{
    const int carino = m_host.session().CARINO();
    const CallResult<DbxTable> packet =
        CallServer(m_host.connection(), [carino](TServerMethods1Client &p) { return p.SepetVer2(carino); });
    // A call that raised is thrown again here. When it was only given up or found no connection,
    // `sepet` is left as it was and false comes back.
    RaiseIfRaised(packet);
    if (!packet.ok())
        return false;
    // The packet is assigned and formatted before loaded is emitted, because the listeners of
    // loaded read the record count and walk the lines for the totals.
    AssignPacket(packet.value, m_sepet);
    FormatAyarla(&m_sepet);
    emit loaded();
    return true;
}

SepetToplamlari BasketController::totals()
{
    return ::SepetToplamHesapla(m_sepet);
}

bool BasketController::select(int sirano, int secim)
{
    // Only whether the call went through comes back; the server's answer is not kept and `sepet`
    // is not touched.
    return CallServer(m_host.connection(),
                      [sirano, secim](TServerMethods1Client &p) { p.SepetSecimGuncelle(sirano, secim); })
        .ok();
}

bool BasketController::toggleSelection(int sirano)
{
    if (!m_sepet.Active() || !m_sepet.Locate(QStringLiteral("SIRANO"), sirano))
        return false;
    // Locate above left the cursor on the line. Any SEC other than 0 counts as ticked and is
    // cleared, so 0 gives 1 and 1 gives 0.
    const int yeni = m_sepet.FieldByName(QStringLiteral("SEC"))->AsInteger() == 0 ? 1 : 0;
    // Ticked before the call, so the grid shows the change while it waits; the result of select is
    // not checked.
    showTick(sirano, yeni);
    select(sirano, yeni);
    // While the call waited the window went on, and a reload asked before the tick was stored may have
    // brought the line back as it was. The tick stays as the user made it, as it does when the call
    // fails (the user has been told).
    showTick(sirano, yeni);
    emit selectionChanged();
    return true;
}

void BasketController::selectAll(int secim)
{
    if (!m_sepet.Active())
        return;
    // The lines are read first and ticked after the calls: while a call waits the window goes on,
    // and a basket reload landing meanwhile would leave field pointers and the cursor behind.
    QList<int> siralar;
    const int siraNo = m_sepet.fieldIndex(QStringLiteral("SIRANO"));
    for (int record = 0; record < m_sepet.RecordCount(); ++record)
        siralar << m_sepet.value(record, siraNo).toInt();
    // One call per line; a failed call stops neither the other calls nor the local ticks.
    for (const int sira : siralar)
        select(sira, secim);
    for (const int sira : siralar)
        showTick(sira, secim);
    emit selectionChanged();
}

void BasketController::showTick(int sirano, int secim)
{
    if (!m_sepet.Active() || !m_sepet.Locate(QStringLiteral("SIRANO"), sirano))
        return;
    TField *sec = m_sepet.FieldByName(QStringLiteral("SEC"));
    // An unchanged value is left alone, so no Edit/Post runs for a line already in that state.
    if (sec->AsInteger() == secim)
        return;
    m_sepet.Edit();
    sec->setValue(secim);
    m_sepet.Post();
}

CallResult<int> BasketController::addLine(const QVariantMap &row, double quantity, double unitPrice,
                                          std::function<void()> lateFinish)
{
    const TSonucBilgisi &s = m_host.session();
    // Reads a catalogue field as a double; a missing field reads as 0.
    const auto sayi = [&](const char *name) { return row.value(QLatin1String(name)).toDouble(); };
    // Every row and session value is taken into the capture list now, so the lambda holds no
    // reference to row or to the session. KDV is cut to a whole number: 18.0 gives 18 and 20.5
    // gives 20.
    return CallServer(
        m_host.connection(),
        [b = kopya(s), carino = s.CARINO(), stokno = row.value(QStringLiteral("STOK_STOKNO")).toInt(),
         barkod = row.value(QStringLiteral("BARKOD")).toString(),
         adi = row.value(QStringLiteral("ADI")).toString(), quantity, kdv = qlonglong(sayi("KDV")), unitPrice,
         ind1 = sayi("IND1"), sirano = s.Sirano(), k = row.value(QStringLiteral("K")).toInt(),
         ind2 = sayi("IND2"), ind3 = sayi("IND3"), ind4 = sayi("IND4")](TServerMethods1Client &p) {
            return p.SepetEkle2(b, carino, stokno, barkod, adi, quantity, kdv, unitPrice, ind1, sirano, k,
                                ind2, ind3, ind4);
        },
        std::move(lateFinish));
}

CallResult<int> BasketController::updateLine(int sirano, double quantity, double unitPrice)
{
    const TSonucBilgisi &s = m_host.session();
    // An unknown sirano gives an empty map, and the call then goes out with empty texts and zero
    // rates. The rates come from the basket line's INDIRIMORANI fields, and the stock number is
    // sent as 0.
    const QVariantMap satir = line(sirano);
    const auto sayi = [&](const char *name) { return satir.value(QLatin1String(name)).toDouble(); };
    return CallServer(m_host.connection(),
                      [b = kopya(s), carino = s.CARINO(),
                       barkod = satir.value(QStringLiteral("BARKOD")).toString(),
                       adi = satir.value(QStringLiteral("STOKADI")).toString(), quantity,
                       kdv = qlonglong(sayi("KDV")), unitPrice, ind1 = sayi("INDIRIMORANI1"),
                       kullanici = s.Sirano(), sirano, ind2 = sayi("INDIRIMORANI2"),
                       ind3 = sayi("INDIRIMORANI3"), ind4 = sayi("INDIRIMORANI4")](TServerMethods1Client &p) {
                          return p.SepetGuncelle2(b, carino, 0, barkod, adi, quantity, kdv, unitPrice, ind1,
                                                  kullanici, sirano, ind2, ind3, ind4);
                      });
}

CallResult<int> BasketController::deleteLine(int sirano)
{
    const QVariantMap satir = line(sirano);
    // The server keeps a description of the deleted line.
    const QString aciklama = satir.value(QStringLiteral("BARKOD")).toString() + QLatin1Char('-') +
                             satir.value(QStringLiteral("STOKADI")).toString();
    // For a line not in `sepet` the description is only "-".
    return CallServer(m_host.connection(),
                      [b = kopya(m_host.session()), sirano, aciklama](TServerMethods1Client &p) {
                          return p.SepetSatirSil(b, sirano, aciklama);
                      });
}

CallResult<int> BasketController::deleteAll()
{
    return CallServer(m_host.connection(), [b = kopya(m_host.session())](TServerMethods1Client &p) {
        return p.SepetHepsiniSil(b);
    });
}

QVariantMap BasketController::line(int sirano)
{
    QVariantMap satir;
    if (!m_sepet.Active() || !m_sepet.Locate(QStringLiteral("SIRANO"), sirano))
        return satir;
    // Locate has put the cursor on the line; each field is copied under its name.
    for (const auto &field : m_sepet.Fields())
        satir.insert(field->FieldName(), field->Value());
    return satir;
}

double BasketController::quantityOf(int stokno)
{
    // A basket without a STOKNO column counts as holding none of the stock.
    if (!m_sepet.Active() || !m_sepet.FindField(QStringLiteral("STOKNO")))
        return 0;
    const int stok = m_sepet.fieldIndex(QStringLiteral("STOKNO"));
    const int miktar = m_sepet.fieldIndex(QStringLiteral("MIKTAR"));
    double toplam = 0;
    // Every line of the stock is added up, so lines of 2 and 3 give 5. The lines are read by
    // index, so the cursor stays where it was.
    for (int record = 0; record < m_sepet.RecordCount(); ++record) {
        if (m_sepet.value(record, stok).toInt() == stokno)
            toplam += m_sepet.value(record, miktar).toDouble();
    }
    return toplam;
}

bool BasketController::saveOrder(int kargoyeni, int kargo, int teslim, const QString &note,
                                 bool *answerUnknown)
{
    const TSonucBilgisi &s = m_host.session();
    // The finish can run after the controller is gone; the QPointer turns it into nothing then.
    QPointer<BasketController> self(this);
    const CallResult<bool> sonuc = CallServer(
        m_host.connection(),
        [b = kopya(s), carino = s.CARINO(), teslim, kargo, note, sirano = s.Sirano(),
         kargoyeni](TServerMethods1Client &p) {
            return p.SiparisKaydet(b, carino, teslim, kargo, note, sirano, kargoyeni);
        },
        [self] {
            if (self)
                self->sendEnded();
        });
    // Only a given-up call sets the running flag; sendEnded clears it when the late finish
    // arrives.
    if (sonuc.outcome == CallOutcome::GivenUp) {
        m_gonderimSuruyor = true;
        emit sendRunningChanged(true);
    }
    if (answerUnknown)
        *answerUnknown = sonuc.answerUnknown();
    // True needs both a completed call and a yes from the server.
    return sonuc.ok() && sonuc.value;
}

void BasketController::sendEnded()
{
    m_gonderimSuruyor = false;
    emit sendRunningChanged(false);
    // A failed reload marks the basket old, so the next Gönder reloads before anything is sent.
    m_sepetEski = !load();
}

void BasketController::checkOverdue()
{
    // The clone is made here so the thread never reads the main connection; it owns the clone.
    std::shared_ptr<TSQLConnection> clone(m_host.connection().CloneConnection().release());
    const int carino = m_host.session().CARINO();
    QPointer<BasketController> self(this);
    // The thread shares the clone through the shared_ptr; only the text goes back.
    CreateAnonymousThread([clone, carino, self] {
        const CallResult<QString> found = CallServerHere(
            *clone, [carino](TServerMethods1Client &p) { return p.CariVadeGunGecmismiBul(carino); });
        // A failed call gives an empty text, which clears the warning label.
        const QString text = found.ok() ? found.value : QString();
        // Synchronize runs the emit on the window thread. self is checked there because the
        // controller may have gone while the call ran.
        Synchronize([&] {
            if (self)
                emit self->overdueWarning(text);
        });
    });
}
