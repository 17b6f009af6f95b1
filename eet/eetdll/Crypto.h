#pragma once
// The OpenSSL side of a sending: the taxpayer's key and certificate from
// the PKCS#12 file, RSA-SHA256 signatures, digests and their text forms.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace eetdll {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};

struct Credentials {
    std::unique_ptr<EVP_PKEY, KeyFree> key;
    std::unique_ptr<X509, CertFree> cert;
    explicit operator bool() const { return key && cert; }
};

// Makes OpenSSL able to read the older PKCS#12 files (RC2, 3DES) besides the
// current ones. Safe to call more than once.
void loadOpenSslProviders();

// The RSA 2048 key and its certificate; empty credentials and `error`
// (Czech, never with the password) when the file cannot be used.
Credentials loadCredentials(const std::filesystem::path& file, const std::string& password,
                            std::string& error);

// RSA PKCS#1 v1.5 signature with SHA-256, raw bytes. Throws on failure.
std::string signSha256(EVP_PKEY* key, std::string_view data);

std::string sha1(std::string_view data);
std::string sha256(std::string_view data);
std::string base64(std::string_view data);
std::string upperHex(std::string_view data);
// The certificate in DER.
std::string certificateDer(X509* cert);
// A random UUID of version 4, lower-case.
std::string newUuid();

} // namespace eetdll
