/*
 * Creates the session for one run: the record carries this computer's name, user, internal IP and
 * ID, and the connection points at the given host and port. Also applies the title and message
 * font that dialogs shown before the main window need.
 */
#include "app/shell/mainsession.h"

#include "core/identity.h"
#include "platform/desktop/screen.h"

#include <QCoreApplication>
#include <QFont>

std::unique_ptr<MainSession> MainSession::create(const QString &host, int port)
{
    auto session = std::make_unique<MainSession>();
    session->sbilgi = TSonucBilgisi();
    session->sbilgi.setBilgiSayarAdi(BilgisayarAdiAl());
    session->sbilgi.setBilgisayarKullanici(KullaniciAdiAl());
    session->sbilgi.setIcip(IcIpAl());
    session->sbilgi.setBILGISAYARID(BilgisayarIdAl());
    session->bagc.setHostName(host);
    session->bagc.setPort(port);
    return session;
}

void applyProgramSettings()
{
    QCoreApplication::setApplicationName(QStringLiteral("Ravla Filter B2B"));
    QFont font = messageFont();
    // Only the point size is changed; every other attribute of the current message font is kept.
    font.setPointSize(15);
    setMessageFont(font);
}
