#pragma once

#include "basket/basketcontroller.h"
#include "basket/sepetdetay.h"
#include "basket/stokdetaypenceresi.h"
#include "core/mainwindowhost.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

#include <QObject>
#include <QVariantMap>

class GridColumn;
class GridView;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

// The basket tab `ssepet`, the view of a BasketController: the basket grid over `sepet`, the totals,
// the selection buttons and the overdue warning, line editing through the stock detail window, and
// the order send with its confirmation.
class BasketTab : public QObject
{
    Q_OBJECT

public:
    using DetayPenceresi = ::DetayPenceresi;

    // Builds the tab's controls into the sheet; popup is the basket menu PopupMenu1, whose items
    // Deitir1, SatrSil1 and HepsiniSil1 the program shell connects to the slots below. The user type of
    // the session decides the DURUM and KALAN columns. detay shows the stock detail window; empty:
    // the program's own.
    BasketTab(MainWindowHost &host, QWidget *sheet, QMenu *popup, QObject *parent = nullptr,
              DetayPenceresi detay = {});
    ~BasketTab() override;

    // The window asked for a line to add or edit; empty brings back the stock detail window.
    void setDetayPenceresi(DetayPenceresi window);

    BasketController &controller() { return m_controller; }
    TClientDataSet &sepet() { return m_controller.sepet(); }
    GridView *grid() const { return cxGrid2; }

    // Part of the basket view. SepetGetir: false when the basket could not be loaded.
    bool SepetGetir();
    void SepetToplamHesapla();
    bool SecimGonder(int sirano, int secim);
    void CariBakiyeUyariBak();
    void ssepetShow();
    void Button4Click();
    void Button5Click();
    void Button2Click();

    // Adding and editing lines
    void katalogdanEkle(const QVariantMap &row, SepetKaynagi kaynak);
    void StokListesindenEkle(const QVariantMap &row);
    void YenilerdenEkle(const QVariantMap &row);
    void KampanyalilardanEkle(const QVariantMap &row);
    void SepeteEkle(const QVariantMap &row, double quantity, double unitPrice);
    void SatirDegistir(int sirano);
    void SepetSatirGuncelle(int sirano, double quantity, double unitPrice);
    void cxGridDBTableView1DblClick(int record, GridColumn *column);
    void Deitir1Click();
    void SatrSil1Click();
    void HepsiniSil1Click();

    // Sending the order
    void Button1Click();
    // cevapYok: the call raised after it was sent, so the server may have stored the order.
    bool SiparisGonder(int kargoyeni, int kargo, int teslim, bool *cevapYok = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void buildColumns();
    void applyUserType(int musteriTipi);
    // The basket's keys, pressed in the tab's own controls and not used by them.
    bool tusBasildi(QKeyEvent *key);
    // A key on the grid itself; true when it was the basket's.
    bool satirTusu(QKeyEvent *key);
    void yuklendi(); // `sepet` was reloaded: caption and totals
    void ekle(const QVariantMap &row, SepetKaynagi kaynak);
    void satirDegistirVeyaSec(GridColumn *column);
    void hepsiniIsaretle(int secim);
    int focusedLine() const; // the focused grid row's SIRANO, or -1
    QString aciklama() const;

    MainWindowHost &m_host;
    QWidget *m_sheet;
    QMenu *m_popup;
    BasketController m_controller;
    TDataSource DataSource_SEPET;
    DetayPenceresi m_detay;

    GridView *cxGrid2 = nullptr;
    QLabel *lbluyarbakiye = nullptr;
    QPushButton *Button4 = nullptr;
    QPushButton *Button5 = nullptr;
    QGroupBox *notGroup = nullptr;
    QPlainTextEdit *aciklamagir = nullptr;
    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
};
