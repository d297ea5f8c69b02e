#pragma once

#include "basket/baskettab.h"
#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"
#include "tests/support/tabhost.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>

// A stand-in for the main window: a tab control with a first tab and the basket sheet, the search
// box and the basket menu, over a connection to the test's server.
class BasketHost : public TabHost
{
public:
    BasketHost(const QString &host, int port) : TabHost({"sstoklistesi", "ssepet"}, SheetLayout::None)
    {
        bagc.setHostName(host);
        bagc.setPort(port);
        araedit->setText(QStringLiteral("YAG"));
        first = TabHost::sheet("sstoklistesi");
        auto *firstLayout = new QVBoxLayout(first);
        other = new QLineEdit(first);
        firstLayout->addWidget(other);
        sheet = TabHost::sheet("ssepet");
        tabs->setTabText(0, QStringLiteral("Stok Listesi"));
        tabs->setTabText(1, QStringLiteral("Sepet"));
        popup = new QMenu(&frame);
        popup->setObjectName(QStringLiteral("PopupMenu1"));
        popup->addAction(QStringLiteral("Satır Değiştir"))->setObjectName(QStringLiteral("Deitir1"));
        popup->addSeparator();
        popup->addAction(QStringLiteral("Satır Sil"))->setObjectName(QStringLiteral("SatrSil1"));
        popup->addSeparator();
        popup->addAction(QStringLiteral("Hepsini Sil"))->setObjectName(QStringLiteral("HepsiniSil1"));
    }

    // The basket menu's items as the program shell connects them.
    void connectPopup(BasketTab *tab)
    {
        const QList<QAction *> items = popup->actions();
        QObject::connect(items.at(0), &QAction::triggered, tab, &BasketTab::Deitir1Click);
        QObject::connect(items.at(2), &QAction::triggered, tab, &BasketTab::SatrSil1Click);
        QObject::connect(items.at(4), &QAction::triggered, tab, &BasketTab::HepsiniSil1Click);
    }

    QLineEdit *other = nullptr;
    QWidget *first = nullptr;
    QWidget *sheet = nullptr;
    QMenu *popup = nullptr;
};
