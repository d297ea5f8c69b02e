/*
 * Login dialog that takes a user name and password, looks up the external IP on a worker, and asks
 * the server for this computer's record. From that record it decides whether to log in, start an
 * update, open a request form, or refuse. GirisOrtami bundles the server addresses and the update,
 * request-form and customer-choice actions, so callers can replace them; varsayilan fills them
 * from the build configuration. Control runs Button1Click, then ipAlindi, then girisBitti, and
 * yenidenHazirla re-arms the form after each failure. A shared m_kapandi flag, set on cancel or
 * destruction, lets a running lookup stop. The remembered name, password and remember choice live
 * in an ini file.
 */
#include "app/login/girisformu.h"

#include "app/login/dosyaindiru.h"
#include "app/login/formistekyeniu.h"
#include "app/login/iplookup.h"
#include "core/buildconfig.h"
#include "core/callframe.h"
#include "core/identity.h"
#include "core/utils.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/system/async.h"
#include "platform/system/exception.h"
#include "platform/system/inifile.h"
#include "platform/system/processend.h"
#include "platform/system/sounds.h"
#include "platform/widgets/busyindicator.h"
#include "platform/widgets/fixedwindow.h"
#include "server/baglantiu.h"
#include "server/proxim.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kIniSection = QStringLiteral("kullanici");
const QString kHataliGiris = QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !");

// The ini path under AyarKlasoru. It is read in the constructor and written only after a name and
// password match.
QString ayarDosyasi()
{
    return AyarKlasoru() + QStringLiteral("/ayar.ini");
}

// Both edits show what is typed in upper case, by the user's locale (so "i" becomes "İ" in Turkish).
void buyukHarfYap(QLineEdit *edit)
{
    // For example, typing "i" after "AL" gives "ALi", which becomes "ALİ" in Turkish. setText does
    // not emit textEdited, so the handler does not run again for its own change.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = QLocale().toUpper(text);
        if (upper == text)
            return;
        // The cursor moves by the change in length, which is non-zero where upper case changes
        // length (German "ß" becomes "SS"). It is clamped to the new text.
        const int cursor = edit->cursorPosition() + int(upper.size() - text.size());
        edit->setText(upper);
        edit->setCursorPosition(qBound(0, cursor, int(upper.size())));
    });
}

// Fills the four machine fields from the local system. The server call does this after copying the
// server's record, so these local values win.
void makinaAlanlariniDoldur(TSonucBilgisi &kayit)
{
    kayit.setBilgiSayarAdi(BilgisayarAdiAl());
    kayit.setBilgisayarKullanici(KullaniciAdiAl());
    kayit.setIcip(IcIpAl());
    kayit.setBILGISAYARID(BilgisayarIdAl());
}

} // namespace

// computerId is appended as the last query value, so an id ABC ends the address with "&id=ABC".
QString IstekFormuAdresi(const QString &webBase, const QString &computerId)
{
    return webBase + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + computerId;
}

// The update action shows Tdosyaindir modally for the setup under makerBase and hands it the
// connection. musteriSecimi is left unset, which girisBitti treats as a choice already made.
GirisOrtami GirisOrtami::varsayilan()
{
    GirisOrtami ortam;
    ortam.serverHost = ::serverHost();
    ortam.serverPort = ::serverPort();
    ortam.makerBase = ::makerBase();
    ortam.webBase = ::webBase();
    const QString setupAddress = ortam.makerBase + QStringLiteral("exe/RavlaSetup.exe");
    ortam.guncelle = [setupAddress](QWidget *owner, int version, TSQLConnection &connection) {
        Tdosyaindir indir(owner, version, setupAddress);
        indir.bag = &connection;
        indir.exec();
    };
    ortam.istekFormu = IstekFormuGoster;
    return ortam;
}

