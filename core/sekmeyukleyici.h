#pragma once

// The one way a tab or window loads from the server without freezing the window:
//
//   const int carino = m_host.session().CARINO();               // inputs copied on the window thread
//   m_yukleyici->yukle<DbxTable>(
//       TabloAdimi(m_host.connection(), [carino](TServerMethods1Client &p) { return p.CariEkstreVer(carino);
//       }), [this](TabloSonucu &s) { CopyReaderToClientDataSet(s.veri, m_ekstre); },  // window thread
//       gorunum);
//
// The worker step is a function of those values and returns its result (the data, or a failure with
// its message); it never reads the window, the main connection or the session record, and it never
// touches a data set a grid shows. The window thread puts the result in while the grid is still
// detached, re-attaches it, shows the failure's message, and only then starts a load that was asked for
// meanwhile. When the owner goes during a load the continuation is dropped; the step ends on its own
// values and its result is thrown away.

#include "core/callframe.h"
#include "core/utils.h"
#include "platform/dbx/dbxtable.h"
#include "platform/system/async.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BusyIndicator;
class GridView;
class QObject;
class TDataSource;

// What a worker step hands back.
template<class Veri>
struct AdimSonucu
{
    Veri veri;
    bool hata = false;
    QString mesaj = BaglantiHatasi; // shown when hata
};

using TabloSonucu = AdimSonucu<DbxTable>;

// A server call over a clone of the main connection made now, on the window thread. The step holds the
// clone and what the call captured, nothing else; it makes the call with CallServerHere (no message)
// and fails on no connection or an error of the call.
std::function<TabloSonucu()> TabloAdimi(const TSQLConnection &main,
                                        std::function<DbxTable(TServerMethods1Client &)> cagri);

class SekmeYukleyici
{
public:
    struct Ayarlar
    {
        GridView *grid = nullptr;
        TDataSource *kaynak = nullptr; // detached during the load; null for a grid without a data set
        BusyIndicator *busy = nullptr;
        bool gridiKapat = true; // the grid is disabled during the load
    };

    // The window thread's side of one load; every part may be empty.
    struct Gorunum
    {
        std::function<void(bool hata)> bagladiktanSonra; // grid usable again, before the message
        std::function<void(bool hata)> bitti;            // after the message
        std::function<void()> yeniden;                   // the tab's own show, for a load asked for meanwhile
    };

    // owner: the tab or window; its going drops a running load's continuation.
    SekmeYukleyici(QObject *owner, Ayarlar ayarlar);

    // One load at a time: a call during a load asks for one more (Gorunum::yeniden) after it.
    // yerlestir runs on the window thread with the grid still detached, only when the step succeeded;
    // it may still turn the result into a failure.
    template<class Veri>
    void yukle(std::function<AdimSonucu<Veri>()> adim, std::function<void(AdimSonucu<Veri> &)> yerlestir,
               Gorunum gorunum = {})
    {
        if (!baslat())
            return;
        auto sonuc = std::make_shared<AdimSonucu<Veri>>();
        Async([adim = std::move(adim), sonuc] {
            try {
                *sonuc = adim();
            } catch (const Exception &) {
                sonuc->hata = true;
            }
        })->Await(m_owner, [this, sonuc, yerlestir = std::move(yerlestir), gorunum = std::move(gorunum)] {
            if (!sonuc->hata && yerlestir) {
                try {
                    yerlestir(*sonuc);
                } catch (const Exception &) {
                    sonuc->hata = true;
                }
            }
            bitir(sonuc->hata, sonuc->mesaj, gorunum);
        });
    }

    bool yukleniyor() const { return m_loading; }

private:
    bool baslat();
    void bitir(bool hata, const QString &mesaj, const Gorunum &gorunum);

    QPointer<QObject> m_owner;
    QPointer<GridView> m_grid;
    QPointer<TDataSource> m_kaynak;
    QPointer<BusyIndicator> m_busy;
    bool m_gridiKapat;
    bool m_loading = false;
    bool m_againWanted = false;
};
