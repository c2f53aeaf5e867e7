#pragma once
// SHA-256 of a block of bytes as lower-case hex, for golden hashes of
// rendered audio (the values hashed as little-endian 16-bit integers).
#include <openssl/evp.h>

#include <cstddef>
#include <cstdio>
#include <string>

inline std::string Sha256Hex(const void* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data, size, digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char byte[3];
    std::snprintf(byte, sizeof byte, "%02x", digest[i]);
    hex += byte;
  }
  return hex;
}
