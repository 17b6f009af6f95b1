/*
 * Wraps the OpenSSL calls a sending needs behind plain string functions. loadCredentials first
 * makes sure the providers are loaded, then reads a PKCS#12 file into owned key and certificate
 * handles. signSha256, sha1, sha256, base64, upperHex and certificateDer turn bytes into the
 * signatures, digests and text forms the message carries. Failures become Czech texts:
 * loadCredentials returns them through its error argument, and the helpers signSha256, digest,
 * certificateDer and newUuid throw std::runtime_error. newUuid draws the message identifier from
 * OpenSSL's random generator.
 */
#include "eet/eetdll/Crypto.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace eetdll {

namespace {

// Takes the most recent queued error and empties the whole queue, so stale errors do not appear in
// a later message; the result is empty when nothing is queued.
std::string lastOpenSslError() {
    const unsigned long code = ERR_peek_last_error();
    ERR_clear_error();
    if (code == 0)
        return {};
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

std::string displayName(const std::filesystem::path& file) {
    // The path is converted to UTF-8 bytes, since every error text in the library is UTF-8.
    const std::u8string name = file.u8string();
    return std::string(name.begin(), name.end());
}

std::string digest(const EVP_MD* md, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), out, &length, md, nullptr) != 1)
        throw std::runtime_error("výpočet otisku selhal");
    return std::string(reinterpret_cast<const char*>(out), length);
}

struct P12Free {
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};

} // namespace

void loadOpenSslProviders() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Loading one provider by name stops OpenSSL from loading the
        // default one by itself, so both are named. The handles are kept
        // for the life of the process: the host may use OpenSSL too.
        OSSL_PROVIDER_load(nullptr, "default");
        // The returned handles are not checked, and any errors they queue are cleared so they
        // cannot surface in a later lastOpenSslError.
        OSSL_PROVIDER_load(nullptr, "legacy");
        ERR_clear_error();
    });
}

Credentials loadCredentials(const std::filesystem::path& file, const std::string& password,
                            std::string& error) {
    loadOpenSslProviders();
    Credentials result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "Soubor certifikátu „" + displayName(file) + "“ nelze otevřít";
        return result;
    }
    // The whole file is read into memory and decoded as DER; d2i advances p, which is not used
    // afterwards.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::unique_ptr<PKCS12, P12Free> p12(d2i_PKCS12(nullptr, &p, static_cast<long>(bytes.size())));
    if (!p12) {
        ERR_clear_error();
        error = "Soubor certifikátu „" + displayName(file) + "“ není certifikát PKCS#12";
        return result;
    }
    // Checking the MAC first gives a wrong password its own message instead of a generic read
    // error; a file without a MAC skips this check.
    if (PKCS12_mac_present(p12.get()) && PKCS12_verify_mac(p12.get(), password.c_str(), -1) != 1) {
        ERR_clear_error();
        error = "Heslo k certifikátu „" + displayName(file) + "“ nesouhlasí (CertHeslo v eet.ini)";
        return result;
    }
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int parsed = PKCS12_parse(p12.get(), password.c_str(), &key, &cert, &chain);
    // Any further certificates from the file are freed at once, so only the key and the leaf
    // certificate are kept.
    sk_X509_pop_free(chain, X509_free);
    // Ownership passes to result before the check, so a partial parse is freed when Credentials{}
    // is returned.
    result.key.reset(key);
    result.cert.reset(cert);
    if (parsed != 1 || !result) {
        error = "Certifikát „" + displayName(file) + "“ nelze přečíst: " + lastOpenSslError();
        return Credentials{};
    }
    if (!EVP_PKEY_is_a(result.key.get(), "RSA") || EVP_PKEY_get_bits(result.key.get()) != 2048) {
        error = "Klíč certifikátu „" + displayName(file) + "“ není RSA 2048, jak EET žádá";
        return Credentials{};
    }
    // This rejects a file whose certificate belongs to a different key than the one stored beside
    // it.
    if (X509_check_private_key(result.cert.get(), result.key.get()) != 1) {
        ERR_clear_error();
        error = "Klíč a certifikát v „" + displayName(file) + "“ k sobě nepatří";
        return Credentials{};
    }
    return result;
}

std::string signSha256(EVP_PKEY* key, std::string_view data) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    std::size_t length = 0;
    // The first EVP_DigestSign call, with a null buffer, only reports the maximum signature
    // length, which is 256 bytes for an RSA 2048 key.
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key) != 1 ||
        EVP_DigestSign(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size()) != 1)
        throw std::runtime_error("podpis klíčem certifikátu selhal: " + lastOpenSslError());
    std::string signature(length, '\0');
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1)
        throw std::runtime_error("podpis klíčem certifikátu selhal: " + lastOpenSslError());
    // The second call stores the actual length written, which may be shorter than the maximum.
    signature.resize(length);
    return signature;
}

std::string sha1(std::string_view data) {
    return digest(EVP_sha1(), data);
}

std::string sha256(std::string_view data) {
    return digest(EVP_sha256(), data);
}

std::string base64(std::string_view data) {
    // The buffer holds four characters per started group of three bytes, plus one for the NUL that
    // EVP_EncodeBlock writes: 20 bytes give 4*7+1 = 29, later trimmed to 28.
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string upperHex(std::string_view data) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(data.size() * 2);
    for (const char c : data) {
        const auto b = static_cast<unsigned char>(c);
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

std::string certificateDer(X509* cert) {
    unsigned char* der = nullptr;
    // With a null output pointer, i2d_X509 allocates the buffer itself, and it is then freed with
    // OPENSSL_free.
    const int length = i2d_X509(cert, &der);
    if (length <= 0)
        throw std::runtime_error("certifikát nelze zapsat");
    std::string out(reinterpret_cast<const char*>(der), static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return out;
}

std::string newUuid() {
    unsigned char b[16];
    if (RAND_bytes(b, sizeof b) != 1)
        throw std::runtime_error("náhodné číslo zprávy nelze vytvořit");
    // These lines set the version nibble to 4 and the top two variant bits to 10, which become the
    // digits isFik checks at text indices 14 and 19.
    b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
    std::string hex = upperHex(std::string_view(reinterpret_cast<const char*>(b), sizeof b));
    for (char& c : hex)
        c = static_cast<char>(c >= 'A' ? c + ('a' - 'A') : c);
    // The hex digits are split into groups of 8, 4, 4, 4 and 12.
    return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) +
           "-" + hex.substr(20);
}

} // namespace eetdll
