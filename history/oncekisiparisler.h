#pragma once

#include "core/sekmeyukleyici.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/grid/gridview.h"
#include "rules/quickorder.h"

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <memory>

class BusyIndicator;
class MainWindowHost;
class QAction;
class TSiparisDipAyrinti;

// The tab "Önceki Siparişler" (sonceki): the account's orders, loaded in the background on every
// show, one load at a time; the order detail, balances and all-orders windows from its menu.
class OncekiSiparislerSekmesi : public QObject
{
    Q_OBJECT

public:
    // poponceki: the grid's menu; the program shell connects its items S1, SipariBakiyeleriniz1 and
    // T1 to the slots below. Null: no menu.
    OncekiSiparislerSekmesi(MainWindowHost &host, QWidget *sheet, BusyIndicator *gifoncekiler,
                            QMenu *poponceki = nullptr);
    ~OncekiSiparislerSekmesi() override;

    void soncekiShow();
    // The load's worker step, made on the window thread: the account's orders over a clone of the
    // main connection.
    std::function<TabloSonucu()> OncekileriGetir();
    void S1Click();
    // "Tekrar Sipariş Ver": the focused order's lines are fetched and handed on.
    void TekrarSiparisClick();
    void cxGridDBTableView2DblClick() { S1Click(); }
    void SipariBakiyeleriniz1Click();
    void T1Click();
    void SiparisAyrintiGetir(TClientDataSet &rows, int idnosu);
    void SiparisDipGetir(TSiparisDipAyrinti &footer, int idnosu);

    TClientDataSet &ONCEKILER() { return m_onceki; }
    GridView *cxGridDBTableView2() const { return m_grid; }
    QMenu *poponceki() const { return m_menu; }
    bool isLoading() const { return m_yukleyici && m_yukleyici->yukleniyor(); }

signals:
    // An order's lines to go into the basket again; the program shell connects it to the quick order.
    void tekrarSiparisIstendi(const QList<OrderedItem> &items);
    // A load's continuation has run (with the failure flag of its fetch).
    void loadFinished(bool failed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MainWindowHost &m_host;
    QPointer<QWidget> m_sheet;
    QPointer<BusyIndicator> m_busy;
    TClientDataSet m_onceki;
    TDataSource DataSource_ONCEKI{&m_onceki};
    QPointer<GridView> m_grid;
    QPointer<QMenu> m_menu;
    std::unique_ptr<SekmeYukleyici> m_yukleyici;
};
