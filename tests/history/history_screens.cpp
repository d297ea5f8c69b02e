// Renders the statement, previous-orders and balances tabs and the three detail windows with the
// reference server's demo data: history_screens <folder>.
#include "core/utils.h"
#include "history/bakiyelersekmesi.h"
#include "history/cariekstre.h"
#include "history/oncekisiparisler.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/desktop/screen.h"
#include "platform/grid/gridview.h"
#include "platform/widgets/busyindicator.h"
#include "server/baglantiu.h"
#include "tests/support/appserverfixture.h"
#include "tests/support/tabhost.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>

namespace {

class ScreenHost : public TabHost
{
public:
    ScreenHost()
        : TabHost({"sonceki", "sccariekstre", "sTabbakiyeler"}, SheetLayout::Vertical, QSize(1400, 800))
    {
        tabs->setTabText(0, QStringLiteral("Önceki Siparişler"));
        tabs->setTabText(1, QStringLiteral("Cari Ekstre"));
        tabs->setTabText(2, QStringLiteral("Bakiyeler"));
        busy = new BusyIndicator(&frame);
    }

    BusyIndicator *busy = nullptr;
};

// Pumps pending events first so that layout and repaint requests queued by the last change are
// drawn before grab() renders the widget. Prints wrote or FAILED for each file and returns false
// when the image cannot be written, so main can fold the result into its exit code.
bool save(QWidget *widget, const QString &path)
{
    QCoreApplication::processEvents();
    const bool ok = widget->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Grabs the next modal window at the given size, then closes it.
void grabNextModal(const QString &path, QSize size, bool *ok)
{
    // The caller of the next modal window blocks inside that window's own event loop, so this is
    // armed beforehand and its 20 ms timer keeps firing there until activeModalWidget() finds the
    // window. The timer is heap-allocated and deletes itself once it has found one. After the
    // resize, the 200 ms delay lets the new size lay out before the grab. Closing the window ends
    // its loop, so the blocked call returns. The pointer ok must outlive that moment; main's local
    // does.
    auto *timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        timer->stop();
        timer->deleteLater();
        modal->resize(size);
        QTimer::singleShot(200, modal, [=] {
            *ok = save(modal, path) && *ok;
            modal->close();
        });
    });
    timer->start();
}

// Pumps events in 50 ms slices until the spy has recorded the signal or 20 seconds have passed. It
// returns whether the signal arrived, so a load that never finishes fails the run instead of
// hanging it.
bool waitFor(QSignalSpy &spy)
{
    QElapsedTimer t;
    t.start();
    while (spy.isEmpty() && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !spy.isEmpty();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // The Turkish locale gives the captured amounts a comma decimal separator and a dot for
    // thousands, as the tests expect.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Without an argument the images go to docs/screens under the working directory. mkpath
    // creates the folder if it does not exist.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screens");
    QDir().mkpath(out);
    setScreenWidthOverride(1400);
    AppServerFixture server(600);
    // Without the reference server there is no demo data to render, so the run stops with exit
    // code 1.
    if (!server.isRunning()) {
        std::printf("server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    ScreenHost host;
    host.bagc.setPort(server.port());
    host.sbilgi.setCARINO(101);
    // Customer 101 is the one the reference data holds orders and statement lines for. Type 2 is
    // the user type for which the balances window shows the first-price column and the price
    // button.
    host.sbilgi.setMusteriTipi(2);
    bool ok = true;

    OncekiSiparislerSekmesi onceki(host, host.sheet("sonceki"), host.busy);
    CariEkstreSekmesi ekstre(host, host.sheet("sccariekstre"), host.busy);
    BakiyelerSekmesi bakiyeler(host, host.sheet("sTabbakiyeler"));
    // The spies are attached before the window is shown, so a load that finishes quickly still
    // records its signal.
    QSignalSpy oncekiLoaded(&onceki, &OncekiSiparislerSekmesi::loadFinished);
    QSignalSpy ekstreLoaded(&ekstre, &CariEkstreSekmesi::loadFinished);

    host.window()->show();
    ok = waitFor(oncekiLoaded) && ok;
    ok = save(host.window(), out + QStringLiteral("/onceki_siparisler.png")) && ok;

    // Must be armed before S1Click, because S1Click does not return until the order detail window
    // is closed.
    grabNextModal(out + QStringLiteral("/ayrinti_siparis.png"), QSize(1300, 700), &ok);
    onceki.cxGridDBTableView2()->setFocusedRecord(2);
    onceki.S1Click();

    host.activateTab(host.sheet("sccariekstre"));
    ok = waitFor(ekstreLoaded) && ok;
    ok = save(host.window(), out + QStringLiteral("/cari_ekstre.png")) && ok;

    // Finds the first wholesale invoice and the first collection that has a virtual POS record.
    // The collection window shows its PDF button only for the POS kind, so that is the one
    // captured. A kind that is not found leaves its id at -1.
    TClientDataSet &e = ekstre.EKSTRE();
    int fatura = -1;
    int tahsilat = -1;
    for (int r = 0; r < e.RecordCount(); ++r) {
        const QString tur = e.value(r, e.fieldIndex(QStringLiteral("TURADI"))).toString();
        const int idno = e.value(r, e.fieldIndex(QStringLiteral("IDNO"))).toInt();
        if (fatura < 0 && tur == QStringLiteral("Toptan Satış Faturası"))
            fatura = idno;
        if (tahsilat < 0 && tur == QLatin1String("Tahsilat") &&
            !server.query(QStringLiteral("SELECT 1 FROM SANALPOS WHERE IDNO = ?"), {idno}).isEmpty())
            tahsilat = idno;
    }
    grabNextModal(out + QStringLiteral("/ayrinti_fatura.png"), QSize(1300, 650), &ok);
    ekstre.FaturaGoster(fatura);
    grabNextModal(out + QStringLiteral("/ayrinti_tahsilat.png"), QSize(900, 360), &ok);
    ekstre.TahsilatGoster(tahsilat);

    // No wait is needed here: the balances tab builds its window and fetches its data while it is
    // being shown.
    host.activateTab(host.sheet("sTabbakiyeler"));
    ok = save(host.window(), out + QStringLiteral("/bakiyeler.png")) && ok;
    host.window()->hide();
    // Exit code 0 only if every load arrived and every image was written.
    return ok ? 0 : 1;
}
