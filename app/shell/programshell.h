#pragma once

#include "app/unit1.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class BakiyelerSekmesi;
class BasketTab;
class CariEkstreSekmesi;
class GridLayoutStore;
class OncekiSiparislerSekmesi;
class StokListesi;
class TDuyuruSekmesi;
class TSQLConnection;
class TSonucBilgisi;
class UrunListesi;
struct GirisOrtami;
struct OrderedItem;

// How the program is put together; main() takes the defaults, tests and benchmarks their own server,
// login and start-up loads.
struct ShellSettings
{
    QString host;
    int port = 0;
    // Fills the session record over the main connection before the main window exists; true when
    // the user got in. Default: the login window.
    std::function<bool(TSQLConnection &bagc, TSonucBilgisi &sbilgi)> login;
    // Starts the start-up loads of the built window and returns at once. Empty: the header labels only.
    std::function<void(TForm1 &)> startupLoads;

    // The program's own: the built-in server, the login window, every start-up load.
    static ShellSettings program();
    // The login window with these surroundings (servers, the customer selection of sales staff).
    static std::function<bool(TSQLConnection &, TSonucBilgisi &)> loginWindow(GirisOrtami ortam);
};

// The composition root: logs in, builds the main window, puts the tabs into it and connects every
// menu item and every request between tabs, here and nowhere else.
class ProgramShell : public QObject
{
    Q_OBJECT

public:
    explicit ProgramShell(ShellSettings settings = ShellSettings::program(), QObject *parent = nullptr);
    ~ProgramShell() override;

    // Login, the window with its tabs and menus, the start-up loads. False when the login did not
    // end with a usable session: the end of the process has been asked for and no window was built.
    bool start();

    // Owned by the shell; a caller that deletes it earlier may. The tabs are its children.
    TForm1 *window() const { return m_form; }
    StokListesi *stockList() const { return m_stokListesi; }
    BasketTab *basket() const { return m_sepet; }

private:
    void buildTabs();
    void connectMenus();
    void connectRequests();

    // Targets of the general menu and the search bar.
    void openMail();
    void openPasswordRequest();
    void openReports();
    void openQuickOrder();
    // A previous order's lines into the basket through the quick order window.
    void reorder(const QList<OrderedItem> &items);
    void changeCustomer();
    void showBalancesTab();
    void emptyStockList();

    ShellSettings m_settings;
    // The logged-in user's grid layouts; outlives the window, whose grids write to it as they go.
    std::unique_ptr<GridLayoutStore> m_layouts;
    QPointer<TForm1> m_form;
    StokListesi *m_stokListesi = nullptr;
    UrunListesi *m_yeniler = nullptr;
    UrunListesi *m_kampanyali = nullptr;
    BasketTab *m_sepet = nullptr;
    OncekiSiparislerSekmesi *m_onceki = nullptr;
    CariEkstreSekmesi *m_ekstre = nullptr;
    BakiyelerSekmesi *m_bakiyeler = nullptr;
    TDuyuruSekmesi *m_duyurular = nullptr;
};

// The window's start-up loads: header, marquee, banners, counters, then the opening
// advertisements. The default of ShellSettings::program().
void AcilisYukleriniBaslat(TForm1 &form);
