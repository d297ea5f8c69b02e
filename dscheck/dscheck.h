#pragma once

// The administrator's first check of a DataSnap server for this client: the handshake and every
// read-only server method the client calls, with harmless arguments, each answer decoded the way the
// client decodes it.
//
//   ravla-dscheck https://sunucu.example:8443/datasnap/rest/ [--computer ID] [--ca FILE]
//                 [--user USER --password PASS]
//
// --computer: a computer ID the server knows (a dealer's); its session record and account are the
// arguments of the methods that take them. Nothing is written on the server.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

struct DSCheckResult
{
    QString method; // the client's name of the call
    QString server; // what the server was asked for: "TServerMethods1.<name>" or the handshake
    bool ok = false;
    QString detail; // what came back, or what is wrong with it
};

struct DSCheckTarget
{
    QString scheme;
    QString host;
    int port = 0;
    QString restContext; // "datasnap/rest/"
    QString caFile;
    QString user;
    QString password;
    QString computer; // a computer ID the server knows; empty: a fresh session record, account 0
};

// Reads "scheme://host[:port]/path"; empty error when it is usable.
DSCheckTarget parseTarget(const QString &url, QString *error);
QList<DSCheckResult> runChecks(const DSCheckTarget &target);
// The command line: prints one line per check and a summary; 0 when every check passed, 1 when one
// failed, 2 for a command line that cannot be used.
int dscheckMain(const QStringList &arguments, QTextStream &out);
