// Renders the login window and the windows it leads to: login_screens <folder>
#include "app/login/dosyaindiru.h"
#include "app/login/girisformu.h"
#include "app/login/kullanicikayitu.h"
#include "core/application.h"
#include "core/mesajdialog.h"
#include "core/utils.h"
#include "core/windowstyle.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/desktop/screen.h"
#include "server/baglantiu.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

namespace {
// Shows the widget, waits 150 ms so it is laid out and painted, then grabs it into a PNG named
// name inside folder; a failed save returns false, and main folds that into its exit code.
bool kaydet(QWidget &w, const QString &folder, const QString &name)
{
    w.show();
    QTest::qWait(150);
    return w.grab().save(QDir(folder).filePath(name));
}
} // namespace

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ApplyWindowStyle(app);
    // With no argument the pictures go to the current folder; mkpath creates the folder and any
    // missing parents, and does nothing if it already exists.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    // The message font as the main window's creation sets it.
    QFont font = messageFont();
    font.setPointSize(15);
    setMessageFont(font);

    // bagc and bilgi are shared by the login window and the registration window below, so the
    // host, port and session data set later reach Tkullanicikayit::Ac.
    TSQLConnection bagc;
    TSonucBilgisi bilgi;
    bool ok = true;
    {
        TMesajDialog soru(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation, mbYesNo,
                          mbYes);
        ok &= kaydet(soru, folder, QStringLiteral("mesajdialog.png"));
        TMesajDialog hata(QStringLiteral("Hata Oluştu !\r\nHata: 404 Not Found"), mtError, mbOKOnly, mbOK);
        ok &= kaydet(hata, folder, QStringLiteral("mesajdialog_hata.png"));
    }
    {
        Tgirisform giris(nullptr, bagc, bilgi, GirisOrtami::varsayilan());
        giris.findChild<QLineEdit *>(QStringLiteral("adi"))->setText(QStringLiteral("BAYI"));
        giris.findChild<QLineEdit *>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
        ok &= kaydet(giris, folder, QStringLiteral("girisform.png"));
    }
    {
        // Never shown for real here: showing starts the download.
        Tdosyaindir indir(nullptr, 4, QStringLiteral("http://127.0.0.1:1/exe/RavlaSetup.exe"));
        indir.basladi = true;
        ok &= kaydet(indir, folder, QStringLiteral("dosyaindir.png"));
    }
    {
        // Port 1: nothing answers, so the pre-fill is skipped after its message; only the session's data
        // shows.
        bagc.setHostName(QStringLiteral("127.0.0.1"));
        bagc.setPort(1);
        // The retry wait is replaced by one that returns at once, so the failing connection
        // attempts against port 1 do not hold up the run.
        setRetryWait([](int) {});
        bilgi.setADI(QStringLiteral("BAYI"));
        bilgi.setCariAdi(QStringLiteral("KAYA OTO YEDEK PARÇA LTD. ŞTİ."));
        std::unique_ptr<Tkullanicikayit> kayit;
        // Ac does not return while a modal window is open, so this timer closes whichever modal
        // widget is active every 50 ms until Ac comes back.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(50);
        kayit.reset(Tkullanicikayit::Ac(nullptr, bagc, bilgi));
        // Stopped before the screenshot so the event processing in kaydet cannot fire the closer
        // again.
        closer.stop();
        ok &= kaydet(*kayit, folder, QStringLiteral("kullanicikayit.png"));
    }
    // Exits with 0 only when every picture was saved.
    return ok ? 0 : 1;
}
