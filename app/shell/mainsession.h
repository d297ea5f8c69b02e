#pragma once

#include "platform/dbx/sqlconnection.h"
#include "server/baglantiu.h"

#include <QString>

#include <memory>

// What one run works with: the main connection `bagc` and the session record `sbilgi`. Made before the
// login, which fills the record; then handed to the main window, which owns it for the rest of the run.
struct MainSession
{
    TSQLConnection bagc;
    TSonucBilgisi sbilgi;

    // The record with this computer's fields, the connection pointed at the server.
    static std::unique_ptr<MainSession> create(const QString &host, int port);
};

// The program-wide settings the login window already depends on: the application title and the
// message dialogs' font size.
void applyProgramSettings();
