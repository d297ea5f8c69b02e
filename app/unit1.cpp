/*
 * Builds the main window entirely in code. From top to bottom it holds an upper banner, a header
 * (logo, user, customer and salesperson labels, header banner, "Menü" button), a search bar, a tab
 * control with eight sheets, a bottom panel with a picture marquee and a text marquee, and a
 * status legend. The sheets, busy indicators and menu actions are created from tables and stored
 * in member structs through pointers to members. The program shell gives the sheets their content
 * and connects the actions. The constructor builds the widgets first and only then reads the
 * session, because FormCreate touches widgets that buildWindow creates. Resizing switches a
 * compact layout on below 900 pixels of height, moves the legend and refits the bottom banner;
 * closing asks for confirmation and ends the process.
 */
#include "app/unit1.h"

#include "app/pagecontrol.h"
#include "core/buildconfig.h"
#include "core/icons.h"
#include "core/utils.h"
#include "platform/desktop/screen.h"
#include "platform/desktop/shellopen.h"
#include "platform/grid/gridlayoutstore.h"
#include "platform/system/processend.h"
#include "platform/widgets/busyindicator.h"
#include "platform/widgets/realtimemarquee.h"
#include "platform/widgets/rxgifanimator.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kExitQuestion = QStringLiteral("Programdan Çıkmak İstiyor musunuz ?");

// One row per tab. sheet points at the TabSheets member that buildTabs fills, and the object name
// is what tabSheet looks up.
struct TabDef
{
    const char *name;
    const char *caption;
    Icons::Tab icon;
    QWidget *TForm1::TabSheets::*sheet;
};

// The order of this table is the order of the tabs; the first one, the stock list, is the tab
// shown at start.
const TabDef kTabs[] = {
    {"sstoklistesi", "Stok Listesi", Icons::Tab::StokListesi, &TForm1::TabSheets::sstoklistesi},
    {"ssepet", "Sepet", Icons::Tab::Sepet, &TForm1::TabSheets::ssepet},
    {"sonceki", "Önceki Siparişler", Icons::Tab::OncekiSiparisler, &TForm1::TabSheets::sonceki},
    {"sccariekstre", "Cari Ekstre", Icons::Tab::CariEkstre, &TForm1::TabSheets::sccariekstre},
    {"syeniler", "Yeni Stoklar", Icons::Tab::YeniStoklar, &TForm1::TabSheets::syeniler},
    {"skampanyali", "Kampanyalı Stoklar", Icons::Tab::Kampanyali, &TForm1::TabSheets::skampanyali},
    {"sTabSheetduyuru", "Duyurular", Icons::Tab::Duyurular, &TForm1::TabSheets::sTabSheetduyuru},
    {"sTabbakiyeler", "Bakiyeler", Icons::Tab::Bakiyeler, &TForm1::TabSheets::sTabbakiyeler},
};

// Each name becomes a busy indicator's object name, and the member pointer says where it is
// stored. The order is left to right in the search bar.
const struct
{
    const char *name;
    BusyIndicator *TForm1::BusyAnimations::*busy;
} kBusyAnimations[] = {
    {"gifstokara", &TForm1::BusyAnimations::gifstokara},
    {"gifyeniler", &TForm1::BusyAnimations::gifyeniler},
    {"gifkampanyali", &TForm1::BusyAnimations::gifkampanyali},
    {"gifduyuru", &TForm1::BusyAnimations::gifduyuru},
    {"gifekstre", &TForm1::BusyAnimations::gifekstre},
    {"gifoncekiler", &TForm1::BusyAnimations::gifoncekiler},
};

