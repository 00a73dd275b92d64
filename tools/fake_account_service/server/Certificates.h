#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <string>

namespace fakeaccount {

// A certificate authority and a server certificate for 127.0.0.1 and localhost signed by it, made
// fresh (EC P-256, SHA-256), or read from PEM files.
struct Certificates {
    EVP_PKEY* caKey = nullptr;
    X509* ca = nullptr;
    EVP_PKEY* serverKey = nullptr;
    X509* server = nullptr;

    Certificates() = default;
    Certificates(const Certificates&) = delete;
    Certificates& operator=(const Certificates&) = delete;
    ~Certificates();

    bool Make(std::string& error);
    bool Load(const std::string& certFile, const std::string& keyFile, std::string& error);
    // Writes the authority's certificate as PEM (what clients trust).
    bool WriteCa(const std::string& path, std::string& error) const;
};

}  // namespace fakeaccount
