#include "tools/fake_account_service/server/Certificates.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <cstdio>

namespace fakeaccount {
namespace {

std::string LastError() {
    char buffer[256];
    ERR_error_string_n(ERR_get_error(), buffer, sizeof buffer);
    return buffer;
}

bool AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (ext == nullptr) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

X509* NewCertificate(EVP_PKEY* key, const char* commonName, long serial) {
    X509* cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 60L * 60 * 24 * 30);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Local test realm"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    return cert;
}

}  // namespace

Certificates::~Certificates() {
    X509_free(server);
    EVP_PKEY_free(serverKey);
    X509_free(ca);
    EVP_PKEY_free(caKey);
}

bool Certificates::Make(std::string& error) {
    caKey = EVP_EC_gen("P-256");
    serverKey = EVP_EC_gen("P-256");
    if (caKey == nullptr || serverKey == nullptr) {
        error = "key generation failed: " + LastError();
        return false;
    }
    unsigned char serialBytes[4];
    RAND_bytes(serialBytes, sizeof serialBytes);
    const long serial = ((serialBytes[0] & 0x7F) << 24) | (serialBytes[1] << 16) | (serialBytes[2] << 8) | serialBytes[3];

    ca = NewCertificate(caKey, "Fake account service authority", serial);
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    if (!AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE") ||
        !AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign") ||
        !AddExtension(ca, ca, NID_subject_key_identifier, "hash") || X509_sign(ca, caKey, EVP_sha256()) == 0) {
        error = "authority certificate failed: " + LastError();
        return false;
    }

    server = NewCertificate(serverKey, "127.0.0.1", serial + 1);
    X509_set_issuer_name(server, X509_get_subject_name(ca));
    if (!AddExtension(server, ca, NID_basic_constraints, "critical,CA:FALSE") ||
        !AddExtension(server, ca, NID_key_usage, "critical,digitalSignature,keyEncipherment") ||
        !AddExtension(server, ca, NID_ext_key_usage, "serverAuth") ||
        !AddExtension(server, ca, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") ||
        !AddExtension(server, ca, NID_authority_key_identifier, "keyid:always") ||
        X509_sign(server, caKey, EVP_sha256()) == 0) {
        error = "server certificate failed: " + LastError();
        return false;
    }
    return true;
}

bool Certificates::Load(const std::string& certFile, const std::string& keyFile, std::string& error) {
    FILE* c = std::fopen(certFile.c_str(), "r");
    if (c == nullptr) {
        error = "cannot open " + certFile;
        return false;
    }
    server = PEM_read_X509(c, nullptr, nullptr, nullptr);
    std::fclose(c);
    FILE* k = std::fopen(keyFile.c_str(), "r");
    if (k == nullptr) {
        error = "cannot open " + keyFile;
        return false;
    }
    serverKey = PEM_read_PrivateKey(k, nullptr, nullptr, nullptr);
    std::fclose(k);
    if (server == nullptr || serverKey == nullptr) {
        error = "cannot read the certificate or key: " + LastError();
        return false;
    }
    return true;
}

bool Certificates::WriteCa(const std::string& path, std::string& error) const {
    if (ca == nullptr) {
        error = "no authority of our own (certificate given by file)";
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) {
        error = "cannot write " + path;
        return false;
    }
    const bool ok = PEM_write_X509(f, ca) == 1;
    std::fclose(f);
    if (!ok) error = "PEM write failed";
    return ok;
}

}  // namespace fakeaccount