// The families are tried in the order given. The size is set in pixels, not points.
QFont baseFont(int pixelSize, bool bold)
{
    QFont font;
    font.setFamilies(
        {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

QFrame *panel(const char *name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::NoFrame);
    // Without auto fill the frame would not paint its palette's window colour behind its children.
    frame->setAutoFillBackground(true);
    return frame;
}

QAction *addItem(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    // The object name is what menuItem and findChild search for.
    action->setObjectName(QLatin1String(name));
    return action;
}

void addSeparator(QMenu *menu, const char *name)
{
    // Separators are named too, so each action in a menu has an object name.
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

QMenu *newMenu(const char *name, QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QLatin1String(name));
    return menu;
}

} // namespace

// The session must not be null: FormCreate reads the session record through it. buildWindow has to
// come first because FormCreate uses the W1 action, the customer button and the tab control that
// it creates.
TForm1::TForm1(std::unique_ptr<MainSession> session, QWidget *parent)
    : QMainWindow(parent), m_session(std::move(session))
{
    setObjectName(QStringLiteral("Form1"));
    buildWindow();
    FormCreate();
}

// Uses the built-in server address. The session made here has been through no login, so its record
// holds only this computer's fields.
TForm1::TForm1(QWidget *parent) : TForm1(serverHost(), serverPort(), parent) {}

TForm1::TForm1(const QString &host, int port, QWidget *parent)
    : TForm1(MainSession::create(host, port), parent)
{}

TForm1::~TForm1() = default;

void TForm1::buildWindow()
{
    setFont(baseFont(13, true));
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Form1Client"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Height 0 until an upper banner arrives.
    RxGIFAnimator2 = new TRxGIFAnimator(central);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->setAlignment(Qt::AlignCenter);
    RxGIFAnimator2->setFixedHeight(0);
    layout->addWidget(RxGIFAnimator2);

    layout->addWidget(buildHeader());
    layout->addWidget(buildSearchBar());
    // buildTabs returns nothing; it sets sPageControl1, which is added with stretch 1 so the tabs
    // take every spare pixel of height.
    buildTabs();
    layout->addWidget(sPageControl1, 1);
    layout->addWidget(buildBottomPanel());
    layout->addWidget(buildLegend());
    setCentralWidget(central);
    // The menus come after the header because Genelmenu is attached to Button3, which buildHeader
    // creates.
    buildMenus();
    araedit->setFocus();
}

QFrame *TForm1::buildHeader()
{
    Panel1 = panel("Panel1", this);
    // 125 is the full-size height; setCompact switches it to 84.
    Panel1->setFixedHeight(125);
    auto *row = new QHBoxLayout(Panel1);
    // No vertical margin: the header banner takes the panel's whole height.
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(16);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(Icons::logo(QSize(250, 105)));
    row->addWidget(Image1);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(8);
    const QFont captionFont = baseFont(15, true);
    const QFont valueFont = baseFont(15, false);
    // Each row writes its value label through a pointer to the member, so one loop fills
    // kullanicilbl, cariadilbl and saticilbl.
    const struct
    {
        const char *caption;
        const char *captionName;
        QLabel **value;
        const char *valueName;
    } rows[] = {
        {"Kullanıcı: ", "Label1", &kullanicilbl, "kullanicilbl"},
        {"Firma: ", "Label2", &cariadilbl, "cariadilbl"},
        {"Temsilci: ", "Label3", &saticilbl, "saticilbl"},
    };
    int r = 0;
    for (const auto &def : rows) {
        auto *caption = new QLabel(QString::fromUtf8(def.caption), Panel1);
        caption->setObjectName(QLatin1String(def.captionName));
        caption->setFont(captionFont);
        *def.value = new QLabel(Panel1);
        (*def.value)->setObjectName(QLatin1String(def.valueName));
        (*def.value)->setFont(valueFont);
        (*def.value)->setTextFormat(Qt::PlainText);
        // Long names are cut, they never widen the window.
        (*def.value)->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        (*def.value)->setMinimumWidth(50);
        // The salesperson's line is long (name, phone, e-mail): it wraps rather than lose its end.
        if (def.value == &saticilbl)
            (*def.value)->setWordWrap(true);
        // Captions and values are collected here so setCompact can change their pixel size
        // together.
        m_headerTexts << caption << *def.value;
        grid->addWidget(caption, r, 0, Qt::AlignRight | Qt::AlignVCenter);
        // The salesperson's value gets no alignment, so it fills its cell and word wrap can use
        // the whole width; the other values sit left and vertically centred.
        if (def.value == &saticilbl)
            grid->addWidget(*def.value, r, 1);
        else
            grid->addWidget(*def.value, r, 1, Qt::AlignLeft | Qt::AlignVCenter);
        ++r;
    }
    // Only the value column stretches, so the captions keep their natural width.
    grid->setColumnStretch(1, 1);
    row->addLayout(grid, 1);

    RxGIFAnimator1 = new TRxGIFAnimator(Panel1);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    // The fixed size keeps the banner at 409 × 125 whatever the image is; setCompact swaps this
    // for 275 × 84.
    RxGIFAnimator1->setFixedSize(409, 125);
    RxGIFAnimator1->setAlignment(Qt::AlignCenter);
    RxGIFAnimator1->setScaledContents(true);
    row->addWidget(RxGIFAnimator1);

    Button3 = new QToolButton(Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setText(QStringLiteral("Menü"));
    Button3->setIcon(Icons::menu());
    Button3->setIconSize(QSize(24, 24));
    Button3->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // MenuButtonPopup gives a split button. The connection in buildMenus also opens the menu when
    // the main part is clicked.
    Button3->setPopupMode(QToolButton::MenuButtonPopup);
    Button3->setMinimumSize(110, 40);
    row->addWidget(Button3, 0, Qt::AlignVCenter);
    return Panel1;
}

QFrame *TForm1::buildSearchBar()
{
    Panel2 = panel("Panel2", this);
    Panel2->setFixedHeight(52);
    auto *row = new QHBoxLayout(Panel2);
    row->setContentsMargins(8, 6, 8, 6);
    row->setSpacing(6);

    auto *icon = new QLabel(Panel2);
    icon->setObjectName(QStringLiteral("Image2"));
    icon->setPixmap(Icons::searchBar().pixmap(36, 36));
    row->addWidget(icon);

    araedit = new QLineEdit(Panel2);
    araedit->setObjectName(QStringLiteral("araedit"));
    araedit->setFixedWidth(340);
    araedit->setFont(baseFont(20, false));
    araedit->setAccessibleName(QStringLiteral("Ara"));
    // Whatever is typed shows in capitals, by the user's locale (i → İ under Turkish).
    connect(araedit, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString upper = QLocale().toUpper(text);
        if (upper != text) {
            // The cursor moves by the change in length. If the upper-case text is one character
            // longer, a cursor at 3 goes to 4; when the lengths are equal it stays put.
            const int cursor = araedit->cursorPosition() + int(upper.size() - text.size());
            araedit->setText(upper);
            araedit->setCursorPosition(cursor);
        }
    });
    connect(araedit, &QLineEdit::returnPressed, this, &TForm1::startSearch);
    row->addWidget(araedit);

    auto iconButton = [this](const char *name, const QString &hint, const QIcon &icon) {
        auto *button = new QToolButton(Panel2);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        // Icon only: screen readers say the hint.
        button->setAccessibleName(hint);
        button->setIcon(icon);
        button->setIconSize(QSize(28, 28));
        button->setAutoRaise(true);
        // Clicking these buttons leaves the keyboard focus in the search box.
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    SpeedButton2 = iconButton("SpeedButton2", QStringLiteral("Ara"), Icons::search());
    SpeedButton1 = iconButton("SpeedButton1", QStringLiteral("Temizle"), Icons::clear());
    connect(SpeedButton2, &QToolButton::clicked, this, &TForm1::SpeedButton2Click);
    connect(SpeedButton1, &QToolButton::clicked, this, &TForm1::SpeedButton1Click);
    row->addWidget(SpeedButton2);
    row->addWidget(SpeedButton1);

    musteritus = new QToolButton(Panel2);
    musteritus->setObjectName(QStringLiteral("musteritus"));
    musteritus->setText(QStringLiteral("Başka Cari Seç"));
    musteritus->setMinimumHeight(36);
    // Hidden until KullaniciTipiUygula shows it for customer types 1 and 2.
    musteritus->setVisible(false);
    // Signal to signal: a click is re-emitted as customerChangeRequested for whoever is connected
    // to it.
    connect(musteritus, &QToolButton::clicked, this, &TForm1::customerChangeRequested);
    row->addWidget(musteritus);

    for (const auto &def : kBusyAnimations) {
        auto *busy = new BusyIndicator(Panel2);
        // Stored into m_busy through the table's member pointer; each indicator is hidden until a
        // tab shows it.
        m_busy.*def.busy = busy;
        busy->setObjectName(QLatin1String(def.name));
        busy->setFixedSize(28, 27);
        busy->setVisible(false);
        row->addWidget(busy);
    }
    // placeLegend finds this spacer and sets its stretch to 0 or 1 as the legend moves into or out
    // of the bar.
    row->addStretch(1);
    return Panel2;
}

void TForm1::buildTabs()
{
    sPageControl1 = new TPageControl(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->tabBar()->setFont(baseFont(13, true));
    for (const TabDef &def : kTabs) {
        // Created without a parent; addTab reparents the sheet into the tab control.
        auto *sheet = new QWidget;
        sheet->setObjectName(QLatin1String(def.name));
        m_sheets.*def.sheet = sheet;
        // A margin-free vertical layout lets a tab's content fill its sheet.
        auto *layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        sPageControl1->addTab(sheet, Icons::tab(def.icon), QString::fromUtf8(def.caption));
    }
    sPageControl1->setCurrentIndex(0);
}

QFrame *TForm1::buildBottomPanel()
{
    Panel5 = panel("Panel5", this);
    // 40 is the text marquee's height alone; fitBottomPanel adds the banner's height once one is
    // shown.
    Panel5->setFixedHeight(40);
    auto *layout = new QVBoxLayout(Panel5);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *pictureMarquee = new TRealTimeMarquee(Panel5);
    pictureMarquee->setObjectName(QStringLiteral("RealTimeMarquee1"));
    // Zero height and hidden until the start-up loads put a banner in; fitBottomPanel then sizes
    // it.
    pictureMarquee->setFixedHeight(0);
    pictureMarquee->setVisible(false);
    pictureMarquee->setColor(QColor(226, 234, 241));
    pictureMarquee->setSpacing(5);
    RealTimeMarquee1 = pictureMarquee;
    // Holds the lower banner pixmap; fitBottomPanel reads it and may replace it with a scaled
    // copy.
    Image3 = new QLabel(Panel5);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setVisible(false);
    layout->addWidget(pictureMarquee, 1);

    auto *marquee = new TRealTimeMarquee(Panel5);
    marquee->setObjectName(QStringLiteral("kayanyazi"));
    marquee->setColor(QColor(253, 253, 253));
    marquee->setSpacing(5);
    marquee->setFixedHeight(40);
    QFont font;
    font.setFamilies(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPixelSize(24);
    marquee->setFont(font);
    marquee->setAutoFillBackground(true);
    QPalette palette = marquee->palette();
    palette.setColor(QPalette::Window, QColor(253, 253, 253));
    palette.setColor(QPalette::WindowText, QColor(0x1d, 0x4e, 0x89));
    marquee->setPalette(palette);
    marquee->setStyleSheet(QStringLiteral("background: rgb(253, 253, 253); color: #1d4e89;"));
    kayanyazi = marquee;
    layout->addWidget(marquee);
    // The start-up loads size the panel to the banner that came; a compact window lowers it.
    Panel5->installEventFilter(this);
    return Panel5;
}

QFrame *TForm1::buildLegend()
{
    Panel3 = panel("Panel3", this);
    Panel3->setFixedHeight(32);
    auto *row = new QHBoxLayout(Panel3);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(2);
    const QFont font = baseFont(11, true);
    const QString style = QStringLiteral("color: rgb(67, 76, 88); background: transparent;");
    auto text = [&](const QString &caption, const QString &name) {
        auto *label = new QLabel(caption, Panel3);
        label->setObjectName(name);
        label->setFont(font);
        label->setStyleSheet(style);
        label->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
        row->addWidget(label);
    };
    text(QStringLiteral("Durum Açıklaması:    "), QStringLiteral("Label4"));
    // The codes are icon keys for Icons::durum. The list order is the display order, not the code
    // order, and object names follow the position: code 5 is durumikon3 and durumyazi3.
    const struct
    {
        int code;
        const char *caption;
    } entries[] = {{1, " Stok mevcut  "},  {2, " Telefon Açınız  "},
                   {3, " Yolda  "},        {5, " Tedarik Sürecinde "},
                   {4, " Özel Sipariş  "}, {0, " Yok  "},
                   {6, "Kritik"}};
    int n = 0;
    for (const auto &entry : entries) {
        auto *icon = new QLabel(Panel3);
        icon->setObjectName(QStringLiteral("durumikon%1").arg(n));
        icon->setPixmap(Icons::durum(entry.code).pixmap(24, 24));
        icon->setStyleSheet(style);
        row->addWidget(icon);
        text(QString::fromUtf8(entry.caption), QStringLiteral("durumyazi%1").arg(n));
        ++n;
    }
    row->addStretch(1);
    return Panel3;
}

void TForm1::buildMenus()
{
    // The items are connected by the program shell; only the drop-down of "Menü" is the window's own.
    Genelmenu = newMenu("Genelmenu", this);
    m_items.HizliSiparis1 = addItem(Genelmenu, "HizliSiparis1", QStringLiteral("Hızlı Sipariş"));
    m_items.HizliSiparis1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    m_items.HizliSiparis1->setShortcutContext(Qt::WindowShortcut);
    addAction(m_items.HizliSiparis1); // the shortcut works while the menu is closed
    addSeparator(Genelmenu, "N12");
    m_items.M1 = addItem(Genelmenu, "M1", QStringLiteral("Mail Gönder"));
    addSeparator(Genelmenu, "N1");
    m_items.N4 = addItem(Genelmenu, "N4", QStringLiteral("Şifre Değiştirme İsteği"));
    addSeparator(Genelmenu, "N2");
    // The caption stays empty until FormCreate sets it from the web address.
    m_items.W1 = addItem(Genelmenu, "W1", QString());
    addSeparator(Genelmenu, "N3");
    m_items.G1 = addItem(Genelmenu, "G1", QStringLiteral("Çıkış"));
    addSeparator(Genelmenu, "N5");
    m_items.R1 = addItem(Genelmenu, "R1", QStringLiteral("Raporlar"));
    Button3->setMenu(Genelmenu);
    // Without this a click on the main part of the split button would open nothing.
    connect(Button3, &QToolButton::clicked, Button3, &QToolButton::showMenu);

    popstok = newMenu("popstok", this);
    m_items.S2 = addItem(popstok, "S2", QStringLiteral("Sepete Ekle"));
    addSeparator(popstok, "N6");
    m_items.SipariBakiyeleriniz2 =
        addItem(popstok, "SipariBakiyeleriniz2", QStringLiteral("Sipariş Bakiyeleriniz"));
    addSeparator(popstok, "N7");
    m_items.S3 = addItem(popstok, "S3", QStringLiteral("Siparişleri Göster"));

    PopupMenu1 = newMenu("PopupMenu1", this);
    m_items.Deitir1 = addItem(PopupMenu1, "Deitir1", QStringLiteral("Satır Değiştir"));
    addSeparator(PopupMenu1, "N8");
    m_items.SatrSil1 = addItem(PopupMenu1, "SatrSil1", QStringLiteral("Satır Sil"));
    addSeparator(PopupMenu1, "N9");
    m_items.HepsiniSil1 = addItem(PopupMenu1, "HepsiniSil1", QStringLiteral("Hepsini Sil"));

    poponceki = newMenu("poponceki", this);
    m_items.S1 = addItem(poponceki, "S1", QStringLiteral("Siparişi İncele"));
    m_items.TekrarSiparis1 = addItem(poponceki, "TekrarSiparis1", QStringLiteral("Tekrar Sipariş Ver"));
    addSeparator(poponceki, "N10");
    m_items.SipariBakiyeleriniz1 =
        addItem(poponceki, "SipariBakiyeleriniz1", QStringLiteral("Sipariş Bakiyeleriniz"));
    addSeparator(poponceki, "N11");
    m_items.T1 = addItem(poponceki, "T1", QStringLiteral("Tüm Siparişler"));

    popekstre = newMenu("popekstre", this);
    m_items.H1 = addItem(popekstre, "H1", QStringLiteral("Hareket İncele"));
}

void TForm1::FormCreate()
{
    _acilisadet = 0;
    _acilisgoruldu = false;
    applyProgramSettings();
    setWindowTitle(QStringLiteral("Ravla Fiter B2B Programı"));
    // Only the host part of the address is shown, without scheme or path.
    m_items.W1->setText(QUrl(webBase()).host());
    // Shows or hides the sales staff's controls and the campaign tab for the logged-in customer
    // type.
    KullaniciTipiUygula();
}

void TForm1::AnaBilgiAl()
{
    const TSonucBilgisi &sbilgi = m_session->sbilgi;
    kullanicilbl->setText(sbilgi.ADI());
    cariadilbl->setText(sbilgi.CariAdi());
    // The salesperson's name, phone and e-mail go into one label, which wraps when it is too long
    // for its cell.
    saticilbl->setText(sbilgi.SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi.SaticiTelefon() +
                       QStringLiteral(" email: ") + sbilgi.SaticiMail());
}

void TForm1::KullaniciTipiUygula()
{
    // Columns of the tab grids follow the same rule in their own folders.
    const int tip = m_session->sbilgi.MusteriTipi();
    // Types 1 and 2 count as sales staff: they get the customer button and the reports item.
    const bool satisci = tip == 1 || tip == 2;
    musteritus->setVisible(satisci);
    m_items.R1->setVisible(satisci);
    // "Başka Cari Seç" takes room in the search bar.
    placeLegend();
    if (tip == 4) {
        const int index = sPageControl1->indexOf(m_sheets.skampanyali);
        // The tab is only hidden, not removed, so indexOf and tabSheet still find its sheet.
        sPageControl1->setTabVisible(index, false);
    }
}

void TForm1::setTabCaption(QWidget *sheet, const QString &caption)
{
    const int index = sPageControl1->indexOf(sheet);
    // A sheet that is not in the tab control gives index -1, and nothing changes.
    if (index >= 0)
        sPageControl1->setTabText(index, caption);
}

QString TForm1::tabCaption(QWidget *sheet) const
{
    const int index = sPageControl1->indexOf(sheet);
    // An empty string is returned for a sheet that is not in the tab control.
    return index >= 0 ? sPageControl1->tabText(index) : QString();
}

void TForm1::activateTab(QWidget *sheet)
{
    const int index = sPageControl1->indexOf(sheet);
    if (index >= 0)
        sPageControl1->setCurrentIndex(index);
}

QWidget *TForm1::activeTab() const
{
    return sPageControl1->currentWidget();
}

void TForm1::startSearch()
{
    emit searchRequested(araedit->text());
}

QWidget *TForm1::tabSheet(const QString &name) const
{
    // A linear search by object name over the tab control's pages; returns null when no page has
    // that name.
    for (int i = 0; i < sPageControl1->count(); ++i) {
        if (sPageControl1->widget(i)->objectName() == name)
            return sPageControl1->widget(i);
    }
    return nullptr;
}

QMenu *TForm1::menu(const QString &name) const
{
    // findChild searches every descendant recursively, so any menu parented under the window is
    // found.
    return findChild<QMenu *>(name);
}

QAction *TForm1::menuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

BusyIndicator *TForm1::busyAnimation(const QString &name) const
{
    return findChild<BusyIndicator *>(name);
}

void TForm1::W1Click()
{
    ShellOpen(QUrl(webBase()));
    // After the browser is opened, the search text is selected so the next typing replaces it.
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::G1Click()
{
    // close() goes through closeEvent and so through the exit question.
    close();
}

void TForm1::SpeedButton1Click()
{
    // Nothing while a search runs: the stock list has the search box disabled then.
    if (!araedit->isEnabled())
        return;
    emit clearRequested();
    araedit->clear();
    araedit->setFocus();
}

void TForm1::SpeedButton2Click()
{
    startSearch();
}

bool TForm1::FormCloseQuery()
{
    // Asks with Yes as the default answer; any other answer leaves the window open.
    if (MesajGoster(kExitQuestion, mtConfirmation, mbYesNo, mbYes) == mrYes) {
        // The process ends at once: a layout change of the last moment is written first.
        if (GridLayoutStore *layouts = GridLayoutStore::current())
            layouts->flush();
        ProgramiSonlandir();
    }
    // Only a test's process-end handler comes back here: the window stays either way.
    return false;
}

void TForm1::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // Below 900 pixels of height the window switches to the compact layout.
    setCompact(height() < 900);
    placeLegend();
}

void TForm1::setCompact(bool compact)
{
    // Returns early when the mode is unchanged, so the rebuild runs only when the height crosses
    // 900.
    if (m_compact == int(compact))
        return;
    m_compact = compact;
    Panel1->setFixedHeight(compact ? 84 : 125);
    Image1->setPixmap(compact ? Icons::logo(QSize(176, 74)) : Icons::logo(QSize(250, 105)));
    // The header banner keeps its proportions (409 × 125).
    RxGIFAnimator1->setFixedSize(compact ? QSize(275, 84) : QSize(409, 125));
    for (QLabel *label : std::as_const(m_headerTexts)) {
        QFont font = label->font();
        font.setPixelSize(compact ? 13 : 15);
        label->setFont(font);
    }
    if (auto *grid = Panel1->findChild<QGridLayout *>())
        grid->setVerticalSpacing(compact ? 2 : 8);
    Panel2->setFixedHeight(compact ? 38 : 52);
    musteritus->setMinimumHeight(compact ? 30 : 36);
    Panel2->layout()->setContentsMargins(8, compact ? 3 : 6, 8, compact ? 3 : 6);
    // Compact tabs are 32 pixels high instead of the 50 of TPageControl::tabMinimum.
    sPageControl1->setTabHeight(compact ? 32 : TPageControl::tabMinimum.height());
    kayanyazi->setFixedHeight(compact ? 30 : 40);
    QFont marqueeFont = kayanyazi->font();
    marqueeFont.setPixelSize(compact ? 20 : 24);
    kayanyazi->setFont(marqueeFont);
    placeLegend();
    // The marquee's height has just changed, and the bottom panel's height is derived from it.
    fitBottomPanel();
}

bool TForm1::eventFilter(QObject *watched, QEvent *event)
{
    // The event is passed on either way; the filter only reacts and never swallows it.
    if (watched == Panel5 && event->type() == QEvent::Resize)
        fitBottomPanel();
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::fitBottomPanel()
{
    // The banner counts only when the picture marquee is not hidden within Panel5 and Image3 holds
    // a pixmap.
    const bool banner = RealTimeMarquee1->isVisibleTo(Panel5) && !Image3->pixmap().isNull();
    int height = kayanyazi->height();
    if (banner) {
        const QPixmap shown = Image3->pixmap();
        // m_lowerBannerKey is the key of the last pixmap this method left in Image3. A different
        // key means the loads put in a new image, and it is kept as the original, so later
        // rescaling always starts from it and not from a scaled copy.
        if (shown.cacheKey() != m_lowerBannerKey)
            m_lowerBanner = shown; // a new banner came
        // About half of the demo's 80 pixels: two rows of a list more on a 768-pixel screen.
        const int most = m_compact == 1 ? 44 : m_lowerBanner.height();
        const QPixmap fitted = m_lowerBanner.height() > most
                                   ? m_lowerBanner.scaledToHeight(most, Qt::SmoothTransformation)
                                   : m_lowerBanner;
        // The label is replaced only when the fitted pixmap differs from the one shown, so
        // repeated resizes do not keep refreshing the marquee.
        if (fitted.cacheKey() != shown.cacheKey()) {
            Image3->setPixmap(fitted);
            RealTimeMarquee1->refreshItems();
        }
        // Records the pixmap now shown, so the next call does not take the scaled copy for a new
        // banner.
        m_lowerBannerKey = Image3->pixmap().cacheKey();
        if (RealTimeMarquee1->height() != fitted.height())
            RealTimeMarquee1->setFixedHeight(fitted.height());
        // For example, 40 + 80 = 120 at full size, or 30 + 44 = 74 in compact mode.
        height += fitted.height();
    }
    // setFixedHeight resizes the panel, and the filter then calls this method again. That second
    // call finds the height already right and stops.
    if (Panel5->height() != height && Panel5->minimumHeight() != height)
        Panel5->setFixedHeight(height);
}

void TForm1::placeLegend()
{
    const bool compact = m_compact == 1;
    // The status legend goes up beside the search box where the bar has room for it (not beside
    // "Başka Cari Seç" on a narrow window), and leaves its row to the lists.
    // Sales staff have "Başka Cari Seç" there too: on a compact screen the search box gives up what
    // the legend lacks, down to room for a long part code.
    constexpr int searchWidth = 340;
    constexpr int narrowSearchWidth = 230;
    // 16 covers the bar's left and right margins of 8. Each visible direct child other than the
    // legend and the search box adds its width plus 6 of spacing.
    int used = 16;
    for (QWidget *w : Panel2->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w != Panel3 && w != araedit && !w->isHidden())
            used += qMax(w->sizeHint().width(), w->minimumWidth()) + 6;
    }
    // The pixels missing for a full-width search box plus the legend in this window's width; zero
    // or less means everything fits.
    const int lacking = used + searchWidth + 6 + Panel3->layout()->sizeHint().width() - width();
    // The legend moves up only in compact mode, and only when the search box can give up the
    // shortfall without shrinking below 230. With a shortfall of 70 the box becomes 270 wide; with
    // 150 the legend stays in its own row.
    const bool up = compact && lacking <= searchWidth - narrowSearchWidth;
    araedit->setFixedWidth(up && lacking > 0 ? searchWidth - lacking : searchWidth);
    Panel3->setFixedHeight(up ? 30 : compact ? 24 : 32);
    Panel3->layout()->setContentsMargins(8, compact ? 0 : 2, 8, compact ? 0 : 2);
    // Widths and heights are updated above on every call; the widget is moved only when its place
    // changes.
    if (up == m_legendUp)
        return;
    m_legendUp = up;
    auto *column = qobject_cast<QBoxLayout *>(centralWidget()->layout());
    auto *searchRow = qobject_cast<QBoxLayout *>(Panel2->layout());
    if (column && searchRow) {
        // The legend sits in one of the two layouts, and removing it from both covers either case;
        // removeWidget does nothing for a widget the layout does not hold.
        column->removeWidget(Panel3);
        searchRow->removeWidget(Panel3);
        for (int i = 0; i < searchRow->count(); ++i) {
            // With the legend up, the spacer gives up its stretch so the legend takes the free
            // room instead.
            if (searchRow->itemAt(i)->spacerItem())
                searchRow->setStretch(i, up ? 0 : 1);
        }
        // Beside the search box it takes the room there is and never widens the window.
        Panel3->setSizePolicy(up ? QSizePolicy::Ignored : QSizePolicy::Preferred, QSizePolicy::Fixed);
        if (up)
            searchRow->addWidget(Panel3, 1, Qt::AlignVCenter);
        else
            column->addWidget(Panel3);
    }
}

void TForm1::closeEvent(QCloseEvent *event)
{
    // FormCloseQuery returns false, so the event is ignored and the window stays open; leaving is
    // done by ending the process.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}
