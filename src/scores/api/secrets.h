// Hashes and keys, through OpenSSL's libcrypto.
#pragma once

#include <string>

// SHA-256 of the bytes, lowercase hex.
std::string Sha256Hex(const void* data, std::size_t size);
inline std::string Sha256Hex(const std::string& text) {
    return Sha256Hex(text.data(), text.size());
}
// A fresh secret: 32 random bytes from the system's generator, as hex.
std::string NewSecretKey();
// Equal strings, in a time that does not depend on where they differ.
bool SameSecret(const std::string& a, const std::string& b);
