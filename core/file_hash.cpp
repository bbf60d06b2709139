/*
 * Computes a file's SHA-256 by streaming it in blocks through the Windows functions in bcrypt.dll,
 * which are looked up at the first hash. FileSha256 opens the file, then an algorithm handle, then
 * a hash handle, and formats the finished digest as hex. Each handle sits in an owner, so a throw
 * at a later step still closes it. Failed system calls surface as IoError with the caller's path.
 */
#include "core/file_hash.h"

#include "core/handles.h"
#include "core/io_error.h"
#include "core/lazy_proc.h"
#include "core/long_path.h"

#include <windows.h>

#include <bcrypt.h>

#include <vector>

namespace core {
namespace {

// The provider is loaded on the first hash: only a capture needs it, and
// importing it would load it, with Wine's TLS libraries, into every run.
struct HashProvider {
    template <typename Function>
    static Function* Load(const char* name) {
        return core::LazyProc<Function>("bcrypt.dll", name);
    }

    // decltype only reads the declared prototype; the function is not referenced, so no import of
    // the DLL arises.
    decltype(::BCryptOpenAlgorithmProvider)* open =
        Load<decltype(::BCryptOpenAlgorithmProvider)>("BCryptOpenAlgorithmProvider");
    decltype(::BCryptCloseAlgorithmProvider)* close =
        Load<decltype(::BCryptCloseAlgorithmProvider)>("BCryptCloseAlgorithmProvider");
    decltype(::BCryptCreateHash)* createHash =
        Load<decltype(::BCryptCreateHash)>("BCryptCreateHash");
    decltype(::BCryptDestroyHash)* destroyHash =
        Load<decltype(::BCryptDestroyHash)>("BCryptDestroyHash");
    decltype(::BCryptHashData)* hashData = Load<decltype(::BCryptHashData)>("BCryptHashData");
    decltype(::BCryptFinishHash)* finishHash =
        Load<decltype(::BCryptFinishHash)>("BCryptFinishHash");

    // A missing export leaves its pointer null, so this must hold before any of them is called.
    bool Loaded() const {
        return open && close && createHash && destroyHash && hashData && finishHash;
    }
};

const HashProvider& Provider() {
    // Built once, even when several threads arrive together; a failed lookup is therefore kept for
    // the rest of the process.
    static const HashProvider provider;
    return provider;
}

struct AlgorithmTraits {
    using Type = BCRYPT_ALG_HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { Provider().close(h, 0); }
};
struct HashTraits {
    using Type = BCRYPT_HASH_HANDLE;
    static Type Invalid() noexcept { return nullptr; }
    static void Close(Type h) noexcept { Provider().destroyHash(h); }
};

constexpr size_t kDigestSize = 32;

// A provider failure is not a file's fault; it is raised as the file's
// error all the same, so the caller records it against the file.
void Check(NTSTATUS status, const std::string& path) {
    // NTSTATUS is signed: warnings and errors are negative, success and informational codes are
    // not.
    if (status < 0) throw IoError(ERROR_GEN_FAILURE, path);
}

}  // namespace

std::string FileSha256(const std::string& path) {
    FileHandle file(::CreateFileW(LongPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) RaiseLastIoError(path);

    const HashProvider& provider = Provider();
    if (!provider.Loaded()) throw IoError(ERROR_PROC_NOT_FOUND, path);
    UniqueHandle<AlgorithmTraits> algorithm;
    Check(provider.open(algorithm.Receive(), BCRYPT_SHA256_ALGORITHM, nullptr, 0), path);
    // Declared after the algorithm so that it is destroyed first, while the provider it was
    // created from is still open.
    UniqueHandle<HashTraits> hash;
    Check(provider.createHash(algorithm.Get(), hash.Receive(), nullptr, 0, nullptr, 0, 0), path);

    std::vector<unsigned char> buffer(1 << 16);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(file.Get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                        nullptr)) {
            RaiseLastIoError(path);
        }
        // A successful read of zero bytes is the end of the file; an empty file comes here at once
        // and yields the digest of no data.
        if (got == 0) break;
        Check(provider.hashData(hash.Get(), buffer.data(), got, 0), path);
    }
    unsigned char digest[kDigestSize];
    Check(provider.finishHash(hash.Get(), digest, kDigestSize, 0), path);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        // High half first: byte 0xA7 gives indexes 10 and 7, hence "a7".
        text += kHex[byte >> 4];
        text += kHex[byte & 15];
    }
    return text;
}

}  // namespace core
