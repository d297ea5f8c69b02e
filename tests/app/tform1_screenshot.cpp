// Renders the main window off screen: tform1_screenshot <file.png>
#include "app/unit1.h"
#include "core/application.h"
#include "core/windowstyle.h"

#include <QPixmap>
#include <QTest>

int main(int argc, char **argv)
{
    TApplication app(argc, argv);
    // Sets the Turkish locale as the default before any widget exists, so the window is built with
    // it.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    ApplyWindowStyle(app);
    TForm1 form;
    TSonucBilgisi &s = form.session();
    s.setADI(QStringLiteral("AHMET YILMAZ"));
    s.setCariAdi(QStringLiteral("YILMAZ OTO YEDEK PARÇA LTD. ŞTİ."));
    s.setSaticiAdi(QStringLiteral("Mehmet Demir"));
    s.setSaticiTelefon(QStringLiteral("0532 000 00 00"));
    s.setSaticiMail(QStringLiteral("mehmet.demir@example.com"));
    // Copies the session values set just above into the header labels.
    form.AnaBilgiAl();
    form.resize(1280, 800);
    form.show();
    // Waiting lets pending layout and paint events run, so the grab catches a fully drawn window.
    QTest::qWait(200);
    const QString file = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("TForm1.png");
    // Exits with 0 when the PNG was written and 1 when saving failed.
    return form.grab().save(file) ? 0 : 1;
}
