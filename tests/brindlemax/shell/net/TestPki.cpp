/*
 * Builds a small certificate world in memory with OpenSSL: two self-signed authorities and three
 * server identities, handed out as PEM text. Each certificate goes through key generation,
 * MakeCert and the PEM writers, and a failed check throws instead of leaving a half-built
 * identity. GetTestPki does this on its first call and keeps the result, with the trusted
 * authority also written to a file, until the process exits.
 */
#include "tests/brindlemax/shell/net/TestPki.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <unistd.h>

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Check(key != nullptr, "key generation");
    return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // The values passed in are self-contained strings, so no configuration database is needed to
    // resolve them.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, "extension");
    Check(X509_add_ext(cert, ext, -1) == 1, "add extension");
    // X509_add_ext stores its own copy, so the extension made here still has to be freed.
    X509_EXTENSION_free(ext);
}

// A CA when issuer is null (self-signed), otherwise a server certificate for dnsName.
CertPtr MakeCert(const char* commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey, const char* dnsName) {
    // Gives each certificate its own serial number: the two authorities get 1 and 2, the three
    // server certificates 3 to 5.
    static long serial = 1;
    CertPtr cert(X509_new(), X509_free);
    X509* c = cert.get();
    Check(c != nullptr, "certificate");
    X509_set_version(c, X509_VERSION_3);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
    // Valid from an hour ago until a day from now, in seconds. The hour back keeps a fresh
    // certificate from counting as not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 86400);
    Check(X509_set_pubkey(c, key) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // For an authority the signer is the certificate itself, so its own subject becomes the issuer
    // name. The subject must therefore be filled in before this step.
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    if (!issuer) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // dnsName is read only in this branch, which is why an authority may pass null for it.
        AddExtension(c, signer, NID_subject_alt_name, (std::string("DNS:") + dnsName).c_str());
    }
    // Signing comes last because the signature covers the fields and extensions set above.
    // X509_sign returns the signature's size, so success is any positive number.
    Check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "sign");
    return cert;
}

template <typename Write>
std::string ToPem(Write write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    Check(bio && write(bio.get()) == 1, "PEM");
    char* data = nullptr;
    // The data still belongs to the BIO, so it is copied into the string before the BIO is freed.
    const long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<size_t>(size));
}

std::string CertPem(X509* cert) {
    return ToPem([cert](BIO* b) { return PEM_write_bio_X509(b, cert); });
}

std::string KeyPem(EVP_PKEY* key) {
    // No cipher is given, so the key is written unencrypted and can be loaded without a password.
    return ToPem([key](BIO* b) { return PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

TestIdentity Issue(const char* dnsName, X509* ca, EVP_PKEY* caKey) {
    KeyPtr key = NewKey();
    CertPtr cert = MakeCert(dnsName, key.get(), ca, caKey, dnsName);
    return {CertPem(cert.get()), KeyPem(key.get())};
}

struct PkiHolder {
    TestPki pki;
    PkiHolder() {
        KeyPtr caKey = NewKey();
        CertPtr ca = MakeCert("Brindlemax Test CA", caKey.get(), nullptr, nullptr, nullptr);
        KeyPtr strangerKey = NewKey();
        CertPtr stranger = MakeCert("Stranger CA", strangerKey.get(), nullptr, nullptr, nullptr);
        pki.caCertPem = CertPem(ca.get());
        pki.localhost = Issue("localhost", ca.get(), caKey.get());
        pki.otherHost = Issue("other.test", ca.get(), caKey.get());
        // Carries the same name as the good localhost identity, so only the issuer can make a
        // client refuse it.
        pki.untrusted = Issue("localhost", stranger.get(), strangerKey.get());
        pki.caFile =
            (std::filesystem::temp_directory_path() / ("bm_net_test_ca_" + std::to_string(getpid()) + ".pem")).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a test opens it. The process ID in its name keeps parallel runs apart.
        std::ofstream(pki.caFile, std::ios::binary) << pki.caCertPem;
    }
    ~PkiHolder() {
        std::error_code ignored;
        // The error_code form reports failure without throwing, which a destructor must not do.
        std::filesystem::remove(pki.caFile, ignored);
    }
};

}  // namespace

const TestPki& GetTestPki() {
    static const PkiHolder holder;
    return holder.pki;
}
