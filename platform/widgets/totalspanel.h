#pragma once

#include <QString>
#include <QWidget>

class QLabel;

// The five totals of an order in three lines of two columns: "Toplam:", "İndirim Toplam:",
// "Ara Toplam:", then "Vergi:" and, bold, "Genel Toplam:". It shows the texts it is given and
// computes nothing; the basket and the order windows fill it from their own totals.
class TotalsPanel : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString toplam;
        QString indirim;
        QString araToplam;
        QString vergi;
        QString genelToplam;
    };

    // valueWidth: the least width of a value, so that the columns stay put as the amounts change.
    explicit TotalsPanel(QWidget *parent = nullptr, int valueWidth = 70);
    void setTexts(const Texts &texts);

    QLabel *aratoplaml = nullptr;
    QLabel *indiriml = nullptr;
    QLabel *nettutarl = nullptr;
    QLabel *vergil = nullptr;
    QLabel *geneltoplaml = nullptr;
};
