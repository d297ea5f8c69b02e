/*
 * Exercises the shared helpers under a Turkish default locale, with system sounds and retry waits
 * sent into lists through hooks. It covers the connection retry loop BaglantiAc against a scripted
 * or refusing server, and the MesajGoster dialog's titles, sounds, captions, return values, focus
 * and font. It also covers the basket checks SecimVarMi and DoluMu, OndalikBicimle's display
 * formats and the folder helpers. DialogHelper answers each modal dialog that appears and records
 * what it saw, and tests check its problems list, so an unanswered or mis-answered dialog fails
 * the test. init empties the lists and installs the recording retry wait before every test, so a
 * test that needs real waits clears the hook itself.
 */
#include "core/utils.h"

#include "platform/dataset/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/desktop/screen.h"
#include "platform/system/async.h"
#include "platform/system/sounds.h"
#include "rules/money.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/tempfolders.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

class UtilsTest : public QObject
{
    Q_OBJECT

private:
    // Sounds the player hook received since the last init, in order; mesajGosterKinds compares the
    // whole list against one expected sound.
    QList<SystemSound> m_sounds;
    // Every wait in milliseconds BaglantiAc asked the retry hook for: the refused case expects
    // eleven entries of 500, the third-attempt success two, a reopened connection none.
    QList<int> m_waits;

    // Points conn at the loopback port with 2000 ms connect and read timeouts, so a test against a
    // dead or refusing server ends in bounded time.
    void connectTo(TSQLConnection &conn, int port)
    {
        conn.setHostName(QStringLiteral("127.0.0.1"));
        conn.setPort(port);
        conn.setConnectTimeout(2000);
        conn.setReadTimeout(2000);
    }

    // Builds an open in-memory data set with one row per entry of secValues. STOKNO numbers the
    // rows from 100 upward (100, 101, 102 for three values), and SEC holds each value as given, a
    // null QVariant included, so SecimVarMi sees exactly the row's flags.
    static std::unique_ptr<TClientDataSet> basket(const QList<QVariant> &secValues)
    {
        auto ds = std::make_unique<TClientDataSet>();
        ds->addField(QStringLiteral("STOKNO"), TFieldType::ftInteger);
        ds->addField(QStringLiteral("SEC"), TFieldType::ftInteger);
        // All fields are added before CreateDataSet and rows are appended only after it.
        ds->CreateDataSet();
        int stok = 100;
        for (const QVariant &sec : secValues)
            ds->appendRow({stok++, sec});
        return ds;
    }

private slots:
    void initTestCase()
    {
        // The Turkish default locale gives the dot-grouped, comma-decimal text that ondalikBicimle
        // expects as 1.234,50.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Installed once for the whole run; init empties m_sounds between tests so each test sees
        // only its own sounds.
        setSystemSoundPlayer([this](SystemSound s) { m_sounds << s; });
    }

    void init()
    {
        m_sounds.clear();
        m_waits.clear();
        // Waits are recorded by the hook, so eleven failed attempts finish quickly;
        // baglantiAcRefusedPortRealWaits clears it to get real waits, and cleanup empties it after
        // every test.
        setRetryWait([this](int ms) { m_waits << ms; });
    }

    void cleanup() { setRetryWait({}); }

    // goster is passed straight to BaglantiAc as its second argument: the row with 1 expects
    // exactly one error dialog, the row with 0 none.
    void baglantiAcRefusedMakesElevenAttempts_data()
    {
        QTest::addColumn<int>("goster");
        QTest::addColumn<int>("messages");
        QTest::newRow("flag 1 shows one message") << 1 << 1;
        QTest::newRow("flag 0 shows none") << 0 << 0;
    }

