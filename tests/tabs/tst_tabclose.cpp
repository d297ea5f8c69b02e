// Every loading tab closed while its server call is still on the way: the call ends on the worker's
// own values, nothing is written into the tab that went, no message comes and no caption changes.
// Built with RAVLA_ASAN=ON, a worker that touched the tab or the window after it went fails here.
#include "catalogue/stoklistesi.h"
#include "catalogue/urunlistesi.h"
#include "core/utils.h"
#include "history/cariekstre.h"
#include "history/oncekisiparisler.h"
#include "messages/duyurusekmesi.h"
#include "platform/dbx/dbxtable.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/busyindicator.h"
#include "server/baglantiu.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/tabhost.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

constexpr int kAnswerDelayMs = 400;

// The main window as a tab sees it, with the busy indicator the tabs show while they load.
class Host : public TabHost
{
public:
    explicit Host(int port)
        : TabHost({"sstoklistesi", "syeniler", "sonceki", "sccariekstre", "sTabSheetduyuru"})
    {
        busy = new BusyIndicator(&frame);
        bagc.setPort(port);
        sbilgi.setCARINO(101);
        sbilgi.setMusteriTipi(3);
    }

    BusyIndicator *busy = nullptr;
};

// A table the size of a real answer, so that filling it takes the worker a while.
std::string tableAnswer()
{
    DbxTable t;
    t.addColumn(QStringLiteral("CARINO"), TDBXDataTypes::Int32Type);
    t.addColumn(QStringLiteral("IND1"), TDBXDataTypes::DoubleType);
    t.addColumn(QStringLiteral("BORC"), TDBXDataTypes::DoubleType);
    t.addColumn(QStringLiteral("ALACAK"), TDBXDataTypes::DoubleType);
    t.addColumn(QStringLiteral("ADI"), TDBXDataTypes::WideStringType, 40);
    for (int i = 0; i < 2000; ++i)
        t.addRow({101, 10.0, double(i), 0.0, QStringLiteral("FİLTRE %1").arg(i)});
    return "{\"result\":[" + t.toJsonText() + "]}";
}

} // namespace

class TabCloseTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        setRetryWait([](int) {});
    }

    void closedMidLoad_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("sheet");
        QTest::newRow("Önceki Siparişler") << "onceki"
                                           << "OncekiSiparisler"
                                           << "sonceki";
        QTest::newRow("Cari Ekstre") << "ekstre"
                                     << "CariEkstreVer"
                                     << "sccariekstre";
        QTest::newRow("Yeni Stoklar") << "yeniler"
                                      << "YenilerVer2"
                                      << "syeniler";
        QTest::newRow("Kampanyalı Stoklar") << "kampanyali"
                                            << "KampanyaliVer2"
                                            << "syeniler";
        QTest::newRow("Stok Listesi") << "stok"
                                      << "StokAraGetir"
                                      << "sstoklistesi";
        QTest::newRow("Duyurular") << "duyuru"
                                   << "AcilisEkranlarVer2"
                                   << "sTabSheetduyuru";
    }

    void closedMidLoad()
    {
        QFETCH(QString, tab);
        QFETCH(QString, method);
        QFETCH(QString, sheet);
        const std::string path = ScriptedServer::methodPath(method.toStdString());
        ScriptedServer server;
        ScriptedServer::Answer slow{
            200, method == QLatin1String("AcilisEkranlarVer2") ? R"({"result":[null]})" : tableAnswer()};
        slow.delayMs = kAnswerDelayMs;
        server.answer(path, slow);
        auto host = std::make_unique<Host>(server.port());
        QWidget *page = host->sheet(qPrintable(sheet));
        const QString caption = host->tabCaption(page);
        DialogHelper dialogs;

        std::unique_ptr<QObject> owner;
        if (tab == QLatin1String("onceki")) {
            auto *t = new OncekiSiparislerSekmesi(*host, page, host->busy);
            owner.reset(t);
            t->soncekiShow();
        } else if (tab == QLatin1String("ekstre")) {
            auto *t = new CariEkstreSekmesi(*host, page, host->busy);
            owner.reset(t);
            t->sccariekstreShow();
        } else if (tab == QLatin1String("yeniler") || tab == QLatin1String("kampanyali")) {
            auto *t = new UrunListesi(tab == QLatin1String("yeniler") ? UrunListesi::Tur::Yeniler
                                                                      : UrunListesi::Tur::Kampanyali,
                                      *host, page, host->busy);
            owner.reset(t);
            t->Goster();
        } else if (tab == QLatin1String("stok")) {
            auto *t = new StokListesi(*host, page, host->busy, nullptr);
            owner.reset(t);
            host->araedit->setText(QStringLiteral("FILTRE"));
            t->araeditEnter();
        } else {
            auto *t = new TDuyuruSekmesi(*host, page, host->busy);
            owner.reset(t);
            t->sTabSheetduyuruShow();
        }
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(path).size(), size_t(1), 5000);

        // The tab goes while its answer is on the way, then the window with it.
        owner.reset();
        QCOMPARE(host->tabCaption(page), caption);
        host.reset();
        // The answer arrives, the worker ends and its continuation would have run by now.
        QTest::qWait(kAnswerDelayMs + 600);
        QCOMPARE(dialogs.dialogCount(), 0);
        QCOMPARE(server.requestsTo(path).size(), size_t(1));
    }
};

QTEST_MAIN(TabCloseTest)
#include "tst_tabclose.moc"