// bagim and bilgim are references held for the dialog's life, and the caller's record is only
// written in girisBitti. m_kapandi is shared so that a worker can still read it after the dialog
// is gone.
Tgirisform::Tgirisform(QWidget *owner, TSQLConnection &bagim, TSonucBilgisi &bilgim, GirisOrtami ortam)
    : QDialog(owner, fixedWindowFlags(Qt::Tool))
    , bagim(bagim)
    , Bilgim(bilgim)
    , m_ortam(std::move(ortam))
    , m_kapandi(std::make_shared<bool>(false))
{
    setObjectName(QStringLiteral("girisform"));
    setWindowTitle(QStringLiteral("Giriş"));
    setFixedSize(440, 290);
    QFont base(QStringLiteral("Tahoma"));
    base.setBold(true);
    setFont(base);

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(28, 70, 28, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);

    const QString labelStyle =
        QStringLiteral("color: white; background-color: rgb(0, 64, 128); padding: 3px;");
    Label1 = new QLabel(QStringLiteral(" Kullanıcı Adı:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setStyleSheet(labelStyle);
    adi = new QLineEdit(this);
    adi->setObjectName(QStringLiteral("adi"));
    adi->setAccessibleName(QStringLiteral("Kullanıcı Adı"));
    Label1->setBuddy(adi);
    buyukHarfYap(adi);

    Label2 = new QLabel(QStringLiteral(" Şifre:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(labelStyle);
    sifre = new QLineEdit(this);
    sifre->setObjectName(QStringLiteral("sifre"));
    sifre->setAccessibleName(QStringLiteral("Şifre"));
    sifre->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever the style would draw. Under the program's own style sheet a
    // sheet of the box's own sends no style change, and the box reads its character only on one.
    sifre->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    sifre->ensurePolished();
    QEvent styleChange(QEvent::StyleChange);
    QCoreApplication::sendEvent(sifre, &styleChange);
    Label2->setBuddy(sifre);
    buyukHarfYap(sifre);

    benihatirla = new QCheckBox(QStringLiteral("Beni hatırla"), this);
    benihatirla->setObjectName(QStringLiteral("benihatirla"));
    benihatirla->setChecked(true);
    benihatirla->setStyleSheet(QStringLiteral("color: white;"));

    Button1 = new QPushButton(QStringLiteral("Giriş"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Neither button is auto-default, so Return in an edit is left to eventFilter instead of
    // pressing a button.
    Button1->setAutoDefault(false);
    Button2 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setAutoDefault(false);

    RxGIFAnimator1 = new BusyIndicator(this);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setFixedSize(24, 24);

    RxLabel1 =
        new QLabel(QStringLiteral("Ravla Filtre Dağıtım A.Ş.  Organize Sanayi Bölgesi 12. Cadde No: 7  "
                                  "Konya  ·  Tel: 0 (332) 555 01 23"),
                   this);
    RxLabel1->setObjectName(QStringLiteral("RxLabel1"));
    RxLabel1->setWordWrap(true);
    RxLabel1->setAlignment(Qt::AlignCenter);
    RxLabel1->setStyleSheet(QStringLiteral("color: rgb(220, 230, 245); font-weight: normal;"));

    grid->addWidget(Label1, 0, 0);
    grid->addWidget(adi, 0, 1, 1, 2);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(sifre, 1, 1, 1, 2);
    grid->addWidget(benihatirla, 2, 1);
    grid->addWidget(RxGIFAnimator1, 2, 2, Qt::AlignRight);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    grid->addLayout(buttons, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->addWidget(RxLabel1, 5, 0, 1, 3);
    grid->setColumnStretch(1, 1);

    adi->installEventFilter(this);
    sifre->installEventFilter(this);
    connect(Button1, &QPushButton::clicked, this, &Tgirisform::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &Tgirisform::Button2Click);

    // The computer id is read once and sent with the server call in ipAlindi.
    idsi = BilgisayarIdAl();
    ayarlariOku();
    adi->setFocus();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// A lookup still running on a worker holds its own copy of this flag, so setting it here lets the
// lookup stop after the dialog is gone.
Tgirisform::~Tgirisform()
{
    *m_kapandi = true;
}

void Tgirisform::ayarlariOku()
{
    // Without the file the defaults stay: remember checked and both edits empty.
    if (!QFile::exists(ayarDosyasi()))
        return;
    TIniFile ini(ayarDosyasi());
    // Name and password are restored only when remember is on in the file. setText does not emit
    // textEdited, so these texts are not upper-cased.
    benihatirla->setChecked(ini.ReadBool(kIniSection, QStringLiteral("hatırla"), true));
    if (benihatirla->isChecked()) {
        adi->setText(ini.ReadString(kIniSection, QStringLiteral("isim"), QString()));
        sifre->setText(ini.ReadString(kIniSection, QStringLiteral("sifre"), QString()));
    }
}

// Called only after the typed name and password match the server's record.
void Tgirisform::ayarlariYaz()
{
    // Settings that cannot be saved are named to the user; the login itself goes on.
    try {
        TIniFile ini(ayarDosyasi());
        ini.WriteString(kIniSection, QStringLiteral("isim"), adi->text());
        ini.WriteString(kIniSection, QStringLiteral("sifre"), sifre->text());
        ini.WriteBool(kIniSection, QStringLiteral("hatırla"), benihatirla->isChecked());
    } catch (const EIniFileException &error) {
        MesajGoster(error.Message(), mtError, mbOKOnly, mbOK);
    }
}

// Return and Enter are consumed in both edits, so QDialog never turns them into accept. All other
// keys pass on.
bool Tgirisform::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == adi)
                adiKeyDown();
            else if (watched == sifre)
                sifreKeyDown();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Beeps, shows a modal warning, then selects the edit's text and focuses it so it can be retyped.
void Tgirisform::bosUyari(QLineEdit *edit, const QString &text)
{
    PlaySystemSound(SystemSound::Hand);
    QMessageBox box(QMessageBox::Warning, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Tamam"));
    box.exec();
    edit->selectAll();
    edit->setFocus();
}

// A blank or spaces-only name keeps focus here with a warning; otherwise focus moves to the
// password.
void Tgirisform::adiKeyDown()
{
    if (adi->text().trimmed().isEmpty()) {
        bosUyari(adi, QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        return;
    }
    sifre->selectAll();
    sifre->setFocus();
}

// A filled password submits as the button would, but only while Button1 is enabled, so Return
// during a running login does nothing.
void Tgirisform::sifreKeyDown()
{
    if (sifre->text().trimmed().isEmpty()) {
        bosUyari(sifre, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        return;
    }
    if (Button1->isEnabled())
        Button1Click();
}

// Button1 stays disabled until ipAlindi or a failed login enables it again, so a second click
// cannot start a parallel lookup.
void Tgirisform::Button1Click()
{
    Button1->setText(QStringLiteral("Bağlanıyor..."));
    Button1->setEnabled(false);
    RxGIFAnimator1->start();

    IpLookup lookup;
    lookup.baseAddress = m_ortam.makerBase;
    lookup.tries = m_ortam.ipTries;
    // The lookup captures the shared flag and not this dialog, because it may still run after the
    // dialog is destroyed.
    const std::shared_ptr<bool> kapandi = m_kapandi;
    lookup.cancelled = [kapandi] { return *kapandi; };
    auto ip = std::make_shared<QString>();
    // ip is shared so the worker's result lives until Await calls back on this window.
    Async([lookup, ip] { *ip = lookup.run(); })->Await(this, [this, ip] { ipAlindi(*ip); });
}

// An empty or blank result means no IP was found; the button is enabled again for another try.
void Tgirisform::ipAlindi(const QString &ip)
{
    Button1->setText(QStringLiteral("Giriş!"));
    RxGIFAnimator1->stop();
    if (ip.trimmed().isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), mtError, mbOKOnly,
                    mbOK);
        Button1->setEnabled(true);
        return;
    }
    // The port is set only when it is configured above 0; otherwise the connection keeps its own.
    Bilgim.setDisip(ip);
    bagim.setHostName(m_ortam.serverHost);
    if (m_ortam.serverPort > 0)
        bagim.setPort(m_ortam.serverPort);

    const QString id = idsi;
    // The address looked up at the click is the one kept: a second lookup a moment later cannot tell
    // anything new and would cost a connection and a round trip to the maker's server.
    const QString disIp = ip.trimmed();
    // The call runs on a worker while this window keeps painting; after a second the waiting notice
    // lets the user give up. The record starts as a copy of the one given; the machine's own fields
    // are read there too (the disk serial is not free).
    RxGIFAnimator1->start();
    // kayit is a copy of Bilgim, so Bilgim changes only in girisBitti. host and port are captured
    // now, so the session login reuses the values just set.
    const CallResult<TSonucBilgisi> cagri = CallServer(
        bagim,
        [id, kayit = Bilgim, host = bagim.HostName(), port = bagim.Port()](TServerMethods1Client &p) mutable {
            const std::optional<TSonucBilgisi> gelen = p.BuyukGetir(id);
            if (gelen)
                kayit.Kopyala(*gelen);
            // The server binds its session to this login; a session that replaces an expired one gets
            // it again.
            if (gelen && gelen->Varmi())
                dsserver::setSessionLogin(host, port, [id](TSQLConnection &c) {
                    TServerMethods1Client again(c);
                    again.BuyukGetir(id);
                });
            makinaAlanlariniDoldur(kayit);
            return kayit;
        },
        {}, Opening::Quietly);
    if (cagri.outcome == CallOutcome::GivenUp) {
        // Nothing was decided: the window stays as it was, with what was typed, for another try.
        RxGIFAnimator1->stop();
        yenidenHazirla();
        return;
    }
    // The message of a raised call; empty when the connection could not be opened.
    girisBitti(cagri.ok(), cagri.error.message, cagri.value, disIp);
}

// Checks run in this order: error text, failure, version, record presence, name and password,
// active state, customer type. For example, a record with version 3, Varmi true, matching name and
// password, AKTIF 1 and MusteriTipi 3 is accepted without a customer choice.
void Tgirisform::girisBitti(bool basarili, const QString &hata, const TSonucBilgisi &kayit,
                            const QString &disIp)
{
    RxGIFAnimator1->stop();
    // A raised error is shown first, and the general failure message follows when basarili is
    // false.
    if (!hata.isEmpty())
        MesajGoster(hata, mtError, mbOKOnly, mbOK);
    if (!basarili) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamadı !"), mtError, mbOKOnly, mbOK);
        yenidenHazirla();
        return;
    }
    // Bilgim is overwritten only after a successful call, and the looked-up IP is set again after
    // Kopyala.
    Bilgim.Kopyala(kayit);
    Bilgim.setDisip(disIp);

    // Any version other than 3 runs the update action, if one is set, and then ends the program
    // either way.
    if (Bilgim.Version() != 3) {
        if (m_ortam.guncelle)
            m_ortam.guncelle(this, Bilgim.Version(), bagim);
        ProgramiSonlandir();
        return;
    }
    // With no record for this computer, the request form opens with its id and then the program
    // ends.
    if (!Bilgim.Varmi()) {
        if (m_ortam.istekFormu)
            m_ortam.istekFormu(this, QStringLiteral("Ravla Filter B2B İstek Formu"),
                               IstekFormuAdresi(m_ortam.webBase, BilgisayarIdAl()));
        ProgramiSonlandir();
        return;
    }
    // Compared exactly, without trimming. Typed text is upper-cased by the edits, but text
    // restored from the ini is compared as stored.
    if (adi->text() == Bilgim.ADI() && sifre->text() == Bilgim.SIFRE()) {
        ayarlariYaz();
        // Settings are saved on a name and password match, even if the account then turns out not
        // to be active.
        if (Bilgim.AKTIF() == 1) {
            // Customer types 1 and 2 go through the choice action; with none set the login
            // proceeds. Refusing the choice ends the program.
            if (Bilgim.MusteriTipi() == 1 || Bilgim.MusteriTipi() == 2) {
                const bool secildi =
                    m_ortam.musteriSecimi ? m_ortam.musteriSecimi(this, bagim, Bilgim) : true;
                if (!secildi) {
                    ProgramiSonlandir();
                    return;
                }
            }
            accept();
            return;
        }
    }
    // Reached after a mismatch or for an inactive account; both get the same message.
    MesajGoster(kHataliGiris, mtWarning, mbOKOnly, mbOK);
    yenidenHazirla();
}

// Used after each failure: Button1 works again and the name is selected for retyping.
void Tgirisform::yenidenHazirla()
{
    Button1->setEnabled(true);
    adi->selectAll();
    adi->setFocus();
}

// The flag is set first so a running IP lookup stops, then the program ends.
void Tgirisform::Button2Click()
{
    *m_kapandi = true;
    ProgramiSonlandir();
}

void Tgirisform::reject()
{
    // Esc and the close box leave the program, as "Vazgeç" does.
    Button2Click();
}

// The close is ignored here, because ending the program is left to Button2Click.
void Tgirisform::closeEvent(QCloseEvent *event)
{
    event->ignore();
    Button2Click();
}

// Paints the gradient and title behind the grid. The grid's top margin of 70 leaves room for the
// title, drawn from y 12 to 56.
void Tgirisform::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(15, 52, 96));
    g.setColorAt(0.55, QColor(33, 82, 140));
    g.setColorAt(1.0, QColor(88, 101, 116));
    p.fillRect(rect(), g);
    QFont title(QStringLiteral("Tahoma"), 20, QFont::Bold);
    p.setFont(title);
    p.setPen(QColor(235, 242, 250));
    p.drawText(QRect(0, 12, width(), 44), Qt::AlignCenter, QStringLiteral("Ravla Filter B2B"));
}
