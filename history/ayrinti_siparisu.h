#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "rules/quickorder.h"
#include "server/baglantiu.h"

#include <QDialog>

class GridView;
class OrderFooterPanel;
class QPushButton;

// An order's lines (STOKNO, BARKOD, MIKTAR) as items to order again.
QList<OrderedItem> TekrarSiparisSatirlari(TClientDataSet &lines);

// "Sipariş Ayrıntısı": the lines of one order with their totals, status, delivery and both notes.
class Tayrinti_siparis : public QDialog
{
    Q_OBJECT

public:
    explicit Tayrinti_siparis(QWidget *owner = nullptr);
    ~Tayrinti_siparis() override;

    // The opener fills these before SepetHesapla.
    TClientDataSet &sepet() { return m_sepet; }
    TSiparisDipAyrinti &asagi() { return m_asagi; }

    // Totals over all lines, footer texts and the window's geometry.
    void SepetHesapla();

    GridView *cxGridDBTableView1() const { return m_grid; }
    QPushButton *tekrarSiparisTusu() const { return m_tekrar; }
    OrderFooterPanel *footerPanel() const { return m_panel; }

    void Button1Click();
    void Button2Click();
    void cxGrid2Resize();

signals:
    // "Tekrar Sipariş Ver": the order's lines, for the basket at today's prices.
    void tekrarSiparisIstendi(const QList<OrderedItem> &items);

private:
    TClientDataSet m_sepet;
    TDataSource m_source{&m_sepet};
    TSiparisDipAyrinti m_asagi;
    GridView *m_grid = nullptr;
    OrderFooterPanel *m_panel = nullptr;
    QPushButton *m_tekrar = nullptr;
};
