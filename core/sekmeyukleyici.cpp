/*
 * Runs a tab's load in two halves. TabloAdimi builds a worker step bound to its own connection
 * clone. SekmeYukleyici brackets the load: baslat marks it running and disables or freezes the
 * grid, the data source and the busy indicator, and bitir undoes that and then runs the view
 * callbacks. The header's yukle calls baslat, runs the step off the window thread, then calls
 * bitir back on it.
 */
#include "core/sekmeyukleyici.h"

#include "platform/dataset/datasource.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"

#include <utility>

std::function<TabloSonucu()> TabloAdimi(const TSQLConnection &main,
                                        std::function<DbxTable(TServerMethods1Client &)> cagri)
{
    // Shared so the step's std::function stays copyable while every copy holds the one clone, made
    // here on the calling thread.
    std::shared_ptr<TSQLConnection> klon(main.CloneConnection().release());
    return [klon, cagri = std::move(cagri)] {
        CallResult<DbxTable> cagrildi = CallServerHere(*klon, cagri);
        TabloSonucu sonuc;
        // A failed call keeps mesaj at its default connection text.
        sonuc.hata = !cagrildi.ok();
        sonuc.veri = std::move(cagrildi.value);
        return sonuc;
    };
}

SekmeYukleyici::SekmeYukleyici(QObject *owner, Ayarlar ayarlar)
    : m_owner(owner)
    , m_grid(ayarlar.grid)
    , m_kaynak(ayarlar.kaynak)
    , m_busy(ayarlar.busy)
    , m_gridiKapat(ayarlar.gridiKapat)
{}

bool SekmeYukleyici::baslat()
{
    // A call during a load records one rerun and returns false, so yukle starts nothing.
    if (m_loading) {
        m_againWanted = true;
        return false;
    }
    m_loading = true;
    if (m_busy)
        m_busy->start();
    if (m_grid && m_gridiKapat)
        m_grid->setEnabled(false);
    if (m_kaynak)
        m_kaynak->setEnabled(false);
    if (m_grid)
        m_grid->BeginUpdate();
    return true;
}

void SekmeYukleyici::bitir(bool hata, const QString &mesaj, const Gorunum &gorunum)
{
    if (m_kaynak)
        m_kaynak->setEnabled(true);
    if (m_grid) {
        m_grid->EndUpdate();
        if (m_gridiKapat)
            m_grid->setEnabled(true);
    }
    if (gorunum.bagladiktanSonra)
        gorunum.bagladiktanSonra(hata);
    if (m_busy)
        m_busy->stop();
    m_loading = false;
    // The owner may go while the message is up (its window closed behind the dialog).
    QPointer<QObject> owner = m_owner;
    if (hata)
        MesajGoster(mesaj, mtError, mbOKOnly, mbOK);
    if (!owner)
        return;
    if (gorunum.bitti)
        gorunum.bitti(hata);
    if (!owner)
        return;
    // The exchange clears the flag even without a yeniden callback, so a request is never carried
    // into a later load.
    if (std::exchange(m_againWanted, false) && gorunum.yeniden)
        gorunum.yeniden();
}
