#pragma once

#include "core/callframe.h"
#include "core/mainwindowhost.h"
#include "platform/dataset/clientdataset.h"
#include "rules/sepettoplam.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <functional>

// The basket without its windows: the data set `sepet` as the server holds it and every call that
// changes it (load, add, update, delete, tick, send). The basket tab shows it; the quick order and the
// re-order add to it through the same addLine. Calls run through the call frame on the window thread
// (the window keeps painting); nothing here shows a message except the frame's connection message.
class BasketController : public QObject
{
    Q_OBJECT

public:
    explicit BasketController(MainWindowHost &host, QObject *parent = nullptr);
    ~BasketController() override;

    TClientDataSet &sepet() { return m_sepet; }
    const TSonucBilgisi &session() { return m_host.session(); }
    const TSQLConnection &connection() { return m_host.connection(); }

    // SepetVer2 into `sepet`; false when no connection could be opened or the call was given up.
    // A raised call is raised again (the application's error display shows it), as before the split.
    bool load();
    // The five totals over the ticked lines; the cursor is left after the last line.
    SepetToplamlari totals();

    // SepetSecimGuncelle for one line.
    bool select(int sirano, int secim);
    // The line's tick flipped here and on the server; false when the line is not in `sepet`.
    bool toggleSelection(int sirano);
    // Every line ticked (1) or cleared (0) on the server, then in `sepet`.
    void selectAll(int secim);

    // SepetEkle2 for a catalogue row (STOK_STOKNO, BARKOD, ADI, KDV, IND1..IND4, K) at the given
    // quantity and unit price. Nothing is reloaded or shown; value 1 means the server added it.
    // lateFinish runs on the window thread when a call the user gave up on has ended.
    CallResult<int> addLine(const QVariantMap &row, double quantity, double unitPrice,
                            std::function<void()> lateFinish = {});
    // SepetGuncelle2 for the line `sirano` of `sepet` (its codes and discounts) with the new values.
    CallResult<int> updateLine(int sirano, double quantity, double unitPrice);
    CallResult<int> deleteLine(int sirano);
    CallResult<int> deleteAll();

    // The line of `sepet` with this SIRANO as field name -> value; empty when there is none.
    QVariantMap line(int sirano);
    // The quantity of the stock's line in `sepet`; 0 when the stock is not in it.
    double quantityOf(int stokno);

    // Sending -------------------------------------------------------------------------------------
    // SiparisKaydet with the note (CR LF between lines) and the delivery codes; true when the server
    // said yes. answerUnknown: the call may have stored the order without our hearing of it. Given up,
    // sendRunning() stays true until the call has ended; then the basket is reloaded.
    bool saveOrder(int kargoyeni, int kargo, int teslim, const QString &note, bool *answerUnknown = nullptr);
    // A send the user stopped waiting for has not ended yet: nothing may be sent before it has.
    bool sendRunning() const { return m_gonderimSuruyor; }
    // The shown basket may hold lines already ordered: the next "Gönder" only reloads it.
    bool basketOld() const { return m_sepetEski; }
    void setBasketOld(bool old) { m_sepetEski = old; }

    // CariVadeGunGecmismiBul on a thread of its own; overdueWarning brings the text (empty: none).
    void checkOverdue();

signals:
    // `sepet` holds a fresh copy of the server's basket.
    void loaded();
    // The local ticks changed without a reload.
    void selectionChanged();
    // A given-up send started (true) or ended (false).
    void sendRunningChanged(bool running);
    void overdueWarning(const QString &text);

private:
    void sendEnded();
    // The line's tick in `sepet` (the server is not asked); nothing when the line is not there.
    void showTick(int sirano, int secim);

    MainWindowHost &m_host;
    TClientDataSet m_sepet;
    // An order's answer was lost and the basket could not be reloaded yet: no send before it is.
    bool m_sepetEski = false;
    // The user stopped waiting for an order send that has not ended yet: no send before it has.
    bool m_gonderimSuruyor = false;
};