    void baglantiAcRefusedMakesElevenAttempts()
    {
        QFETCH(int, goster);
        QFETCH(int, messages);
        ScriptedServer server;
        server.resetFirst(1000); // every attempt fails like a server that is not up
        TSQLConnection conn;
        connectTo(conn, server.port());
        DialogHelper dialogs;
        // Tamam is queued only when a dialog is expected; with goster 0 any dialog would be
        // recorded as unexpected and fail the problems check below.
        if (messages)
            dialogs.pressOnNext(QStringLiteral("Tamam"));
        QVERIFY(!BaglantiAc(conn, goster));
        QVERIFY(!conn.Connected());
        // Eleven connections reach the server and eleven 500 ms waits are recorded, as many waits
        // as attempts.
        QCOMPARE(server.connectionCount(), 11);
        QCOMPARE(m_waits, QList<int>(11, 500));
        // Spinning the event loop briefly lets a dialog that was posted rather than shown at once
        // appear before the count is taken.
        QTest::qWait(50);
        QCOMPARE(dialogs.dialogCount(), messages);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        if (messages) {
            // The single record carries the title, text, captions and the result the dialog
            // returned after Tamam was pressed.
            const auto r = dialogs.records().first();
            QCOMPARE(r.title, QStringLiteral("Hata"));
            QCOMPARE(r.text, QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!"));
            QCOMPARE(r.buttons, QStringList{QStringLiteral("Tamam")});
            QCOMPARE(r.result, int(mrOk));
        }
    }

    void baglantiAcRefusedPortRealWaits()
    {
        // The real 500 ms waits, against a port where every connect is refused.
        setRetryWait({});
        // Every connect to this port is refused and the hook is cleared, so the eleven attempts
        // really wait 500 ms each, about five and a half seconds in all.
        RefusingPort port;
        TSQLConnection conn;
        connectTo(conn, port.port());
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        QVERIFY(!BaglantiAc(conn, 1));
        QTest::qWait(50);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records().first().text, BaglantiHatasi);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    }

