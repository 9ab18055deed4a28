// md5_digest.h: MD5 digests of byte strings, computed by the system's message-digest library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct Md5Digest {
    unsigned char bytes[16];
};

// The MD5 digest of the `size` bytes at `data`.
Md5Digest md5_digest(const void* data, std::size_t size);
Md5Digest md5_digest(const std::string& text);

// The digest in 32 lower-case hex digits.
std::string md5_hex(const Md5Digest& digest);
// The first eight bytes of the digest read big-endian: its first 16 hex digits as a number.
uint64_t md5_prefix64(const Md5Digest& digest);
