#pragma once

#include "core/mainwindowhost.h"
#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <initializer_list>

// The main window as a tab sees it: a search box above a tab control with the named sheets, the
// connection and the session record. Tests derive from it for what they record of the window's work.
class TabHost : public MainWindowHost
{
public:
    enum class SheetLayout {
        Vertical, // each sheet gets a vertical layout, for tabs that add their widgets to it
        None      // for tabs that lay out their sheet themselves
    };

    explicit TabHost(std::initializer_list<const char *> sheets, SheetLayout layout = SheetLayout::Vertical,
                     const QSize &size = QSize(1280, 800))
    {
        frame.resize(size);
        auto *column = new QVBoxLayout(&frame);
        araedit = new QLineEdit(&frame);
        araedit->setObjectName(QStringLiteral("araedit"));
        column->addWidget(araedit);
        tabs = new QTabWidget(&frame);
        column->addWidget(tabs);
        for (const char *name : sheets) {
            auto *page = new QWidget;
            page->setObjectName(QLatin1String(name));
            if (layout == SheetLayout::Vertical)
                new QVBoxLayout(page);
            tabs->addTab(page, QLatin1String(name));
        }
        bagc.setHostName(QStringLiteral("127.0.0.1"));
        m_sheets = {sheet("sstoklistesi"),    sheet("ssepet"),       sheet("sonceki"),
                    sheet("sccariekstre"),    sheet("syeniler"),     sheet("skampanyali"),
                    sheet("sTabSheetduyuru"), sheet("sTabbakiyeler")};
    }

    QWidget *sheet(const char *name) const { return tabs->findChild<QWidget *>(QLatin1String(name)); }

    TSQLConnection &connection() override { return bagc; }
    TSonucBilgisi &session() override { return sbilgi; }
    QWidget *window() override { return &frame; }
    void setTabCaption(QWidget *tabSheet, const QString &caption) override
    {
        tabs->setTabText(tabs->indexOf(tabSheet), caption);
    }
    QString tabCaption(QWidget *tabSheet) const override { return tabs->tabText(tabs->indexOf(tabSheet)); }
    void activateTab(QWidget *tabSheet) override { tabs->setCurrentWidget(tabSheet); }
    QWidget *activeTab() const override { return tabs->currentWidget(); }
    const TabSheets &sheets() const override { return m_sheets; }
    QLineEdit *searchBox() override { return araedit; }
    void startSearch() override {}
    // No customer change unless a test records it.
    void basliklariYenile() override {}
    void sepetiYenile() override {}
    void stokListesiniBosalt() override {}

    QWidget frame;
    QLineEdit *araedit = nullptr;
    QTabWidget *tabs = nullptr;
    TSQLConnection bagc;
    TSonucBilgisi sbilgi;

private:
    TabSheets m_sheets;
};
