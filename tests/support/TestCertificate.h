#pragma once

#include <string>

namespace NetTesting {

struct TestCertificate {
    std::string certificatePem;
    std::string privateKeyPem;
};

// A fresh self-signed certificate (P-256, valid from an hour ago for a day) whose subject alternative name
// is `subjectAltName`, in OpenSSL's form: "IP:127.0.0.1", "DNS:example.test".
TestCertificate MakeTestCertificate(const std::string& subjectAltName);

} // namespace NetTesting
