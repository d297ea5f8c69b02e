/*
 * Runs the account-choice dialog and then refreshes the main window for the chosen account.
 */
#include "sales/caridegistir.h"

#include "core/mainwindowhost.h"
#include "sales/seccariu.h"

#include <QLineEdit>

void CariDegistir(MainWindowHost &host)
{
    {
        // The inner scope closes the dialog before the main window is refreshed. The refresh runs
        // whether or not an account was chosen.
        Tseccari seccari(host.window(), host.connection(), host.session());
        seccari.SepetSayisiYaz();
        seccari.TusSonuclari();
        seccari.exec();
    }
    CariDegisti(host);
}

void CariDegisti(MainWindowHost &host)
{
    host.basliklariYenile();
    host.sepetiYenile();
    host.stokListesiniBosalt();
    if (QWidget *stokListesi = host.sheets().sstoklistesi) {
        host.setTabCaption(stokListesi, QStringLiteral("0=Stok Listesi"));
        host.activateTab(stokListesi);
    }
    if (QLineEdit *arama = host.searchBox()) {
        arama->selectAll();
        arama->setFocus();
    }
}

bool GiristeCariSec(QWidget *owner, TSQLConnection &bag, TSonucBilgisi &bilgi)
{
    Tseccari seccari(owner, bag, bilgi);
    seccari.SepetSayisiYaz();
    seccari.TusSonuclari();
    // True only when the dialog was accepted, which CariSec does after writing the account into
    // the session info.
    return seccari.exec() == QDialog::Accepted;
}