    // Runs BaglantiAc on a worker thread and requires its failure dialog to be created on the
    // test's own thread, not on the worker.
    void baglantiAcOnWorkerShowsMessageOnWindowThread()
    {
        ScriptedServer server;
        server.resetFirst(1000);
        TSQLConnection conn;
        connectTo(conn, server.port());
        DialogHelper dialogs;
        QThread *dialogThread = nullptr;
        // Records the dialog's thread, then clicks the push button whose object name is Button2 to
        // close it.
        dialogs.interactOnNext([&](QWidget *dialog) {
            dialogThread = dialog->thread();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button2")), Qt::LeftButton);
            return QString();
        });
        // The worker writes result while this thread polls, hence atomic; -1 shows the worker has
        // not finished.
        std::atomic<int> result{-1};
        bool done = false;
        Async([&] { result = BaglantiAc(conn, 1) ? 1 : 0; })->Await([&] { done = true; });
        // QTRY spins this thread's event loop while waiting, which lets the dialog the worker asks
        // for be shown here and lets the Await callback set done.
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        QCOMPARE(result.load(), 0);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogThread, QThread::currentThread());
        QCOMPARE(dialogs.records().first().text, BaglantiHatasi);
    }

    // resetFirst(2) makes the first two connections fail, so the third attempt connects: two 500
    // ms waits, one handshake and no dialog.
    void baglantiAcSucceedsOnThirdAttempt()
    {
        ScriptedServer server;
        server.resetFirst(2);
        TSQLConnection conn;
        connectTo(conn, server.port());
        DialogHelper dialogs;
        QVERIFY(BaglantiAc(conn, 1));
        QVERIFY(conn.Connected());
        QCOMPARE(m_waits, QList<int>({500, 500}));
        // Only the connection that got through reaches the handshake path; the two reset ones end
        // before it.
        QCOMPARE(server.requestsTo(ScriptedServer::handshakePath()).size(), size_t(1));
        QTest::qWait(50);
        QCOMPARE(dialogs.dialogCount(), 0);
    }

    // Starts from a connection that is already open: BaglantiAc is expected to open it again, seen
    // as a second handshake, and to need no retry wait.
    void baglantiAcReopensAnOpenConnection()
    {
        ScriptedServer server;
        TSQLConnection conn;
        connectTo(conn, server.port());
        conn.Open();
        QVERIFY(BaglantiAc(conn, 0));
        QVERIFY(conn.Connected());
        QCOMPARE(server.requestsTo(ScriptedServer::handshakePath()).size(), size_t(2));
        QVERIFY(m_waits.isEmpty());
    }

    // Kinds 0 to 3 each pick a title and a sound; 7 falls outside them, so the application name
    // becomes the title, and sound 0 means no sound is expected.
    void mesajGosterKinds_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("sound");
        QTest::newRow("warning") << 0 << "Uyarı" << int(SystemSound::Exclamation);
        QTest::newRow("error") << 1 << "Hata" << int(SystemSound::Hand);
        QTest::newRow("information") << 2 << "Bilgi" << int(SystemSound::Asterisk);
        QTest::newRow("question") << 3 << "Soru" << int(SystemSound::Question);
        QTest::newRow("other kind") << 7 << "Ravla Filter B2B" << 0;
    }

    void mesajGosterKinds()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(int, sound);
        // Set here so the fallback row's title has a known value.
        QCoreApplication::setApplicationName(QStringLiteral("Ravla Filter B2B"));
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        QCOMPARE(MesajGoster(QStringLiteral("Kayıt bulunamadı"), kind, mbOKOnly, mbOK), int(mrOk));
        QCOMPARE(dialogs.dialogCount(), 1);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        const auto r = dialogs.records().first();
        QCOMPARE(r.title, title);
        QCOMPARE(r.text, QStringLiteral("Kayıt bulunamadı"));
        // Sound 0 marks no sound at all, so m_sounds must stay empty rather than hold one entry.
        if (sound)
            QCOMPARE(m_sounds, QList<SystemSound>{SystemSound(sound)});
        else
            QVERIFY(m_sounds.isEmpty());
    }

    // A button set is a bit mask with bit (1 << constant) per button; mbYesNo and mbOKOnly are
    // used as ready-made masks. captions is the expected left-to-right order of the dialog's
    // buttons.
    void mesajGosterButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("yes no") << mbYesNo << QStringList{"Evet", "Hayır"};
        QTest::newRow("ok") << mbOKOnly << QStringList{"Tamam"};
        QTest::newRow("ok cancel") << ((1 << mbOK) | (1 << mbCancel)) << QStringList{"Tamam", "Vazgeç"};
        QTest::newRow("abort retry ignore")
            << ((1 << mbAbort) | (1 << mbRetry) | (1 << mbIgnore)) << QStringList{"İptal", "Tekrar", "Atla"};
        QTest::newRow("to all") << ((1 << mbNoToAll) | (1 << mbYesToAll) | (1 << mbHelp))
                                << QStringList{"Tümüne Hayır", "Tümüne Evet", "Yardım"};
    }

    void mesajGosterButtons()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, captions);
        DialogHelper dialogs;
        // Pressing the first caption only closes the dialog; the check is on the recorded captions
        // and their order, not on the result.
        dialogs.pressOnNext(captions.first());
        MesajGoster(QStringLiteral("?"), mtConfirmation, buttons, 0);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records().first().buttons, captions);
    }

    // The rows show Esc giving the same result as No on yes/no, as Cancel where one exists and as
    // OK on an OK-only dialog. Closing the frame gives the same value as Cancel even where no
    // Cancel button exists.
    void mesajGosterResults_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("action"); // a caption, or "esc", "enter", "close"
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << mbYesNo << int(mbYes) << "Evet" << 6;
        QTest::newRow("no") << mbYesNo << int(mbYes) << "Hayır" << 7;
        QTest::newRow("esc on yes/no is no") << mbYesNo << int(mbYes) << "esc" << 7;
        QTest::newRow("frame close on yes/no") << mbYesNo << int(mbYes) << "close" << 2;
        // Enter acts on the focused button, so the focus argument alone decides between 6 and 7
        // here.
        QTest::newRow("enter on focus yes") << mbYesNo << int(mbYes) << "enter" << 6;
        QTest::newRow("enter on focus no") << mbYesNo << int(mbNo) << "enter" << 7;
        QTest::newRow("ok") << mbOKOnly << int(mbOK) << "Tamam" << 1;
        QTest::newRow("esc on ok") << mbOKOnly << int(mbOK) << "esc" << 1;
        QTest::newRow("frame close on ok") << mbOKOnly << int(mbOK) << "close" << 2;
        const int okCancel = (1 << mbOK) | (1 << mbCancel);
        QTest::newRow("esc prefers cancel") << okCancel << int(mbOK) << "esc" << 2;
        QTest::newRow("cancel") << okCancel << int(mbOK) << "Vazgeç" << 2;
        const int ari = (1 << mbAbort) | (1 << mbRetry) | (1 << mbIgnore);
        QTest::newRow("abort") << ari << int(mbRetry) << "İptal" << 3;
        QTest::newRow("retry") << ari << int(mbRetry) << "Tekrar" << 4;
        QTest::newRow("ignore") << ari << int(mbRetry) << "Atla" << 5;
        QTest::newRow("no to all") << (1 << mbNoToAll) << int(mbNoToAll) << "Tümüne Hayır" << 13;
        QTest::newRow("yes to all") << (1 << mbYesToAll) << int(mbYesToAll) << "Tümüne Evet" << 14;
        QTest::newRow("all") << (1 << mbAll) << int(mbAll) << "All" << 12;
    }

    void mesajGosterResults()
    {
        QFETCH(int, buttons);
        QFETCH(int, focus);
        QFETCH(QString, action);
        QFETCH(int, result);
        DialogHelper dialogs;
        if (action == QLatin1String("esc"))
            dialogs.escapeOnNext();
        else if (action == QLatin1String("enter"))
            dialogs.enterOnNext();
        else if (action == QLatin1String("close"))
            dialogs.closeOnNext();
        else
            dialogs.pressOnNext(action);
        QCOMPARE(MesajGoster(QStringLiteral("Silinsin mi?"), mtConfirmation, buttons, focus), result);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    }

    void mesajGosterEscWithoutCancelButtonDoesNothing()
    {
        // Yes alone has no cancel button: Esc leaves the dialog open.
        DialogHelper dialogs;
        // Sends Esc to the focused widget and reports a problem if that hid the dialog; otherwise
        // it clicks the button named Button0, which must return mrYes.
        dialogs.interactOnNext([](QWidget *dialog) {
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
            if (!dialog->isVisible())
                return QStringLiteral("closed by Esc");
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Button0")), Qt::LeftButton);
            return QString();
        });
        QCOMPARE(MesajGoster(QStringLiteral("?"), mtConfirmation, 1 << mbYes, mbYes), int(mrYes));
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
    }

    // focused and defaultButton name the button captions the helper must record for each focus
    // argument.
    void mesajGosterFocusAndDefault_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("focus");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("defaultButton");
        QTest::newRow("question focus yes") << mbYesNo << int(mbYes) << "Evet"
                                            << "Evet";
        QTest::newRow("destructive focus no") << mbYesNo << int(mbNo) << "Hayır"
                                              << "Hayır";
        QTest::newRow("notice") << mbOKOnly << int(mbOK) << "Tamam"
                                << "Tamam";
    }

    void mesajGosterFocusAndDefault()
    {
        QFETCH(int, buttons);
        QFETCH(int, focus);
        QFETCH(QString, focused);
        QFETCH(QString, defaultButton);
        DialogHelper dialogs;
        // Esc only closes the dialog; the checks read the focus and default button the helper
        // recorded.
        dialogs.escapeOnNext();
        MesajGoster(QStringLiteral("Satırlar silinsin mi?"), mtConfirmation, buttons, focus);
        QCOMPARE(dialogs.dialogCount(), 1);
        const auto r = dialogs.records().first();
        QCOMPARE(r.focusButton, focused);
        // Qt makes the focused auto-default button the default one, as Enter acts on the focus.
        QCOMPARE(r.defaultButton, defaultButton);
    }

    // Raises the shared message font to 15 pt and expects the dialog text drawn in it; the setting
    // is not restored afterwards.
    void mesajGosterUsesMessageFont()
    {
        QFont font = messageFont();
        font.setPointSize(15);
        setMessageFont(font);
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        MesajGoster(QStringLiteral("Yazı"), mtInformation, mbOKOnly, mbOK);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records().first().textFont.pointSize(), 15);
    }

    void mesajGosterKeepsTextPlain()
    {
        DialogHelper dialogs;
        dialogs.pressOnNext(QStringLiteral("Tamam"));
        // The \r\n becomes \n and the <b> tags stay as literal characters, so markup-like text is
        // shown exactly as written.
        MesajGoster(QStringLiteral("Hata Oluştu !\r\nHata: <b>404</b>"), mtError, mbOKOnly, mbOK);
        QCOMPARE(dialogs.records().first().text, QStringLiteral("Hata Oluştu !\nHata: <b>404</b>"));
    }

    // Three unusable targets: a disabled button whose caption carries an & mnemonic that matching
    // ignores, a hidden button, and a caption no button has.
    void dialogHelperRefusesUnusableButtons_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("error");
        QTest::newRow("disabled") << "Kapalı"
                                  << "button \"Kapalı\" is disabled";
        QTest::newRow("hidden") << "Gizli"
                                << "button \"Gizli\" is hidden";
        QTest::newRow("missing") << "Yok"
                                 << "no button \"Yok\"";
    }

    void dialogHelperRefusesUnusableButtons()
    {
        QFETCH(QString, press);
        QFETCH(QString, error);
        // A plain QDialog with two buttons lets the helper's refusal checks run without
        // MesajGoster.
        QDialog dialog;
        auto *disabled = new QPushButton(QStringLiteral("&Kapalı"), &dialog);
        disabled->setEnabled(false);
        auto *hidden = new QPushButton(QStringLiteral("Gizli"), &dialog);
        hidden->move(0, 40);
        bool clicked = false;
        connect(disabled, &QPushButton::clicked, [&] { clicked = true; });
        connect(hidden, &QPushButton::clicked, [&] { clicked = true; });
        dialog.show();
        // The button is hidden explicitly and stays hidden when exec shows the dialog again for
        // the helper.
        hidden->hide();
        dialog.hide();
        DialogHelper dialogs;
        dialogs.pressOnNext(press);
        QCOMPARE(dialog.exec(), int(QDialog::Rejected)); // the helper does not leave it hanging
        QVERIFY(!clicked);
        QCOMPARE(dialogs.dialogCount(), 1);
        QCOMPARE(dialogs.records().first().error, error);
        // A refused press also counts as a problem, not only as the record's error text.
        QVERIFY(!dialogs.problems().isEmpty());
    }

    void dialogHelperRecordsUnexpectedDialogs()
    {
        DialogHelper dialogs;
        // No action is queued, so the helper records the dialog as unexpected and closes it
        // itself, and MesajGoster returns mrCancel; the dialog's text then appears in problems.
        QCOMPARE(MesajGoster(QStringLiteral("beklenmedik"), mtWarning, mbOKOnly, mbOK), int(mrCancel));
        QCOMPARE(dialogs.dialogCount(), 1);
        QVERIFY(!dialogs.records().first().expected);
        QVERIFY(dialogs.problems().contains(QStringLiteral("beklenmedik")));
    }

    // recNo is where the cursor must end after SecimVarMi. After Last on n rows it starts at n and
    // stays there when nothing is selected; otherwise it stops on the selected row. Only SEC 1
    // counts, not 2 or null, and an empty set leaves 0.
    void secimVarMi_data()
    {
        QTest::addColumn<QVariantList>("sec");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<int>("recNo"); // where the cursor stays
        QTest::newRow("all zero") << QVariantList{0, 0, 0} << false << 3;
        QTest::newRow("empty") << QVariantList{} << false << 0;
        QTest::newRow("one selected") << QVariantList{0, 1, 0} << true << 2;
        QTest::newRow("first selected") << QVariantList{1, 0} << true << 1;
        QTest::newRow("null is not selected") << QVariantList{QVariant(), 0} << false << 2;
        QTest::newRow("two is not selected") << QVariantList{2, 0} << false << 2;
    }

    void secimVarMi()
    {
        QFETCH(QVariantList, sec);
        QFETCH(bool, expected);
        QFETCH(int, recNo);
        auto ds = basket(sec);
        // Last moves the cursor away from the first row, so a scan that moved it and did not
        // restore it shows in RecNo.
        ds->Last();
        QCOMPARE(SecimVarMi(*ds), expected);
        QCOMPARE(ds->RecNo(), recNo);
    }

    // A closed set and one never created are both reported as not full and as having no selection.
    void secimVarMiOnClosedDataSet()
    {
        auto ds = basket({1});
        ds->Close();
        QVERIFY(!DoluMu(*ds));
        QVERIFY(!SecimVarMi(*ds));
        TClientDataSet never;
        QVERIFY(!DoluMu(never));
        QVERIFY(!SecimVarMi(never));
    }

    void doluMu()
    {
        // False for a created set with no rows, true for one row even though its SEC is 0.
        QVERIFY(!DoluMu(*basket({})));
        QVERIFY(DoluMu(*basket({0})));
    }

    // Ten fields: F0 to F8 of the listed types plus TUTAR. Only the two float fields, F8 and
    // TUTAR, get #,###,##0.00. F5, the currency field, keeps its own 0.000, and the integer,
    // string, BCD and date fields stay unformatted.
    void ondalikBicimle()
    {
        TClientDataSet ds;
        const QList<TFieldType> types = {
            TFieldType::ftInteger, TFieldType::ftSmallint,   TFieldType::ftLargeint,
            TFieldType::ftString,  TFieldType::ftWideString, TFieldType::ftCurrency,
            TFieldType::ftBCD,     TFieldType::ftDate,       TFieldType::ftFloat};
        for (int i = 0; i < types.size(); ++i)
            ds.addField(QStringLiteral("F%1").arg(i), types.at(i));
        ds.addField(QStringLiteral("TUTAR"), TFieldType::ftFloat);
        ds.field(5)->setDisplayFormat(QStringLiteral("0.000"));
        ds.CreateDataSet();
        // 1234.5 in F8 reads back below as 1.234,50 under the Turkish locale: a dot for thousands,
        // a comma for decimals, two decimals.
        ds.appendRow({1, 2, 3, "x", "y", 4.5, 5.5, QDate(2024, 1, 2), 1234.5, 0.004});
        OndalikBicimle(ds);
        for (int i = 0; i < types.size() - 1; ++i)
            QCOMPARE(ds.field(i)->DisplayFormat(), i == 5 ? QStringLiteral("0.000") : QString());
        QCOMPARE(ds.FieldByName(QStringLiteral("F8"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
        QCOMPARE(ds.FieldByName(QStringLiteral("TUTAR"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
        // First moves onto the appended row so DisplayText reads its value.
        ds.First();
        QCOMPARE(ds.FieldByName(QStringLiteral("F8"))->DisplayText(), QStringLiteral("1.234,50"));
    }

    void folders()
    {
        // TempFolders provides temporary documents and config homes that the folder helpers are
        // expected to use.
        TempFolders home;
        QVERIFY(home.isValid());
        QCOMPARE(BelgelerKlasoru(), home.documents());
        const QString expected = home.configHome() + QStringLiteral("/ravla");
        QVERIFY(!QFileInfo::exists(expected));
        // The first call must create the ravla folder under the config home; the repeated call
        // must return the same path once it exists.
        QCOMPARE(AyarKlasoru(), expected);
        QVERIFY(QFileInfo(expected).isDir());
        QCOMPARE(AyarKlasoru(), expected); // an existing folder is fine
    }
};

// QTEST_MAIN supplies main with an application object and runs the private slots in declaration
// order.
QTEST_MAIN(UtilsTest)
#include "tst_utils.moc"
