#pragma once

#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"
#include "tests/support/tabhost.h"

#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QVariantMap>
#include <QWidget>

#include <string>
#include <vector>

// A small main window for the catalogue tabs: a search box above a tab control with the three
// catalogue tabs and the basket's sheet, the connection and the session record.
class TestHost : public TabHost
{
public:
    TestHost()
        : TabHost({"sstoklistesi", "ssepet", "syeniler", "skampanyali"}, SheetLayout::None, QSize(1300, 700))
    {
        tabs->setCurrentIndex(1);
    }

    // What the program shell does with a tab's rows for the basket: here they are recorded.
    template<class Tab>
    void takeOffers(Tab *tab)
    {
        QObject::connect(tab, &Tab::sepeteEkleIstendi, tab,
                         [this](const QVariantMap &stockRow, SepetKaynagi source) {
                             offered << qMakePair(stockRow, source);
                         });
    }

    QList<QPair<QVariantMap, SepetKaynagi>> offered;
};

// A data packet in the wire's table form: columns (name, DBX type code) and rows of JSON values.
inline std::string tableJson(const std::vector<std::pair<std::string, int>> &columns,
                             const std::vector<std::vector<std::string>> &rows)
{
    std::string json = "{\"table\":[";
    for (size_t c = 0; c < columns.size(); ++c) {
        if (c)
            json += ',';
        json += "[\"" + columns[c].first + "\"," + std::to_string(columns[c].second) + "," +
                std::to_string(c) + ",0,0,0,0,0,true,false,0,false,false]";
    }
    json += "]";
    for (size_t c = 0; c < columns.size(); ++c) {
        json += ",\"" + columns[c].first + "\":[";
        for (size_t r = 0; r < rows.size(); ++r) {
            if (r)
                json += ',';
            json += rows[r][c];
        }
        json += "]";
    }
    return json + "}";
}

inline std::string resultOf(const std::string &table)
{
    return "{\"result\":[" + table + "]}";
}
