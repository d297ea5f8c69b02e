/*
 * A dialog that takes a subject and body lines and mails them through the server on behalf of the
 * session's computer id. Button2Click checks the input, then calls MailGonder on a worker over the
 * dialog's own clone of the connection. The disabled "Gönder" button is the sending flag, and
 * while it is set the dialog cannot be closed by "Kapat", Escape or the close box. When the send
 * finishes, a message reports the result, the button comes back, and sent reports whether it
 * failed.
 */
#include "messages/mailformu.h"

#include "core/callframe.h"
#include "messages/virgullumetin.h"
#include "platform/system/async.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>

// Two calls in one server session. The first fetches the account record for the id, and the second
// sends the mail with that record's fields and the body lines joined by VirgulluMetin. The result
// is false when the record is missing or the call fails.
bool MailGonder(TSQLConnection &con, const MailIcerigi &icerik)
{
    const CallResult<bool> gonderildi = CallServerHere(con, [&icerik](TServerMethods1Client &p) {
        const std::optional<TMobilCariBilgisi> cari = p.MobilCariBilgisiGetir(0, icerik.idsi);
        // Without the account's record there is nothing to send it with.
        if (!cari)
            return false;
        p.MailGonserCariNormal(icerik.idsi, icerik.baslik, cari->CARIADI(), cari->ADRES1(), cari->ADRES2(),
                               cari->ILCE(), cari->SEHIR(), cari->TEL1(), cari->FAX1(), cari->VERGIDAIRESI(),
                               cari->VERGINO(), cari->YETKILI(), cari->KULLANICIADI(), cari->SIFRE(), cari->MAIL(),
                               QString(), VirgulluMetin(icerik.satirlar));
        return true;
    });
    return gonderildi.ok() && gonderildi.value;
}

// The connection is cloned here, so sends do not use the caller's connection.
Tmailform::Tmailform(QWidget *AOwner, TSQLConnection &_c, TSonucBilgisi &_b)
    : QDialog(AOwner), con(_c.CloneConnection()), m_bilgi(_b)
{
    setObjectName(QStringLiteral("mailform"));
    setWindowTitle(QStringLiteral("Mail Gönder"));
    resize(560, 420);
    auto *grid = new QGridLayout(this);
    auto *konuLabel = new QLabel(QStringLiteral("Konu:"), this);
    konuLabel->setObjectName(QStringLiteral("Label1"));
    baslik = new QLineEdit(this);
    baslik->setObjectName(QStringLiteral("baslik"));
    konuLabel->setBuddy(baslik);
    baslik->setAccessibleName(QStringLiteral("Konu"));
    auto *mailLabel = new QLabel(QStringLiteral("Mail:"), this);
    mailLabel->setObjectName(QStringLiteral("Label2"));
    konu = new QPlainTextEdit(this);
    konu->setObjectName(QStringLiteral("konu"));
    mailLabel->setBuddy(konu);
    konu->setAccessibleName(QStringLiteral("Mail"));
    konu->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    konu->setLineWrapMode(QPlainTextEdit::NoWrap);
    grid->addWidget(konuLabel, 0, 0, Qt::AlignRight);
    grid->addWidget(baslik, 0, 1);
    grid->addWidget(mailLabel, 1, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(konu, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Button2 = new QPushButton(QStringLiteral("Gönder"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // With auto-default off, Enter in the subject line does not send.
    Button2->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("Kapat"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    buttons->addWidget(Button2);
    buttons->addWidget(Button1);
    grid->addLayout(buttons, 2, 1);
    connect(Button2, &QPushButton::clicked, this, &Tmailform::Button2Click);
    connect(Button1, &QPushButton::clicked, this, &Tmailform::Button1Click);
    baslik->setFocus();
}

Tmailform::~Tmailform() = default;

bool Tmailform::isSending() const
{
    return !Button2->isEnabled();
}

void Tmailform::Button2Click()
{
    // A blank subject or body stops the send. The field is selected and focused before the warning
    // appears.
    if (baslik->text().trimmed().isEmpty()) {
        baslik->selectAll();
        baslik->setFocus();
        MesajGoster(QStringLiteral("Lütfen Başlık Giriniz !"), mtWarning, mbOKOnly, mbOK);
        return;
    }
    if (konu->toPlainText().trimmed().isEmpty()) {
        konu->selectAll();
        konu->setFocus();
        MesajGoster(QStringLiteral("Lütfen Konu Giriniz !"), mtWarning, mbOKOnly, mbOK);
        return;
    }
    MailIcerigi icerik;
    icerik.idsi = m_bilgi.BILGISAYARID();
    icerik.baslik = baslik->text();
    // One entry per paragraph of the body, with empty lines kept as empty strings.
    for (QTextBlock block = konu->document()->begin(); block.isValid(); block = block.next())
        icerik.satirlar.append(block.text());
    // From here until the continuation runs, isSending is true and every way of closing is
    // ignored.
    Button2->setEnabled(false);
    // Starts as failed, so only a send that the worker reports as successful counts as success.
    auto basarisiz = std::make_shared<bool>(true);
    // The copy captured by the worker keeps the connection alive for the whole send.
    const std::shared_ptr<TSQLConnection> baglanti = con;
    Async([baglanti, icerik, basarisiz] {
        *basarisiz = !MailGonder(*baglanti, icerik);
    })->Await(this, [this, basarisiz] {
        if (*basarisiz)
            MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), mtError, mbOKOnly,
                        mbOK);
        else
            MesajGoster(QStringLiteral("Mail Gönderildi !"), mtInformation, mbOKOnly, mbOK);
        // The button is re-enabled only after the message is closed, so the dialog stays locked
        // until then.
        Button2->setEnabled(true);
        emit sent(*basarisiz);
    });
}

void Tmailform::Button1Click()
{
    if (isSending())
        return;
    accept();
}

void Tmailform::reject()
{
    // Escape and the close box follow "Kapat": ignored while a send runs.
    if (!isSending())
        QDialog::reject();
}

void Tmailform::closeEvent(QCloseEvent *event)
{
    if (isSending())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
