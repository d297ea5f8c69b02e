// The windows the login leads to: the self-update download, the password-change request and the
// request page.
#include "app/login/dosyaindiru.h"
#include "app/login/formistekyeniu.h"
#include "app/login/kullanicikayitu.h"
#include "app/login/programbaslat.h"
#include "core/identity.h"
#include "core/utils.h"
#include "platform/dbx/jsonmarshal.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/tempfolders.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWebEngineView>
#include <QtTest>
#include <boost/json.hpp>

// Qt Test runs each private slot as a test, calling init before each one, and the _data slots feed
// rows to the slot of the same name. The handlers set in initTestCase capture this, so their
// counters live here.
class RequestFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void progressText_data();
    void progressText();
    void downloadReplacesOldFileAndStartsIt();
    void downloadErrorStatusStartsNothing();
    void unreachableDownloadEnds();
    void downloadThatCannotBeSavedIsNamed();

    void passwordRequestPrefilledFromServer();
    void passwordRequestValidationOrder_data();
    void passwordRequestValidationOrder();
    void passwordRequestSendsUntrimmed();

    void requestPageOpensHeadless();

private:
    // Scripts the server and opens the password-change form against it; the caller owns the
    // returned window.
    Tkullanicikayit *kayitFormu(TSQLConnection &connection);

    // These are recreated before each test, so files and recorded requests from one test never
    // reach the next.
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedServer> m_server;
    // Counts calls to the process-end handler; a download window has finished once this reaches 1.
    int m_endCount = 0;
    // Holds the path and arguments of each program the code asked to start, in call order.
    QList<QPair<QString, QStringList>> m_started;
};

void RequestFormsTest::initTestCase()
{
    // The expected texts use the Turkish decimal comma, as in %50,00.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Sounds are silenced and retry waits return at once, so failing calls do not slow the tests.
    setSystemSoundPlayer([](SystemSound) {});
    setRetryWait([](int) {});
    // Ending the process only bumps the counter, and starting a program only records the request
    // and reports success. The test process survives and nothing is run.
    setProcessEndHandler([this] { ++m_endCount; });
    setProgramStarter([this](const QString &path, const QStringList &args) {
        m_started.append({path, args});
        return true;
    });
    // A fixed disk serial makes the computer id predictable: it appears as ABC123 in the form
    // label and in the server parameters checked below.
    IdentitySources sources;
    sources.diskSerial = [] { return QStringLiteral("ABC123"); };
    setIdentitySources(sources);
}

void RequestFormsTest::init()
{
    // Each test gets a new server and new folders, and the counters are cleared, because the
    // handlers set in initTestCase keep writing to them.
    m_folders = std::make_unique<TempFolders>();
    m_server = std::make_unique<ScriptedServer>();
    m_endCount = 0;
    m_started.clear();
}

void RequestFormsTest::progressText_data()
{
    // Rows give bytes read, bytes total and the expected line, with 1 MiB = 1048576 bytes: 5 MiB
    // of 10 MiB reads as 5,00/10,00 Mb at %50,00.
    QTest::addColumn<qint64>("read");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<QString>("text");
    QTest::newRow("half of 10 MiB") << qint64(5 * 1048576) << qint64(10 * 1048576)
                                    << "Bilgi: %50,00  İndirilen: 5,00/10,00 Mb";
    QTest::newRow("start") << qint64(0) << qint64(3 * 1048576) << "Bilgi: %0,00  İndirilen: 0,00/3,00 Mb";
    // The factor is made a qint64 first, because 2200 * 1048576 = 2306867200 is beyond the int
    // range. The expected 1100,00 and 2200,00 carry no thousands separator.
    QTest::newRow("no grouping above 1000 Mb")
        << qint64(1100) * 1048576 << qint64(2200) * 1048576 << "Bilgi: %50,00  İndirilen: 1100,00/2200,00 Mb";
}

void RequestFormsTest::progressText()
{
    QFETCH(qint64, read);
    QFETCH(qint64, total);
    QFETCH(QString, text);
    QCOMPARE(IndirmeBilgisi(read, total), text);
}

