#pragma once

#include "platform/dbx/sqlconnection.h"

#include <QString>

// Addresses built into the program (CMake cache variables of the same names). Code takes them as
// parameters where tests need other values.
inline QString serverHost()
{
    return QStringLiteral(RAVLA_SERVER_HOST);
}
inline int serverPort()
{
    return RAVLA_SERVER_PORT;
}
// Scheme, REST path, trusted CA file and Basic credentials of the built-in server.
inline DSServerSettings serverSettings()
{
    DSServerSettings settings;
    settings.scheme = QStringLiteral(RAVLA_SERVER_SCHEME);
    settings.restContext = QStringLiteral(RAVLA_SERVER_REST_CONTEXT);
    settings.caFile = QStringLiteral(RAVLA_SERVER_CA_FILE);
    settings.user = QStringLiteral(RAVLA_SERVER_USER);
    settings.password = QStringLiteral(RAVLA_SERVER_PASSWORD);
    return settings;
}
// The distributor's web site and the maker's base address, each ending in "/".
inline QString webBase()
{
    return QStringLiteral(RAVLA_WEB_BASE);
}
inline QString makerBase()
{
    return QStringLiteral(RAVLA_MAKER_BASE);
}
