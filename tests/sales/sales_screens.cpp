// Renders the customer selection and the reports window with the reference server's demo data:
// sales_screens <folder>.
#include "core/utils.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/grid/gridview.h"
#include "sales/raporformu.h"
#include "sales/seccariu.h"
#include "sales/tarihsecu.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "tests/support/appserverfixture.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QTabWidget>

#include <cstdio>

// Writes screenshots of the customer selection, the reports window on two tabs and the date
// window. It uses an in-process server with demo data and logs in as "DEMO-MUDUR". The folder
// comes from the first argument and is created if needed. The program exits with 1 when the server
// does not start.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screens");
    QDir().mkpath(folder);
    AppServerFixture server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    TSQLConnection bag;
    bag.setHostName(server.host());
    bag.setPort(server.port());
    bag.Open();
    // value() throws if the login call returns nothing, so the pictures are never taken without a
    // session.
    TSonucBilgisi bilgi = TServerMethods1Client(bag).BuyukGetir(QStringLiteral("DEMO-MUDUR")).value();
    bag.Close();

    {
        Tseccari w(nullptr, bag, bilgi);
        w.resize(1500, 800);
        // The basket count and state counters are filled before showing, so the buttons carry
        // their numbers in the picture.
        w.SepetSayisiYaz();
        w.TusSonuclari();
        w.show();
        // The all-accounts listing is loaded and the third shown row is focused, so the picture
        // has rows and a filled detail panel.
        w.sBitBtn2Click();
        w.cxGrid1DBTableView1()->setFocusedRecord(w.cxGrid1DBTableView1()->shownRecords().value(2));
        w.resize(1500, 800);
        // Pending layout and paint events are processed so the grab shows the current state, not
        // the one before the listing.
        app.processEvents();
        w.grab().save(folder + QStringLiteral("/sales_seccari.png"));
    }
    {
        // The report window gets its own cloned connection. The start day is a year back so demo
        // orders fall in range. Button1Click loads the orders tab first, and after switching tabs
        // it loads the stock tab for the second picture.
        Traporform w(nullptr, bag.CloneConnection(), bilgi);
        w.resize(1500, 800);
        w.show();
        w.tarih1()->setDate(QDate::currentDate().addYears(-1));
        w.Button1Click();
        app.processEvents();
        w.grab().save(folder + QStringLiteral("/sales_raporform_siparis.png"));
        w.PageControl1()->setCurrentWidget(w.tabstok());
        w.Button1Click();
        app.processEvents();
        w.grab().save(folder + QStringLiteral("/sales_raporform_stok.png"));
    }
    {
        // The date window of the reports: two dates, and one when the report needs only one.
        Ttarihsec w(nullptr);
        // Fixed days keep the picture the same on every run. The second grab is taken after the
        // second date is hidden, as for a report that needs one.
        w.DateTimePicker1->setDate(QDate(2026, 3, 1));
        w.DateTimePicker2->setDate(QDate(2026, 3, 31));
        w.show();
        app.processEvents();
        w.grab().save(folder + QStringLiteral("/sales_tarihsec.png"));
        w.ikinciTarihiGizle();
        app.processEvents();
        w.grab().save(folder + QStringLiteral("/sales_tarihsec_tek.png"));
    }
    return 0;
}