void RequestFormsTest::downloadReplacesOldFileAndStartsIt()
{
    // The served installer is a 10-byte shell header followed by 307200 filler bytes.
    QByteArray setup(300 * 1024, 'x');
    setup.prepend("#!/bin/sh\n");
    m_server->answer("/exe/RavlaSetup.exe",
                     {200, setup.toStdString(), 0, -1, -1, false, false, "application/octet-stream"});
    Tdosyaindir window(nullptr, 4,
                       QStringLiteral("http://127.0.0.1:%1/exe/RavlaSetup.exe").arg(m_server->port()));
    QVERIFY(window.duyuruMetni().endsWith(QStringLiteral("Lütfen Bekleyiniz...!\r\nVersion: 4-3")));
    // The folder is made and an old file written at the target path before showing, so the
    // byte-for-byte comparison below proves the download replaced it.
    QDir().mkpath(QFileInfo(window.hedefDosya()).path());
    {
        QFile old(window.hedefDosya());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(
            "eski kurulum dosyası, çok daha uzun olan içerik ............................................");
    }
    window.show();
    // Showing the window starts the download; the test waits until the window has ended the
    // program once. Exactly one program start follows: the saved file with the single argument
    // /silent.
    QTRY_COMPARE(m_endCount, 1);
    QCOMPARE(m_started.size(), 1);
    QCOMPARE(m_started.first().first, window.hedefDosya());
    QCOMPARE(m_started.first().second, QStringList{QStringLiteral("/silent")});
    QFile saved(window.hedefDosya());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), setup);
    // The saved file must be executable by its owner so it can be started; the progress bar ends
    // at its maximum and the info line at 100,00.
    QVERIFY(saved.permissions() & QFileDevice::ExeOwner);
    QCOMPARE(window.ilerleme(), window.ilerlemeUst());
    QVERIFY(window.bilgiMetni().startsWith(QStringLiteral("Bilgi: %100,00  İndirilen: ")));
    // A second activation does not download again.
    window.hide();
    window.show();
    // Waiting 200 ms gives a repeated download time to reach the server before the requests are
    // counted.
    QTest::qWait(200);
    QCOMPARE(m_server->requestsTo("/exe/RavlaSetup.exe").size(), size_t(1));
}

void RequestFormsTest::downloadErrorStatusStartsNothing()
{
    // The server answers with an error status and an HTML body that must not be saved as the
    // installer.
    m_server->answer("/exe/RavlaSetup.exe", {404, "<html>yok</html>", 0, -1, -1, false, false, "text/html"});
    Tdosyaindir window(nullptr, 2,
                       QStringLiteral("http://127.0.0.1:%1/exe/RavlaSetup.exe").arg(m_server->port()));
    // DialogHelper clicks Tamam on the next message box and records it; up to 20 s is allowed for
    // it to appear.
    DialogHelper dialogs;
    dialogs.pressOnNext(QStringLiteral("Tamam"));
    window.show();
    QVERIFY(dialogs.waitForDialogs(1, 20000));
    QCOMPARE(dialogs.problems(), QString());
    QCOMPARE(dialogs.records().first().text, QStringLiteral("Hata Oluştu !\r\nHata: 404 Not Found"));
    // Even after an error the window ends the program, and the target file is never created.
    QTRY_COMPARE(m_endCount, 1);
    QVERIFY(m_started.isEmpty());
    QVERIFY(!QFile::exists(window.hedefDosya()));
}

