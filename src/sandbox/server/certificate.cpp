#include "sandbox/server/certificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/base/files.h"

namespace sandbox {
namespace {

constexpr long kDay = 24 * 60 * 60;
constexpr long kLifetime = 20 * 365 * kDay;

void Require(bool succeeded) {
    if (!succeeded) throw std::runtime_error("cannot make a certificate");
}

template <class T, class Free>
std::unique_ptr<T, Free> Own(T* object, Free free) {
    Require(object != nullptr);
    return {object, free};
}

void AddExtension(X509* certificate, int kind, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    const auto extension = Own(X509V3_EXT_conf_nid(nullptr, &context, kind, value), X509_EXTENSION_free);
    Require(X509_add_ext(certificate, extension.get(), -1));
}

void SelfSign(X509* certificate, EVP_PKEY* key, const std::string& host) {
    const auto* commonName = reinterpret_cast<const unsigned char*>("Quillmere sandbox");
    X509_NAME* const name = X509_get_subject_name(certificate);
    Require(X509_set_version(certificate, X509_VERSION_3) && ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1) &&
            X509_gmtime_adj(X509_getm_notBefore(certificate), -kDay) &&
            X509_gmtime_adj(X509_getm_notAfter(certificate), kLifetime) &&
            X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, commonName, -1, -1, 0) &&
            X509_set_issuer_name(certificate, name) && X509_set_pubkey(certificate, key));
    // Trusting it vouches for this machine's loopback and the address it listens on, and for nothing else.
    AddExtension(certificate, NID_basic_constraints, "critical,CA:FALSE");
    std::string names = "IP:127.0.0.1,DNS:localhost";
    if (host != "127.0.0.1") names += ",IP:" + host;
    AddExtension(certificate, NID_subject_alt_name, names.c_str());
    Require(X509_sign(certificate, key, EVP_sha256()) > 0);
}

template <class WritePem>
void Save(const std::filesystem::path& file, Files::Access access, WritePem writePem) {
    const auto memory = Own(BIO_new(BIO_s_mem()), BIO_free);
    Require(writePem(memory.get()));
    char* text = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &text);
    if (const std::error_code error = Files::Write(file, std::string_view(text, size), access))
        throw std::runtime_error("cannot write " + file.string() + ": " + error.message());
}

// Whether the certificate in that file vouches for the address; one that does not read counts as not.
bool Covers(const std::filesystem::path& file, const std::string& host) {
    const std::optional<std::string> text = Files::Read(file);
    if (!text) return false;
    const std::unique_ptr<BIO, decltype(&BIO_free)> memory(
        BIO_new_mem_buf(text->data(), static_cast<int>(text->size())), BIO_free);
    if (!memory) return false;
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(
        PEM_read_bio_X509(memory.get(), nullptr, nullptr, nullptr), X509_free);
    return certificate && X509_check_ip_asc(certificate.get(), host.c_str(), 0) == 1;
}

}  // namespace

Certificate Certificate::In(const std::filesystem::path& folder, const std::string& host) {
    const Certificate files{folder / "ca.pem", folder / "key.pem"};
    if (Files::IsFile(files.file) && Files::IsFile(files.keyFile) && Covers(files.file, host)) return files;

    const auto key = Own(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const auto certificate = Own(X509_new(), X509_free);
    SelfSign(certificate.get(), key.get(), host);
    // The certificate goes first and comes last, so that an interrupted run never leaves one with the wrong key.
    Files::Remove(files.file);
    Save(files.keyFile, Files::Access::OwnerOnly,
         [&](BIO* out) { return PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    Save(files.file, Files::Access::Everyone, [&](BIO* out) { return PEM_write_bio_X509(out, certificate.get()); });
    return files;
}

}  // namespace sandbox
