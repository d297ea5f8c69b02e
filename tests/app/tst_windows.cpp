// The small windows as the user sees them under the program's own style: message dialogs in the
// message font on as few lines as their text needs, the password as "*", fixed windows without
// minimise and maximise buttons, and Qt's own texts in Turkish.
#include "app/login/girisformu.h"
#include "basket/onaysipu.h"
#include "catalogue/stokayarintiu.h"
#include "core/application.h"
#include "core/mesajdialog.h"
#include "core/utils.h"
#include "core/windowstyle.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/desktop/screen.h"
#include "platform/grid/gridexport.h"
#include "platform/grid/gridview.h"
#include "platform/system/sounds.h"
#include "sales/tarihsecu.h"
#include "server/baglantiu.h"
#include "tests/support/dialoghelper.h"
#include "tests/support/tempfolders.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTranslator>
#include <QtTest>

class WindowsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        // Sounds are swallowed so message dialogs stay silent during the run.
        setSystemSoundPlayer([](SystemSound) {});
        // As the main window's creation sets it.
        QFont font = messageFont();
        font.setPointSize(15);
        setMessageFont(font);
    }

    void messageInMessageFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("short") << QStringLiteral("Satır silindi !") << 1;
        QTest::newRow("question") << QStringLiteral("Programdan Çıkmak İstiyor musunuz ?") << 1;
        QTest::newRow("two lines") << QStringLiteral("Hata Oluştu !\r\nHata: 404 Not Found") << 2;
        QTest::newRow("long")
            << QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...! ").repeated(6) << 0;
    }

    // The text is drawn 15 pt high, over the whole screen's half at most; a text that fits on one
    // line is not broken into narrow lines.
    void messageInMessageFont()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QWidget owner; // the main window has its own, smaller font
        QFont small = owner.font();
        small.setPixelSize(13);
        owner.setFont(small);
        owner.show();
        // owner has a 13 px font and is made active, so a dialog that took its font from the
        // active window would fail the 15 pt check.
        QApplication::setActiveWindow(&owner);
        int drawnLines = -1;
        int pointSize = -1;
        int width = 0;
        DialogHelper dialogs;
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *label = dialog->findChild<QLabel *>(QStringLiteral("Message"));
            if (!label)
                return QStringLiteral("no message label");
            pointSize = QFontInfo(label->font()).pointSize();
            // Every push button must share the label's point size, or the callback reports which
            // one differs.
            for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
                if (QFontInfo(button->font()).pointSize() != pointSize)
                    return QStringLiteral("button %1 in another size").arg(button->text());
            }
            // Lines are the label's content height over one line's spacing, rounded: 46 px over 23
            // px spacing gives 2.
            const int lineHeight = QFontMetrics(label->font()).lineSpacing();
            drawnLines = qRound(double(label->contentsRect().height()) / lineHeight);
            width = dialog->width();
            // The dialog is closed through its own OK button so that MesajGoster returns.
            qobject_cast<TMesajDialog *>(dialog)->button(mbOK)->click();
            return QString();
        });
        MesajGoster(text, mtInformation, mbOKOnly, mbOK);
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        QCOMPARE(pointSize, 15);
        if (lines > 0)
            QCOMPARE(drawnLines, lines);
        else
            QVERIFY2(drawnLines > 1, qPrintable(QString::number(drawnLines)));
        // The width may reach half the available screen width, but at least 300, plus 200: on a
        // 1920 px wide screen that bound is 1160.
        QVERIFY(width <= qMax(300, QGuiApplication::primaryScreen()->availableGeometry().width() / 2) + 200);
    }

    void passwordShowsStars()
    {
        TSQLConnection bagc;
        TSonucBilgisi bilgi;
        TempFolders home;
        Tgirisform giris(nullptr, bagc, bilgi, GirisOrtami::varsayilan());
        giris.show();
        auto *sifre = giris.findChild<QLineEdit *>(QStringLiteral("sifre"));
        sifre->clear();
        // Lower-case keys are stored upper-cased, and the field shows one * per character.
        QTest::keyClicks(sifre, QStringLiteral("ab12"));
        QCOMPARE(sifre->text(), QStringLiteral("AB12"));
        QCOMPARE(sifre->displayText(), QStringLiteral("****"));
    }

    void fixedWindowsHaveOnlyTheCloseBox_data()
    {
        QTest::addColumn<QString>("window");
        // Each row name is also the window title the built window must carry.
        for (const char *name : {"Giriş", "Uyarı", "Sipariş Onay", "Tarih Seç", "Sepete Ekle"})
            QTest::newRow(name) << QString::fromUtf8(name);
    }

    void fixedWindowsHaveOnlyTheCloseBox()
    {
        QFETCH(QString, window);
        TSQLConnection bagc;
        TSonucBilgisi bilgi;
        TempFolders home;
        std::unique_ptr<QWidget> w;
        // The window is chosen by the row's title; the last branch builds Tstokayarinti, which
        // covers Sepete Ekle.
        if (window == QStringLiteral("Giriş"))
            w = std::make_unique<Tgirisform>(nullptr, bagc, bilgi, GirisOrtami::varsayilan());
        else if (window == QStringLiteral("Uyarı"))
            w = std::make_unique<TMesajDialog>(QStringLiteral("Satır silindi !"), mtWarning, mbOKOnly, mbOK);
        else if (window == QStringLiteral("Sipariş Onay"))
            w = std::make_unique<TONAYSIP>();
        else if (window == QStringLiteral("Tarih Seç"))
            w = std::make_unique<Ttarihsec>(nullptr);
        else
            w = std::make_unique<Tstokayarinti>();
        w->show();
        // The flags are read only after the window is exposed, so any flags it sets when shown are
        // included.
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), window);
        const Qt::WindowFlags flags = w->windowFlags();
        QVERIFY(flags.testFlag(Qt::CustomizeWindowHint)); // the frame has only what is asked for
        QVERIFY(flags.testFlag(Qt::WindowTitleHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // With CustomizeWindowHint set, only the title and close box remain, and neither minimise
        // nor maximise may appear.
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    }

    // Last: the translation stays installed for the rest of the program.
    void qtTextsInTurkishAndSaveDialogInDocuments()
    {
        TempFolders home;
        QVERIFY(QDir(home.documents()).removeRecursively()); // a fresh account has no documents folder
        // The translations must load; afterwards the file dialog's title and Cancel caption are
        // expected in Turkish.
        QVERIFY(QtCevirileriniYukle(*QCoreApplication::instance()));
        GridView grid;
        DialogHelper dialogs;
        QString directory;
        // The save dialog's starting folder is read, then the dialog is rejected at once, which
        // makes ExcelKaydet return an empty string.
        dialogs.interactOnNext([&](QWidget *dialog) -> QString {
            auto *files = qobject_cast<QFileDialog *>(dialog);
            if (!files)
                return QStringLiteral("not a file dialog");
            directory = files->directory().absolutePath();
            files->reject();
            return QString();
        });
        QCOMPARE(ExcelKaydet(&grid), QString());
        QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems()));
        const DialogHelper::Record r = dialogs.records().first();
        QCOMPARE(r.title, QStringLiteral("Farklı Kaydet"));
        QVERIFY2(r.buttons.contains(QStringLiteral("İptal")), qPrintable(r.buttons.join(u',')));
        // The dialog must open in the documents folder even though it was removed just before.
        QCOMPARE(directory, QDir(home.documents()).absolutePath());
    }
};

// main is written out so the tests run under TApplication with ApplyWindowStyle applied before any
// window is built.
int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    ApplyWindowStyle(app);
    WindowsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windows.moc"
