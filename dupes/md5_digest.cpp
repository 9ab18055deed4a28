// md5_digest.cpp: MD5 digests through libmd (<md5.h>), the BSD message-digest library.
#include "dupes/md5_digest.h"

#include <md5.h>

// Hashes a block of bytes in one pass, where the context must be initialised, fed and finalised in
// that order, and turns the digest into hex text or a 64-bit number.
Md5Digest md5_digest(const void* data, std::size_t size) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, static_cast<const uint8_t*>(data), size);
    Md5Digest digest;
    MD5Final(digest.bytes, &context);
    return digest;
}

Md5Digest md5_digest(const std::string& text) { return md5_digest(text.data(), text.size()); }

std::string md5_hex(const Md5Digest& digest) {
    static const char hexDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (unsigned char byte : digest.bytes) {
        // High half first: the byte 0xa7 gives "a7".
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 15];
    }
    return text;
}

uint64_t md5_prefix64(const Md5Digest& digest) {
    uint64_t value = 0;
    for (int i = 0; i < 8; i++) {
        // Each shift makes room for the next byte, so the first ends up highest on any machine,
        // whatever its byte order.
        value = (value << 8) | digest.bytes[i];
    }
    return value;
}
