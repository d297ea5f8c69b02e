#pragma once

#include <QString>

namespace appserver {

// Writes a self-signed certificate for localhost and 127.0.0.1 (an EC P-256 key, PEM files), for
// serving HTTPS in tests and demos. The certificate is its own CA: a client trusts it by loading it.
bool writeSelfSignedCertificate(const QString &certPath, const QString &keyPath, QString *error = nullptr);

} // namespace appserver
