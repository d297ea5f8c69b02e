/*
 * Builds a self-signed X.509 certificate with OpenSSL and writes it and its private key as two PEM
 * files. writeSelfSignedCertificate generates the key, fills in the certificate, adds extensions
 * through addExtension and signs it. It then hands each PEM writer to writePem, which renders into
 * a memory BIO before touching the file. Any failing step returns false and puts a message in
 * *error when error is given; the certificate file is already written if only the key write fails.
 */
#include "appserver/certificate.h"

#include <QFile>

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <functional>
#include <memory>

namespace appserver {

namespace {

// A unique_ptr whose deleter is the OpenSSL free function itself, carried in the type, so every
// early return frees the object.
template<class T, void (*Free)(T *)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

bool addExtension(X509 *cert, int nid, const char *value)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // Both issuer and subject certificate are this one, as it signs itself; the nodb context
    // parses the value string without any config database.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value));
    // X509_add_ext stores its own copy (-1 appends at the end), so the local extension is freed
    // either way.
    return ext && X509_add_ext(cert, ext.get(), -1) == 1;
}

bool writePem(const QString &path, const std::function<int(BIO *)> &write)
{
    // The PEM text is rendered in memory first, so a failing OpenSSL writer leaves the target file
    // untouched.
    Owned<BIO, BIO_free_all> bio(BIO_new(BIO_s_mem()));
    if (!bio || write(bio.get()) != 1)
        return false;
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio.get(), &data);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Owner-only read and write, since the key file holds the private key.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return file.write(data, size) == size;
}

} // namespace

bool writeSelfSignedCertificate(const QString &certPath, const QString &keyPath, QString *error)
{
    auto fail = [&](const QString &what) {
        if (error)
            *error = what;
        return false;
    };
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    if (!key)
        return fail(QStringLiteral("Anahtar üretilemedi"));
    Owned<X509, X509_free> cert(X509_new());
    // Version value 2 means X.509 v3, which the extensions below need.
    X509_set_version(cert.get(), 2);
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1)
        return fail(QStringLiteral("Seri numarası üretilemedi"));
    // Clearing the top bit keeps the 128-bit serial positive when encoded as a DER INTEGER.
    serial[0] &= 0x7f;
    Owned<BIGNUM, BN_free> serialNumber(BN_bin2bn(serial, sizeof serial, nullptr));
    BN_to_ASN1_INTEGER(serialNumber.get(), X509_get_serialNumber(cert.get()));
    // Valid from an hour ago, so a client whose clock lags a little still accepts it, until 365
    // days ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 365L * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("localhost"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // CA:TRUE with keyCertSign lets a client load this certificate as its own trust anchor.
    if (!addExtension(cert.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1") ||
        !addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") ||
        !addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign"))
        return fail(QStringLiteral("Sertifika uzantıları yazılamadı"));
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        return fail(QStringLiteral("Sertifika imzalanamadı"));
    if (!writePem(certPath, [&](BIO *b) { return PEM_write_bio_X509(b, cert.get()); }))
        return fail(QStringLiteral("%1 yazılamadı").arg(certPath));
    if (!writePem(keyPath, [&](BIO *b) {
            return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
        }))
        return fail(QStringLiteral("%1 yazılamadı").arg(keyPath));
    return true;
}

} // namespace appserver
