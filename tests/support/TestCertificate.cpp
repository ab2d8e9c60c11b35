/*
 * Builds a key and a certificate in memory with OpenSSL, signs the certificate with that same key
 * and returns both as PEM text. Nothing is written to disk, and each OpenSSL object is freed on
 * return or when a failed Check throws.
 */
#include "tests/support/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace NetTesting {

namespace {

// Free must return void, which is why the BIOs use BIO_free_all: BIO_free returns an int and would
// not fit.
template <class T, void (*Free)(T*)> using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

// The data belongs to the BIO and has no terminating zero, so it is copied by length while the BIO
// lives.
std::string Drain(BIO* bio)
{
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return std::string(data, static_cast<std::size_t>(size));
}

void Check(bool ok, const char* what)
{
    if (!ok) {
        throw std::runtime_error(std::string("Could not make the test certificate: ") + what);
    }
}

} // namespace

TestCertificate MakeTestCertificate(const std::string& subjectAltName)
{
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "key");
    Owned<X509, X509_free> certificate(X509_new());
    X509* cert = certificate.get();
    // Versions count from zero: 2 means X.509 v3, the one that allows extensions.
    Check(X509_set_version(cert, 2) == 1, "version");
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    Check(X509_set_pubkey(cert, key.get()) == 1, "public key");
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("Lanternfall test"), -1,
                               -1, 0);
    // Issuer equals subject, as self-signing needs; the name is copied, so the CN must be in it
    // already.
    Check(X509_set_issuer_name(cert, name) == 1, "issuer");

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> alternative(
        X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, subjectAltName.c_str()));
    // X509_add_ext stores a copy, so `alternative` still frees its own. Text that OpenSSL cannot
    // parse gives null and ends here.
    Check(alternative != nullptr && X509_add_ext(cert, alternative.get(), -1) == 1, "subject alternative name");
    // Signing comes last because the signature covers all fields set above; success returns the
    // signature's length, not 1.
    Check(X509_sign(cert, key.get(), EVP_sha256()) > 0, "signature");

    Owned<BIO, BIO_free_all> certificateText(BIO_new(BIO_s_mem()));
    Owned<BIO, BIO_free_all> keyText(BIO_new(BIO_s_mem()));
    Check(PEM_write_bio_X509(certificateText.get(), cert) == 1, "certificate text");
    Check(PEM_write_bio_PrivateKey(keyText.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1, "key text");
    return TestCertificate{Drain(certificateText.get()), Drain(keyText.get())};
}

} // namespace NetTesting
