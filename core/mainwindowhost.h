#pragma once

#include <QString>

class QLineEdit;
class QWidget;
class TSQLConnection;
class TSonucBilgisi;

// The main window's tab sheets, under the names the rest of the program knows them by; null where a
// host has no such sheet.
struct TabSheets
{
    QWidget *sstoklistesi = nullptr;
    QWidget *ssepet = nullptr;
    QWidget *sonceki = nullptr;
    QWidget *sccariekstre = nullptr;
    QWidget *syeniler = nullptr;
    QWidget *skampanyali = nullptr;
    QWidget *sTabSheetduyuru = nullptr;
    QWidget *sTabbakiyeler = nullptr;
};

// The catalogue grid a basket line comes from; the stock detail window is filled differently for each.
enum class SepetKaynagi { StokListesi, Yeniler, Kampanyali };

// What a tab may ask of the main window. Tabs get this instead of TForm1, so each can be tested
// with a small stand-in host.
class MainWindowHost
{
public:
    virtual ~MainWindowHost() = default;

    // The main connection `bagc`; background loads use a clone of it.
    virtual TSQLConnection &connection() = 0;
    // The one session record `sbilgi`.
    virtual TSonucBilgisi &session() = 0;
    // The window modal dialogs are centred over.
    virtual QWidget *window() = 0;

    // Tabs are their tab sheets (`sstoklistesi`, `ssepet`, ...).
    virtual void setTabCaption(QWidget *tabSheet, const QString &caption) = 0;
    virtual QString tabCaption(QWidget *tabSheet) const = 0;
    virtual void activateTab(QWidget *tabSheet) = 0;
    virtual QWidget *activeTab() const = 0;
    // The tab sheets; a stand-in host without them has none.
    virtual const TabSheets &sheets() const
    {
        static const TabSheets none;
        return none;
    }

    // The search box `araedit` and the search the "Ara" button runs.
    virtual QLineEdit *searchBox() = 0;
    virtual void startSearch() = 0;

    // After a customer change: the header labels from the session record, the basket reloaded
    // for the new account, the stock list emptied.
    virtual void basliklariYenile() = 0;
    virtual void sepetiYenile() = 0;
    virtual void stokListesiniBosalt() = 0;
};
