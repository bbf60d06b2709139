/*
 * Reads the whole file into memory, hashes it in a single CryptoAPI call and spells the 32-byte
 * digest as hex text.
 */
#include "tests/undo/other_sha256.h"

#include "tests/support/file_fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <wincrypt.h>

namespace undotest {

std::string OtherSha256(const std::string& path) {
    const std::string bytes = testsupport::ReadFileBytes(path);
    HCRYPTPROV provider = 0;
    // Hashing needs no stored key, so CRYPT_VERIFYCONTEXT asks for a provider without a persistent
    // key container.
    EXPECT_TRUE(
        ::CryptAcquireContextA(&provider, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT));
    HCRYPTHASH hash = 0;
    EXPECT_TRUE(::CryptCreateHash(provider, CALG_SHA_256, 0, 0, &hash));
    EXPECT_TRUE(::CryptHashData(hash, reinterpret_cast<const BYTE*>(bytes.data()),
                                static_cast<DWORD>(bytes.size()), 0));
    BYTE digest[32];
    DWORD size = sizeof digest;
    EXPECT_TRUE(::CryptGetHashParam(hash, HP_HASHVAL, digest, &size, 0));
    ::CryptDestroyHash(hash);
    ::CryptReleaseContext(provider, 0);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (BYTE byte : digest) {
        // The high four bits go first, so the byte 0x3A adds "3a" and 0x05 keeps its leading zero.
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace undotest
