#include "tracking/control/run_lock.h"

#include "core/long_path.h"
#include "core/text.h"

#include <windows.h>

#include <cstdint>
#include <cwchar>
#include <utility>

namespace tracking {

RunLock::RunLock(RunLock&& other) noexcept
    : mutex_(std::move(other.mutex_)), held_(std::exchange(other.held_, false)) {}

RunLock& RunLock::operator=(RunLock&& other) noexcept {
    if (this != &other) {
        Release();
        mutex_ = std::move(other.mutex_);
        held_ = std::exchange(other.held_, false);
    }
    return *this;
}

RunLock::~RunLock() {
    Release();
}

RunLock RunLock::TryTake(const std::string& programDir) {
    RunLock lock;
    const std::wstring name = RunLockName(programDir);
    lock.mutex_.Reset(::CreateMutexW(nullptr, FALSE, name.c_str()));
    // No handle at all (another user's lock that this one may not open, say):
    // someone holds it.
    if (!lock.mutex_) return lock;
    // An abandoned mutex belonged to a process that ended without letting go
    // (a crash, a power cut during its run): its run is over, the lock is free.
    const DWORD wait = ::WaitForSingleObject(lock.mutex_.Get(), 0);
    lock.held_ = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    return lock;
}

void RunLock::Release() {
    if (held_) ::ReleaseMutex(mutex_.Get());
    held_ = false;
    mutex_.Reset();
}

std::wstring RunLockName(const std::string& programDir) {
    std::wstring folder = core::Wide(programDir);
    while (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/')) folder.pop_back();
    for (wchar_t& c : folder) {
        if (c == L'/') c = L'\\';
    }
    folder = core::UpperCase(std::wstring_view(folder));
    // Object names may not hold backslashes and are limited in length, so the
    // folder is folded into a 64-bit FNV-1a digest of its upper-case UTF-16 text.
    uint64_t digest = 1469598103934665603ull;
    for (wchar_t c : folder) {
        digest = (digest ^ static_cast<uint16_t>(c)) * 1099511628211ull;
    }
    wchar_t name[64];
    std::swprintf(name, 64, L"Global\\Sentrix.RunLock.%016llx",
                  static_cast<unsigned long long>(digest));
    return name;
}

std::string RunLockBusyText(const std::string& programDir) {
    return "Another Sentrix run is using this folder (" + programDir +
           "): its work files are in use. Finish or close that run first.";
}

}  // namespace tracking
