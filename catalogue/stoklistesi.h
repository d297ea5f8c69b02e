#pragma once

#include "core/gridlayouts.h"
#include "core/mainwindowhost.h"
#include "core/sekmeyukleyici.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class AramaFiltresi;
class BusyIndicator;
class GridView;
class QAction;
class QMenu;
class QWidget;
class TClientDataSet;
class TDataSource;
class TSQLConnection;
class TSonucBilgisi;

// The stock list tab `sstoklistesi`: the search over the search box of the main window, the grid
// `cxGrid1DBTableView1` over `stok`, the combined price cell, the wide/narrow layout and the
// context menu `popstok` (whose items the program shell connects). The search bar's "Ara"/Enter
// reaches it through araeditEnter().
class StokListesi : public QObject
{
    Q_OBJECT

public:
    StokListesi(MainWindowHost &host, QWidget *sstoklistesi, BusyIndicator *gifstokara, QMenu *popstok,
                QObject *parent = nullptr);
    ~StokListesi() override;

    GridView *cxGrid1DBTableView1() const { return m_grid; }
    TClientDataSet *stok() const { return m_stok; }
    TDataSource *DataSource1() const { return m_source; }
    QWidget *tabSheet() const { return m_sheet; }
    bool aramaSuruyor() const { return m_searching; }

    // Column visibility by user type, once after the login.
    void KullaniciTipiUygula(int musteriTipi);

    // Enter in the search box or "Ara": the 2-letter rule, then the search.
    void araeditEnter();
    // "Temizle".
    void SpeedButton1Click();
    void StokEnIyile();
    // A double click or "Sepete Ekle": the focused row goes to the basket.
    void cxGrid1DBTableView1DblClick();
    // "Siparişleri Göster".
    void S3Click();

protected:
    // The keyboard way through a search: Down from the search box into the results, Up from the
    // first row back, Enter on a row as a double click, and afterwards the search box again.
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // After each search's continuation; ok false when it failed.
    void aramaBitti(bool ok);
    // The focused row's values by column name (STOK_STOKNO, BARKOD, ADI, MARKA, FINISHKOD, MODEL,
    // KDV, FIYAT, NETFIYAT, KDVDAHIL, INDIRIMYAZI, K, IND1..IND4) for the basket.
    void sepeteEkleIstendi(const QVariantMap &stockRow, SepetKaynagi source);
    void siparisleriGosterIstendi(int stokno);

private:
    void Ara();
    // The search's worker step, made on the window thread with the text and a copy of the session.
    std::function<TabloSonucu()> StokListesiGetir(const QString &kod) const;

    MainWindowHost &m_host;
    QPointer<QWidget> m_sheet;
    QPointer<BusyIndicator> m_busy;
    QPointer<QMenu> m_menu;
    GridView *m_grid = nullptr;
    TClientDataSet *m_stok = nullptr;
    TDataSource *m_source = nullptr;
    AramaFiltresi *m_filter = nullptr;
    StokDuzeni m_duzen;
    std::unique_ptr<SekmeYukleyici> m_yukleyici;
    bool m_searching = false;
};
