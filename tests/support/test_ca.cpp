#include "support/test_ca.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

namespace tavonix::testing {
namespace {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertFree {
  void operator()(X509* cert) const { X509_free(cert); }
};
struct FileClose {
  void operator()(FILE* file) const { std::fclose(file); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("test CA: ") + what + " failed");
}

Key newKey() {
  Key key(EVP_EC_gen("P-256"));
  check(key != nullptr, "EC key generation");
  return key;
}

void addExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  check(extension != nullptr, "extension");
  const int added = X509_add_ext(cert, extension, -1);
  X509_EXTENSION_free(extension);
  check(added == 1, "adding an extension");
}

// A certificate for key with the given common name, signed by issuerKey
// (issuer null: self-signed).
Cert newCert(EVP_PKEY* key, const char* commonName, long serial, X509* issuer, EVP_PKEY* issuerKey) {
  Cert cert(X509_new());
  check(cert != nullptr, "X509_new");
  X509* c = cert.get();
  X509_set_version(c, X509_VERSION_3);
  ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), 86400);
  X509_set_pubkey(c, key);
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1,
                             -1, 0);
  X509_set_issuer_name(c, issuer != nullptr ? X509_get_subject_name(issuer) : name);
  X509* signer = issuer != nullptr ? issuer : c;
  addExtension(c, signer, NID_subject_key_identifier, "hash");
  if (issuer == nullptr) {
    addExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE,pathlen:0");
    addExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    addExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
    addExtension(c, signer, NID_key_usage, "critical,digitalSignature");
    addExtension(c, signer, NID_ext_key_usage, "serverAuth");
    addExtension(c, signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost");
    addExtension(c, signer, NID_authority_key_identifier, "keyid,issuer");
  }
  check(X509_sign(c, issuerKey, EVP_sha256()) > 0, "signing");
  return cert;
}

std::unique_ptr<FILE, FileClose> openForWriting(const std::filesystem::path& path) {
  std::unique_ptr<FILE, FileClose> file(std::fopen(path.c_str(), "w"));
  check(file != nullptr, "opening a PEM file");
  return file;
}

}  // namespace

TestCA::TestCA() {
  const Key caKey = newKey();
  const Cert ca = newCert(caKey.get(), "Tavonix Test CA", 1, nullptr, caKey.get());
  const Key serverKey = newKey();
  const Cert server = newCert(serverKey.get(), "127.0.0.1", 2, ca.get(), caKey.get());

  check(PEM_write_X509(openForWriting(caFile()).get(), ca.get()) == 1, "writing the CA");
  check(PEM_write_X509(openForWriting(certFile()).get(), server.get()) == 1, "writing the certificate");
  check(PEM_write_PrivateKey(openForWriting(keyFile()).get(), serverKey.get(), nullptr, nullptr, 0, nullptr,
                             nullptr) == 1,
        "writing the key");
}

}  // namespace tavonix::testing