void RequestFormsTest::unreachableDownloadEnds()
{
    // The port is read first so the address can still be built after the server is gone.
    const int port = m_server->port();
    m_server.reset(); // nothing listens there any more
    Tdosyaindir window(nullptr, 4, QStringLiteral("http://127.0.0.1:%1/exe/RavlaSetup.exe").arg(port));
    DialogHelper dialogs;
    dialogs.pressOnNext(QStringLiteral("Tamam"));
    window.show();
    QVERIFY(dialogs.waitForDialogs(1, 20000));
    // Only the prefix is checked, since the rest of the error text comes from the network layer.
    QVERIFY(dialogs.records().first().text.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")));
    QTRY_COMPARE(m_endCount, 1);
    QVERIFY(m_started.isEmpty());
}

// The setup program cannot be saved (its folder would be under a file): the file is named, nothing
// is started, and the program ends as after every download.
void RequestFormsTest::downloadThatCannotBeSavedIsNamed()
{
    m_server->answer("/exe/RavlaSetup.exe",
                     {200, "#!/bin/sh\nexit 0\n", 0, -1, -1, false, false, "application/octet-stream"});
    // A plain file stands where a folder would be needed, and XDG_DATA_HOME is pointed below it,
    // so the target folder can never be created.
    QFile blocker(m_folders->home() + QStringLiteral("/dosya"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("XDG_DATA_HOME", QFile::encodeName(blocker.fileName() + QStringLiteral("/data")));
    Tdosyaindir window(nullptr, 4,
                       QStringLiteral("http://127.0.0.1:%1/exe/RavlaSetup.exe").arg(m_server->port()));
    // The target path is XDG_DATA_HOME followed by /RavlaSetup.exe, which here lies under the
    // blocking file.
    QCOMPARE(window.hedefDosya(), blocker.fileName() + QStringLiteral("/data/RavlaSetup.exe"));
    DialogHelper dialogs;
    dialogs.pressOnNext(QStringLiteral("Tamam"));
    window.show();
    QVERIFY(dialogs.waitForDialogs(1, 20000));
    QCOMPARE(dialogs.problems(), QString());
    QCOMPARE(dialogs.records().first().text, window.hedefDosya() + QStringLiteral(" dosyası yazılamadı !"));
    QTRY_COMPARE(m_endCount, 1);
    QVERIFY(m_started.isEmpty());
}

Tkullanicikayit *RequestFormsTest::kayitFormu(TSQLConnection &connection)
{
    // This is the customer record the server returns; its fields are expected back in the form
    // boxes.
    TMobilCariBilgisi cari;
    cari.setADRES1(QStringLiteral("Sanayi Mah. 3. Sok. No: 5"));
    cari.setADRES2(QStringLiteral("Kat 2"));
    cari.setILCE(QStringLiteral("Selçuklu"));
    cari.setSEHIR(QStringLiteral("Konya"));
    cari.setTEL1(QStringLiteral("0332 111 22 33"));
    cari.setFAX1(QStringLiteral("0332 111 22 34"));
    cari.setVERGIDAIRESI(QStringLiteral("Meram"));
    cari.setVERGINO(QStringLiteral("1234567890"));
    boost::json::object o;
    // The marshalled record goes inside a one-element result array, the shape the
    // MobilCariBilgisiGetir answer takes here.
    o["result"] = boost::json::array{TJSONMarshal::marshal(cari)};
    m_server->answer(ScriptedServer::methodPath("MobilCariBilgisiGetir"), {200, boost::json::serialize(o)});
    m_server->answer(ScriptedServer::methodPath("MailGonserCari"), {200, R"({"result":[1]})"});
    // Callers declare the connection before the window's unique_ptr, so the connection is
    // destroyed after the form.
    connection.setHostName(QStringLiteral("127.0.0.1"));
    connection.setPort(m_server->port());
    TSonucBilgisi bilgi;
    bilgi.setADI(QStringLiteral("BAYİ"));
    bilgi.setCariAdi(QStringLiteral("ÖRNEK OTO"));
    return Tkullanicikayit::Ac(nullptr, connection, bilgi);
}

void RequestFormsTest::passwordRequestPrefilledFromServer()
{
    TSQLConnection connection;
    std::unique_ptr<Tkullanicikayit> w(kayitFormu(connection));
    // Firm and user names come from the login record and the address and tax fields from the
    // server record. The contact box stays empty because neither source fills it.
    QCOMPARE(w->windowTitle(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(w->lblid->text(), QStringLiteral("Bilgisayar ID: ABC123"));
    QCOMPARE(w->firmaadi->text(), QStringLiteral("ÖRNEK OTO"));
    QCOMPARE(w->kullaniciadi->text(), QStringLiteral("BAYİ"));
    QCOMPARE(w->adres1->text(), QStringLiteral("Sanayi Mah. 3. Sok. No: 5"));
    QCOMPARE(w->ilce->text(), QStringLiteral("Selçuklu"));
    QCOMPARE(w->fax->text(), QStringLiteral("0332 111 22 34"));
    QCOMPARE(w->vn->text(), QStringLiteral("1234567890"));
    QCOMPARE(w->yetkili->text(), QString());
    const auto calls = m_server->requestsTo(ScriptedServer::methodPath("MobilCariBilgisiGetir"));
    QCOMPARE(calls.size(), size_t(1));
    // One lookup was sent, with parameters 0 and the fixed serial.
    QCOMPARE(calls.front().body, std::string(R"({"_parameters":[0,"ABC123"]})"));
    // The form leaves the connection closed once the lookup is done.
    QVERIFY(!connection.Connected());
}

void RequestFormsTest::passwordRequestValidationOrder_data()
{
    // Each row blanks the listed boxes with three spaces, names the box expected to get focus and
    // gives the warning text, so spaces alone must count as empty. When several boxes are blank
    // the earliest checked wins: firm before address and mail, district before city, user before
    // password.
    QTest::addColumn<QStringList>("blank");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::newRow("firm first") << QStringList{"firmaadi", "adres1", "mail"} << "firmaadi"
                                << "Firma Adı boş olamaz !";
    QTest::newRow("district") << QStringList{"ilce", "sehir"} << "ilce"
                              << "İlçe Adı boş olamaz !";
    // Some messages hold two spaces before boş, and the comparison is exact.
    QTest::newRow("phone, doubled blank") << QStringList{"telefon"} << "telefon"
                                          << "Telefon  boş olamaz !";
    QTest::newRow("blanks only") << QStringList{"yetkili"} << "yetkili"
                                 << "Yetkili  boş olamaz !";
    QTest::newRow("user") << QStringList{"kullaniciadi", "sifre"} << "kullaniciadi"
                          << "Kullanıcı  boş olamaz !";
    QTest::newRow("mail last") << QStringList{"mail"} << "mail"
                               << "Mail  boş olamaz !";
}

void RequestFormsTest::passwordRequestValidationOrder()
{
    QFETCH(QStringList, blank);
    QFETCH(QString, box);
    QFETCH(QString, message);
    TSQLConnection connection;
    std::unique_ptr<Tkullanicikayit> w(kayitFormu(connection));
    // The form is shown and made active so that focus really moves and focusWidget can be checked.
    w->show();
    QApplication::setActiveWindow(w.get());
    // Contact, password and mail are filled here so that only the listed boxes are blank.
    w->yetkili->setText(QStringLiteral("Ali Veli"));
    w->sifre->setText(QStringLiteral("YENI"));
    w->mail->setText(QStringLiteral("ali@ornek.test"));
    for (const QString &name : blank)
        w->findChild<QLineEdit *>(name)->setText(QStringLiteral("   "));
    DialogHelper dialogs;
    dialogs.pressOnNext(QStringLiteral("Tamam"));
    // Button2 sends the request, and a blank box must stop it with a warning before anything goes
    // out.
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QVERIFY(dialogs.waitForDialogs(1));
    QCOMPARE(dialogs.records().first().title, QStringLiteral("Uyarı"));
    QCOMPARE(dialogs.records().first().text, message);
    auto *edit = w->findChild<QLineEdit *>(box);
    // Focus lands on the offending box with its whole text selected, and no mail request reaches
    // the server.
    QCOMPARE(w->focusWidget(), edit);
    QCOMPARE(edit->selectedText(), QStringLiteral("   "));
    QVERIFY(m_server->requestsTo(ScriptedServer::methodPath("MailGonserCari")).empty());
}

void RequestFormsTest::passwordRequestSendsUntrimmed()
{
    TSQLConnection connection;
    std::unique_ptr<Tkullanicikayit> w(kayitFormu(connection));
    // Fax, tax office and tax number are cleared to show they are optional, while contact and
    // password carry spaces at their ends.
    w->fax->clear();
    w->vd->clear();
    w->vn->clear();
    w->yetkili->setText(QStringLiteral(" Ali Veli "));
    w->sifre->setText(QStringLiteral("YENİ "));
    w->mail->setText(QStringLiteral("ali@ornek.test"));
    DialogHelper dialogs;
    dialogs.pressOnNext(QStringLiteral("Tamam"));
    QTest::mouseClick(w->Button2, Qt::LeftButton);
    QVERIFY(dialogs.waitForDialogs(1));
    QCOMPARE(dialogs.records().first().title, QStringLiteral("Bilgi"));
    QCOMPARE(dialogs.records().first().text, QStringLiteral("İsteğiniz Gönderildi!"));
    const auto calls = m_server->requestsTo(ScriptedServer::methodPath("MailGonserCari"));
    QCOMPARE(calls.size(), size_t(1));
    // The request carries 16 parameters: 0 is the serial, 1 the window title, 8 the fax, 11 the
    // contact and 13 the password. Each is sent as typed, and the contact box keeps its spaces.
    const boost::json::array sent = boost::json::parse(calls.front().body).at("_parameters").as_array();
    QCOMPARE(sent.size(), size_t(16));
    QCOMPARE(sent.at(0).as_string(), "ABC123");
    QCOMPARE(sent.at(1).as_string(), "Şifre Değiştirme İsteği");
    QCOMPARE(sent.at(8).as_string(), ""); // fax may stay empty
    QCOMPARE(sent.at(11).as_string(), " Ali Veli ");
    QCOMPARE(sent.at(13).as_string(), "YENİ ");
    QCOMPARE(w->yetkili->text(), QStringLiteral(" Ali Veli "));
}

void RequestFormsTest::requestPageOpensHeadless()
{
    // Every request gets the same small HTML form.
    ScriptedServer::Answer page;
    page.body = "<html><body><form><input name='firma'></form></body></html>";
    page.contentType = "text/html";
    m_server->setHandler([page](const ScriptedServer::Request &) { return page; });
    Tformistekyeni form(nullptr);
    form.setWindowTitle(QStringLiteral("Ravla Filter B2B İstek Formu"));
    const QString address =
        QStringLiteral("http://127.0.0.1:%1/formmailgonder.aspx?carino=0&kullanici= &id=ABC123")
            .arg(m_server->port());
    // sitem must be a web engine view; otherwise the browser module did not load and the test
    // stops.
    auto *view = qobject_cast<QWebEngineView *>(form.sitem);
    QVERIFY2(view, "the browser module did not load");
    // The spy is attached before navigating so loadFinished cannot be missed.
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    form.gezin(address);
    form.show();
    QVERIFY(loaded.wait(30000));
    QCOMPARE(loaded.first().first().toBool(), true);
    // The space in the address reaches the server percent-encoded as %20, while adres() still
    // returns the address as given.
    QCOMPARE(form.adres(), address);
    const auto got = m_server->requests();
    QVERIFY(!got.empty());
    QCOMPARE(got.front().path, std::string("/formmailgonder.aspx?carino=0&kullanici=%20&id=ABC123"));
    // The click is queued with a zero timer so it runs inside the event loop of exec; Button1
    // closes the dialog as Rejected.
    QTimer::singleShot(0, form.Button1, [&form] { QTest::mouseClick(form.Button1, Qt::LeftButton); });
    QCOMPARE(form.exec(), int(QDialog::Rejected));
}

int main(int argc, char **argv)
{
    // The web engine is prepared and OpenGL context sharing is set before QApplication exists,
    // since Qt WebEngine needs that order, which QTEST_MAIN would not allow.
    webMotoruHazirla();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    RequestFormsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_requestforms.moc"
