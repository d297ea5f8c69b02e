#pragma once

#include "app/shell/mainsession.h"
#include "core/mainwindowhost.h"

#include <QMainWindow>
#include <QPixmap>
#include <memory>

class BusyIndicator;
class QAction;
class QCloseEvent;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class QWidget;
class TPageControl;
class TRealTimeMarquee;

// The main window: owns the connection `bagc`, the session record `sbilgi`, the tab control, the
// search bar, the menus and the bottom panels. The tabs' own behaviour lives in their folders and
// reaches the window through MainWindowHost; the program shell (app/shell) builds the tabs into it and
// connects its menus and requests.
class TForm1 : public QMainWindow, public MainWindowHost
{
    Q_OBJECT

public:
    // The items of the window's menus, for the shell to connect.
    struct MenuItems
    {
        // Genelmenu
        QAction *HizliSiparis1 = nullptr; // also Ctrl+H anywhere in the window
        QAction *M1 = nullptr;
        QAction *N4 = nullptr;
        QAction *W1 = nullptr;
        QAction *G1 = nullptr;
        QAction *R1 = nullptr;
        // popstok
        QAction *S2 = nullptr;
        QAction *SipariBakiyeleriniz2 = nullptr;
        QAction *S3 = nullptr;
        // PopupMenu1
        QAction *Deitir1 = nullptr;
        QAction *SatrSil1 = nullptr;
        QAction *HepsiniSil1 = nullptr;
        // poponceki
        QAction *S1 = nullptr;
        QAction *TekrarSiparis1 = nullptr;
        QAction *SipariBakiyeleriniz1 = nullptr;
        QAction *T1 = nullptr;
        // popekstre
        QAction *H1 = nullptr;
    };

    using TabSheets = ::TabSheets;

    // The busy animations of the loading tabs.
    struct BusyAnimations
    {
        BusyIndicator *gifstokara = nullptr;
        BusyIndicator *gifyeniler = nullptr;
        BusyIndicator *gifkampanyali = nullptr;
        BusyIndicator *gifduyuru = nullptr;
        BusyIndicator *gifekstre = nullptr;
        BusyIndicator *gifoncekiler = nullptr;
    };

    // A logged-in session (the shell's way); the user type is applied at once.
    explicit TForm1(std::unique_ptr<MainSession> session, QWidget *parent = nullptr);
    // A fresh session record for this computer, not logged in; the built-in server unless a test
    // passes another.
    explicit TForm1(QWidget *parent = nullptr);
    TForm1(const QString &host, int port, QWidget *parent = nullptr);
    ~TForm1() override;

    // Header labels from the session record.
    void AnaBilgiAl();
    // Visibility of tabs, columns and menu items by the user type.
    void KullaniciTipiUygula();

    // MainWindowHost
    TSQLConnection &connection() override { return m_session->bagc; }
    TSonucBilgisi &session() override { return m_session->sbilgi; }
    QWidget *window() override { return this; }
    void setTabCaption(QWidget *tabSheet, const QString &caption) override;
    QString tabCaption(QWidget *tabSheet) const override;
    void activateTab(QWidget *tabSheet) override;
    QWidget *activeTab() const override;
    QLineEdit *searchBox() override { return araedit; }
    void startSearch() override;

    // A customer change: header labels here, the basket and the stock list through their tabs.
    void basliklariYenile() override { AnaBilgiAl(); }
    void sepetiYenile() override { emit basketReloadRequested(); }
    void stokListesiniBosalt() override { emit stockListEmptyRequested(); }

    // Controls the tab classes attach to.
    const TabSheets &sheets() const override { return m_sheets; }
    // By object name, for tests and benchmarks that name the sheet they act on.
    QWidget *tabSheet(const QString &name) const;
    TPageControl *pageControl() const { return sPageControl1; }
    const MenuItems &menuItems() const { return m_items; }
    const BusyAnimations &busyAnimations() const { return m_busy; }
    QMenu *stockMenu() const { return popstok; }
    QMenu *basketMenu() const { return PopupMenu1; }
    QMenu *previousOrdersMenu() const { return poponceki; }
    QMenu *statementMenu() const { return popekstre; }
    // By object name, for tests that walk every menu.
    QMenu *menu(const QString &name) const;
    QAction *menuItem(const QString &name) const;
    BusyIndicator *busyAnimation(const QString &name) const;
    QLabel *upperBanner() const { return RxGIFAnimator2; }
    QLabel *headerBanner() const { return RxGIFAnimator1; }
    QFrame *bottomPanel() const { return Panel5; }
    QWidget *marquee() const { return kayanyazi; }
    TRealTimeMarquee *pictureMarquee() const { return RealTimeMarquee1; }
    QLabel *bottomBannerImage() const { return Image3; }
    QToolButton *customerButton() const { return musteritus; }

    int acilisAdet() const { return _acilisadet; }
    void setAcilisAdet(int count) { _acilisadet = count; }
    bool acilisGoruldu() const { return _acilisgoruldu; }
    void setAcilisGoruldu(bool seen) { _acilisgoruldu = seen; }

signals:
    // "Ara" or Enter in the search box; the stock list tab runs the search.
    void searchRequested(const QString &text);
    // "Temizle" while no search runs; the stock list empties itself.
    void clearRequested();
    // "Başka Cari Seç".
    void customerChangeRequested();
    // A customer change asks the basket to reload and the stock list to empty.
    void basketReloadRequested();
    void stockListEmptyRequested();

public slots:
    void W1Click();
    void G1Click();
    void SpeedButton1Click();
    void SpeedButton2Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QFrame *buildHeader();
    QFrame *buildSearchBar();
    void buildTabs();
    QFrame *buildBottomPanel();
    QFrame *buildLegend();
    void buildMenus();
    // A window lower than a full-HD screen gives the header, the bars and the legend less height,
    // so that the tabs' lists keep their rows.
    void setCompact(bool compact);
    void placeLegend();
    // The bottom panel: the lower banner, lowered on a compact window, and the text marquee.
    void fitBottomPanel();
    void FormCreate();
    bool FormCloseQuery();

    std::unique_ptr<MainSession> m_session;
    MenuItems m_items;
    TabSheets m_sheets;
    BusyAnimations m_busy;
    int _acilisadet = 0;
    bool _acilisgoruldu = false;

    QLabel *RxGIFAnimator2 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *kullanicilbl = nullptr;
    QLabel *cariadilbl = nullptr;
    QLabel *saticilbl = nullptr;
    QLabel *RxGIFAnimator1 = nullptr;
    QToolButton *Button3 = nullptr;
    QMenu *Genelmenu = nullptr;
    QMenu *popstok = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QMenu *poponceki = nullptr;
    QMenu *popekstre = nullptr;
    QFrame *Panel2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;
    QLineEdit *araedit = nullptr;
    QToolButton *musteritus = nullptr;
    TPageControl *sPageControl1 = nullptr;
    QFrame *Panel5 = nullptr;
    QWidget *kayanyazi = nullptr;
    TRealTimeMarquee *RealTimeMarquee1 = nullptr;
    QLabel *Image3 = nullptr;
    QFrame *Panel3 = nullptr;
    QList<QLabel *> m_headerTexts;
    int m_compact = -1;
    bool m_legendUp = false;
    QPixmap m_lowerBanner;       // the lower banner as it arrived
    qint64 m_lowerBannerKey = 0; // the picture shown for it
};
