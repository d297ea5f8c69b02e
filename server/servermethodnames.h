#pragma once

#include <QString>

// The four methods whose original result (an OleVariant data packet) cannot cross DataSnap REST: a
// distributor's server offers REST variants returning a table (TDBXReader or TDataSet) under names of
// its own. The names are built in (CMake cache variables RAVLA_METHOD_<NAME>, defaults the originals).
struct ServerMethodName
{
    const char *method; // the proxy's operation
    const char *server; // the server method called for it
};

inline constexpr ServerMethodName kServerMethodNames[] = {
    {"StokAraGetir", RAVLA_METHOD_STOKARAGETIR},
    {"YenilerVer2", RAVLA_METHOD_YENILERVER2},
    {"KampanyaliVer2", RAVLA_METHOD_KAMPANYALIVER2},
    {"SepetVer2", RAVLA_METHOD_SEPETVER2},
};

// The server's name for a proxy operation: the built-in one of the table, else the operation's own.
inline QString serverMethodName(const char *method)
{
    for (const ServerMethodName &entry : kServerMethodNames) {
        if (QLatin1String(entry.method) == QLatin1String(method))
            return QLatin1String(entry.server);
    }
    return QLatin1String(method);
}
