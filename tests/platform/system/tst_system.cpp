/*
 * Checks the platform's system helpers: the XDG-based folder lookups, TIniFile reading and
 * writing, Async with Await and Synchronize across the worker and window threads, the replaceable
 * process-end handler, and the ShellOpen handler. The ini tests each use a fresh temporary folder
 * and read the raw bytes back with readAll, so both the file format and the round trip are
 * covered. The thread tests spin the event loop with QTRY macros so continuations and Synchronize
 * calls queued for the window thread can run. main doubles as a child process: run with -endchild
 * it ends through ProgramiSonlandir, which lets processEndExitsWithZero observe a real process
 * end.
 */
#include "platform/desktop/shellopen.h"
#include "platform/system/async.h"
#include "platform/system/exception.h"
#include "platform/system/folders.h"
#include "platform/system/inifile.h"
#include "platform/system/processend.h"
#include "tests/support/tempfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <sys/stat.h>

namespace {
// The replacement end handler throws this, so ProgramiSonlandir unwinds to the test instead of
// ending the process.
struct ProcessEnded
{
};
} // namespace

class SystemTest : public QObject
{
    Q_OBJECT

private:
    // Returns an empty array when the file cannot be opened, so a missing file fails the later
    // contains checks.
    static QByteArray readAll(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void foldersFollowXdg()
    {
        // The three folder lookups must return exactly the folders that the TempFolders helper
        // reports.
        TempFolders home;
        QCOMPARE(documentsFolder(), home.documents());
        QCOMPARE(roamingConfigFolder(), home.configHome());
        QCOMPARE(localAppDataFolder(), home.dataHome());
    }

    void iniWritesUtf8KeysLiterally()
    {
        QTemporaryDir dir;
        // The "ravla" subfolder does not exist yet, and the later reads need the write to have
        // created it.
        const QString path = dir.path() + QStringLiteral("/ravla/ayar.ini");
        {
            TIniFile ini(path);
            ini.WriteString(QStringLiteral("kullanici"), QStringLiteral("isim"), QStringLiteral("ŞÜKRÜ"));
            // The value contains '=' and must read back whole, so only the first '=' on the line
            // separates the key from the value.
            ini.WriteString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("gizli=1"));
            ini.WriteBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), true);
        }
        const QByteArray text = readAll(path);
        QVERIFY(text.contains("[kullanici]"));
        // Keys and values are written as raw UTF-8 bytes, not escaped.
        QVERIFY(text.contains(QStringLiteral("hatırla=1").toUtf8()));
        QVERIFY(text.contains(QStringLiteral("isim=ŞÜKRÜ").toUtf8()));

        TIniFile again(path);
        QCOMPARE(again.ReadString(QStringLiteral("kullanici"), QStringLiteral("isim"), QString()),
                 QStringLiteral("ŞÜKRÜ"));
        QCOMPARE(again.ReadString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QString()),
                 QStringLiteral("gizli=1"));
        QCOMPARE(again.ReadBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), false), true);
        // Section and key lookups ignore case, so upper-case names find the same entry.
        QCOMPARE(again.ReadString(QStringLiteral("KULLANICI"), QStringLiteral("ISIM"), QString()),
                 QStringLiteral("ŞÜKRÜ"));
        QCOMPARE(again.ReadString(QStringLiteral("kullanici"), QStringLiteral("yok"),
                                  QStringLiteral("varsayılan")),
                 QStringLiteral("varsayılan"));
        // A value that is not a number reads as the given default.
        QCOMPARE(again.ReadInteger(QStringLiteral("kullanici"), QStringLiteral("isim"), 42), 42);
        // The keys are listed in the order they were written.
        QCOMPARE(again.ReadSection(QStringLiteral("kullanici")),
                 QStringList({"isim", "sifre", QStringLiteral("hatırla")}));
    }

    void iniIsPrivateAndReplacedAtomically()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/ayar.ini");
        // An older file with CRLF line ends and mode 0644 is in place before the write.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[kullanici]\r\nisim=eski\r\n");
        old.close();
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
        struct stat before = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);

        TIniFile ini(path);
        ini.WriteString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("1234"));

        struct stat after = {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // After the write the mode is 0600 whatever it was before, and the inode has changed. Only
        // ayar.ini remains in the folder, so no temporary file is left behind.
        QCOMPARE(after.st_mode & 0777, mode_t(0600));
        QVERIFY(after.st_ino != before.st_ino); // a new file renamed over the old one
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("ayar.ini")});
        // The old entry is kept and the new key follows it, with CRLF line ends and a blank line
        // closing the section.
        QCOMPARE(readAll(path), QByteArray("[kullanici]\r\nisim=eski\r\nsifre=1234\r\n\r\n"));
    }

    void iniReadsBomAndIgnoresJunk()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/a.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file holds a UTF-8 BOM, a ';' comment, an entry before any section, a padded key and
        // value, a line without '=', and a repeated key. The BOM is skipped, the padding is
        // trimmed and the first "isim" wins.
        f.write("\xEF\xBB\xBF; yorum\nyetim=1\n[kullanici]\n  isim = ali  \nbozuk satir\nisim=ikinci\n");
        f.close();
        TIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("isim"), QString()),
                 QStringLiteral("ali"));
        QVERIFY(!ini.ValueExists(QStringLiteral("kullanici"), QStringLiteral("yetim")));
        QVERIFY(ini.SectionExists(QStringLiteral("kullanici")));
        // DeleteKey reaches the disk, so a freshly opened TIniFile no longer finds the key.
        ini.DeleteKey(QStringLiteral("kullanici"), QStringLiteral("isim"));
        QVERIFY(!TIniFile(path).ValueExists(QStringLiteral("kullanici"), QStringLiteral("isim")));
    }

    // A value with whitespace at either end, or one starting and ending with a quote, is written
    // inside double quotes. Line breaks become spaces, and a lone quote or an empty value is
    // written bare.
    void iniKeepsValuesAsWritten_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("plain") << QStringLiteral("gizli") << QByteArray("sifre=gizli\r\n");
        QTest::newRow("leading space") << QStringLiteral(" gizli") << QByteArray("sifre=\" gizli\"\r\n");
        QTest::newRow("trailing space") << QStringLiteral("gizli ") << QByteArray("sifre=\"gizli \"\r\n");
        QTest::newRow("tabs") << QStringLiteral("\tgizli\t") << QByteArray("sifre=\"\tgizli\t\"\r\n");
        QTest::newRow("line break") << QStringLiteral("giz\nli\n") << QByteArray("sifre=\"giz li \"\r\n");
        QTest::newRow("in quotes") << QStringLiteral("\"gizli\"") << QByteArray("sifre=\"\"gizli\"\"\r\n");
        QTest::newRow("in single quotes") << QStringLiteral("'gizli'") << QByteArray("sifre=\"'gizli'\"\r\n");
        QTest::newRow("one quote") << QStringLiteral("\"") << QByteArray("sifre=\"\r\n");
        QTest::newRow("empty") << QString() << QByteArray("sifre=\r\n");
    }

    // Lines are trimmed on reading: a password with spaces at its ends must still come back whole.
    void iniKeepsValuesAsWritten()
    {
        QFETCH(QString, value);
        QFETCH(QByteArray, line);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/ayar.ini");
        TIniFile(path).WriteString(QStringLiteral("kullanici"), QStringLiteral("sifre"), value);
        QVERIFY(readAll(path).contains(line));
        // Only the line breaks are lost on the way back, turned into spaces. Edge spaces, tabs and
        // quotes return as written.
        QString expected = value;
        expected.replace(u'\n', u' ');
        QCOMPARE(TIniFile(path).ReadString(QStringLiteral("kullanici"), QStringLiteral("sifre"),
                                           QStringLiteral("?")),
                 expected);
    }

    void iniReadsQuotedValues()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/a.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Spaces around '=' are trimmed. A matching pair of double or single quotes is stripped
        // and the spaces inside it are kept. A lone quote or a mismatched pair stays as literal
        // text.
        f.write("[kullanici]\nisim = \" ali \"\nsifre='x'\nbir=\"\nyarim=\"a'\n");
        f.close();
        const TIniFile ini(path);
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("isim"), QString()),
                 QStringLiteral(" ali "));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QString()),
                 QStringLiteral("x"));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("bir"), QString()),
                 QStringLiteral("\""));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("yarim"), QString()),
                 QStringLiteral("\"a'"));
    }

    // A line the file read as an entry stays one when the file is written again: "[=']'" is the key "["
    // with the value "]", and written plainly it would read back as the section "=".
    void iniEntryNeverTurnsIntoASection()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/a.ini");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[kullanici]\n[=']'\nisim=ali\n");
        f.close();
        // The write makes the whole file be written again, which is where the odd entry must keep
        // its form.
        TIniFile(path).WriteString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QStringLiteral("x"));
        const TIniFile ini(path);
        QVERIFY(!ini.SectionExists(QStringLiteral("=")));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("["), QString()),
                 QStringLiteral("]"));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("isim"), QString()),
                 QStringLiteral("ali"));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("sifre"), QString()),
                 QStringLiteral("x"));
    }

    void iniWriteFailureRaises()
    {
        QTemporaryDir dir;
        const QString blocker = dir.path() + QStringLiteral("/dosya");
        QFile f(blocker);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // The folder in the path is an ordinary file, so the ini cannot be created and WriteString
        // must throw.
        TIniFile ini(blocker + QStringLiteral("/ayar.ini")); // its folder is a file
        QVERIFY_THROWS_EXCEPTION(EIniFileException, ini.WriteString(QStringLiteral("a"), QStringLiteral("b"),
                                                                    QStringLiteral("c")));
    }

    void iniMissingFileReadsDefaults()
    {
        // A missing file is not an error: every read returns its default.
        TIniFile ini(QStringLiteral("/nonexistent/ravla/ayar.ini"));
        QCOMPARE(ini.ReadString(QStringLiteral("kullanici"), QStringLiteral("isim"), QStringLiteral("x")),
                 QStringLiteral("x"));
        QCOMPARE(ini.ReadBool(QStringLiteral("kullanici"), QStringLiteral("hatırla"), false), false);
    }

    void asyncRunsStepOnWorkerThenContinuationOnWindowThread()
    {
        QThread *stepThread = nullptr;
        QThread *continuationThread = nullptr;
        std::atomic<bool> stepDone{false};
        bool stepDoneBeforeContinuation = false;
        bool returnedAtOnce = false;
        // The step blocks on this semaphore until after Await has returned, so a non-null
        // continuationThread at that point would mean Await waited.
        QSemaphore release;
        Async([&] {
            release.acquire(); // the step cannot finish before Await returned
            stepThread = QThread::currentThread();
            stepDone = true;
        })->Await([&] {
            continuationThread = QThread::currentThread();
            stepDoneBeforeContinuation = stepDone;
        });
        returnedAtOnce = continuationThread == nullptr;
        release.release();
        // QTRY_VERIFY spins the event loop, which lets the continuation queued for this thread
        // run.
        QTRY_VERIFY(continuationThread != nullptr);
        QVERIFY(returnedAtOnce);
        QVERIFY(stepThread != QThread::currentThread());
        QCOMPARE(continuationThread, QThread::currentThread());
        QVERIFY(stepDoneBeforeContinuation);
    }

    void asyncRunsTwoConcurrently()
    {
        QSemaphore first;
        QSemaphore second;
        // finished is a plain int: both continuations run on this thread, as the first async test
        // checks.
        int finished = 0;
        // Each step waits for the other: only concurrent steps can both finish.
        Async([&] {
            second.release();
            first.acquire();
        })->Await([&] { ++finished; });
        Async([&] {
            first.release();
            second.acquire();
        })->Await([&] { ++finished; });
        QTRY_COMPARE(finished, 2);
    }

    void awaitDropsContinuationOfGoneContext()
    {
        // The context is deleted after Await but before the step ends, so the continuation tied to
        // it must never run.
        auto *context = new QObject;
        QSemaphore release;
        std::atomic<bool> stepDone{false};
        bool ran = false;
        Async([&] {
            release.acquire();
            stepDone = true;
        })->Await(context, [&] { ran = true; });
        delete context;
        release.release();
        QTRY_VERIFY(stepDone);
        // A short wait after the step ends gives a queued continuation time to arrive, so checking
        // ran is meaningful.
        QTest::qWait(50);
        QVERIFY(!ran);
    }

    void synchronizeRunsOnWindowThreadAndWaits()
    {
        QThread *ranOn = nullptr;
        std::atomic<bool> workerSawResult{false};
        int value = 0;
        Async([&] {
            // Synchronize blocks the worker until the function has run on the window thread, so
            // the worker sees the 7 it stored.
            Synchronize([&] {
                ranOn = QThread::currentThread();
                value = 7;
            });
            workerSawResult = value == 7;
        })->Await([] {});
        QTRY_VERIFY(workerSawResult);
        QCOMPARE(ranOn, QThread::currentThread());
    }

    void paintingWhileStepsWaitInSynchronize()
    {
        // Steps waiting for the window thread must not hold threads Qt's painting waits for.
        const int steps = QThread::idealThreadCount() + 2;
        std::atomic<int> finished{0};
        for (int i = 0; i < steps; ++i)
            Async([&] { Synchronize([] {}); })->Await([&] { ++finished; });
        // qSleep blocks without handling events, so no Synchronize call can be served while the
        // steps pile up.
        QTest::qSleep(100); // let them reach Synchronize
        QImage image(1600, 1600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::blue);
        painter.drawEllipse(QRectF(10, 10, 1500, 1500));
        painter.end();
        // Smooth scaling of a large image is heavy painting work, and it must finish while every
        // step is still waiting.
        const QImage scaled = image.scaled(3000, 3000, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(scaled.width(), 3000);
        QTRY_COMPARE(finished.load(), steps);
    }

    void synchronizeOnWindowThreadRunsAtOnce()
    {
        bool ran = false;
        // On the window thread, Synchronize runs the function before it returns.
        Synchronize([&] { ran = true; });
        QVERIFY(ran);
    }

    void synchronizeHandsErrorBackToWorker()
    {
        std::atomic<bool> caught{false};
        Async([&] {
            try {
                // The exception thrown on the window thread reaches the worker's catch with its
                // message intact.
                Synchronize([] { throw EConvertError(QStringLiteral("bozuk")); });
            } catch (const EConvertError &e) {
                caught = e.Message() == QStringLiteral("bozuk");
            }
        })->Await([] {});
        QTRY_VERIFY(caught);
    }

    void anonymousThreadRunsFreely()
    {
        std::atomic<bool> ran{false};
        std::atomic<bool> otherThread{false};
        QThread *window = QThread::currentThread();
        CreateAnonymousThread([&] {
            otherThread = QThread::currentThread() != window;
            ran = true;
            // The exception thrown at the end must not stop the test run, even though nothing
            // awaits this thread.
            throw Exception(QStringLiteral("dropped"));
        });
        QTRY_VERIFY(ran);
        QVERIFY(otherThread);
    }

    void processEndIsReplaceable()
    {
        int calls = 0;
        // setProcessEndHandler returns the handler it replaces; that handler is put back
        // afterwards so the real one is in place again.
        const auto previous = setProcessEndHandler([&] {
            ++calls;
            throw ProcessEnded();
        });
        QVERIFY_THROWS_EXCEPTION(ProcessEnded, ProgramiSonlandir());
        QCOMPARE(calls, 1);
        setProcessEndHandler(previous);
    }

    void processEndExitsWithZero()
    {
        // The real thing, in a child process: it must end at once with code 0 and skip atexit work.
        QProcess child;
        // The child runs this same program with -endchild; main handles that argument.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("-endchild")});
        QVERIFY(child.waitForFinished(20000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // The child's atexit handler prints "atexit ran", so the text being absent shows the
        // process ended without running atexit handlers.
        QVERIFY(!child.readAllStandardOutput().contains("atexit ran"));
    }

    void shellOpenGoesThroughHandler_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QUrl>("expected");
        QTest::newRow("web address") << "http://www.example.com/"
                                     << QUrl(QStringLiteral("http://www.example.com/"));
        QTest::newRow("pdf path") << "/tmp/belgeler/rapor1234.pdf"
                                  << QUrl::fromLocalFile(QStringLiteral("/tmp/belgeler/rapor1234.pdf"));
    }

    void shellOpenGoesThroughHandler()
    {
        QFETCH(QString, target);
        QFETCH(QUrl, expected);
        QList<QUrl> opened;
        // The handler records each URL and reports success, so ShellOpen succeeds without opening
        // anything.
        const auto previous = setShellOpenHandler([&](const QUrl &url) {
            opened << url;
            return true;
        });
        QVERIFY(ShellOpen(target));
        setShellOpenHandler(previous);
        // A web address is passed as it is, while a local path becomes a file URL.
        QCOMPARE(opened, QList<QUrl>{expected});
    }
};

int main(int argc, char **argv)
{
    // In child mode an atexit handler that prints is registered and stdout is flushed, then
    // ProgramiSonlandir is called. Reaching return 3 would make the parent's exit-code check fail.
    if (argc > 1 && qstrcmp(argv[1], "-endchild") == 0) {
        std::atexit([] { std::puts("atexit ran"); });
        std::fflush(stdout);
        ProgramiSonlandir();
        return 3;
    }
    // QGuiApplication gives the tests an event loop and lets them use QImage and QPainter.
    QGuiApplication app(argc, argv);
    SystemTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_system.moc"
