/*
 * Builds the order confirmation dialog. It is modal and fixed-size, with a monospaced summary area
 * that takes the spare height, a red wrapping line, the question, and two buttons. Evet ends the
 * dialog with 1 and Hayır ends it with 2. Closing it any other way goes through QDialog's reject,
 * which gives 0, so callers can tell "no" from a dismissed window. SiparisOzeti builds a
 * three-line text of user, account and note with padded captions, so the colons line up when a
 * monospaced font shows it.
 */
#include "basket/onaysipu.h"

#include "platform/widgets/fixedwindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The first installed family in the list is used. The TypeWriter hint lets Qt fall back to any
// monospaced font when none of them is present.
QFont sabitAralikli()
{
    QFont font;
    font.setFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
                      QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setPixelSize(16);
    font.setBold(true);
    return font;
}

} // namespace

TONAYSIP::TONAYSIP(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ONAYSIP"));
    setWindowTitle(QStringLiteral("Sipariş Onay"));
    setWindowFlags(fixedWindowFlags(Qt::Tool));
    setModal(true);
    resize(640, 360);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(sabitAralikli());
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text is shown literally, so a note that contains markup is never read as rich text.
    Label2->setTextFormat(Qt::PlainText);
    // Together with the stretch factor of 1 given below, this lets the summary take every spare
    // pixel of height.
    Label2->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    Label3 = new QLabel(this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setFont(sabitAralikli());
    Label3->setTextFormat(Qt::PlainText);
    Label3->setWordWrap(true);
    QPalette red = Label3->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label3->setPalette(red);

    Label1 = new QLabel(QStringLiteral("Yukarıda bilgileri verilen siparişi onaylıyor musunuz ?"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont soru = Label1->font();
    soru.setPixelSize(20);
    soru.setBold(true);
    Label1->setFont(soru);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);

    Button1 = new QPushButton(QStringLiteral("Evet"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setMinimumSize(120, 40);
    Button2 = new QPushButton(QStringLiteral("Hayır"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setMinimumSize(120, 40);
    // The buttons call done with distinct codes rather than accept/reject, so exec returns 1 or 2
    // for them.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(Button2);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label2, 1);
    layout->addWidget(Label3);
    layout->addWidget(Label1);
    layout->addLayout(buttons);
}

QString SiparisOzeti(const QString &kullanici, const QString &cari, const QString &aciklama)
{
    // Each caption is eleven characters long, so the values start in the same column. Lines are
    // joined with CR LF.
    return QStringLiteral("Kullanıcı: ") + kullanici + QStringLiteral("\r\n") +
           QStringLiteral("Cari     : ") + cari + QStringLiteral("\r\n") + QStringLiteral("Açıklama : ") +
           aciklama;
}
