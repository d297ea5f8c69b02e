#pragma once

#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"
#include "tests/support/tabhost.h"

#include <QLineEdit>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

// A stand-in for the main window: the eight tab sheets by name, the search box, and a record of the
// searches "Ara" would have started.
class MessagesHost : public TabHost
{
public:
    MessagesHost(const QString &host, int port)
        : TabHost({"sstoklistesi", "ssepet", "sonceki", "sccariekstre", "syeniler", "skampanyali",
                   "sTabSheetduyuru", "sTabbakiyeler"},
                  SheetLayout::Vertical, QSize(1000, 700))
    {
        bagc.setHostName(host);
        bagc.setPort(port);
        const char *const captions[] = {"Stok Listesi", "Sepet",        "Önceki Siparişler",
                                        "Cari Ekstre",  "Yeni Stoklar", "Kampanyalı Stoklar",
                                        "Duyurular",    "Bakiyeler"};
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, QString::fromUtf8(captions[i]));
    }

    void startSearch() override { searches.append(araedit->text()); }

    QStringList searches;
};
