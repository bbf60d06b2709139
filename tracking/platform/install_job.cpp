#include "tracking/platform/install_job.h"

#include "core/lazy_proc.h"
#include "core/text.h"

#include <algorithm>
#include <system_error>

namespace tracking {

InstallJob::InstallJob() : job_(::CreateJobObjectA(nullptr, nullptr)) {
    if (!job_) {
        throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                "CreateJobObject");
    }
    // Processes may leave the job when they ask to: an installer that starts a
    // program outside any job must not fail because of us.
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
    ::SetInformationJobObject(job_.Get(), JobObjectExtendedLimitInformation, &limits,
                              sizeof limits);
    port_.Reset(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
    if (port_) {
        JOBOBJECT_ASSOCIATE_COMPLETION_PORT association{job_.Get(), port_.Get()};
        if (!::SetInformationJobObject(job_.Get(), JobObjectAssociateCompletionPortInformation,
                                       &association, sizeof association)) {
            port_.Reset();
        }
    }
}

bool InstallJob::QueryActiveProcesses(unsigned long& count) const {
    JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
    if (!::QueryInformationJobObject(job_.Get(), JobObjectBasicAccountingInformation, &accounting,
                                     sizeof accounting, nullptr)) {
        return false;
    }
    count = accounting.ActiveProcesses;
    return true;
}

unsigned long InstallJob::ActiveProcesses() const {
    unsigned long count = 0;
    QueryActiveProcesses(count);
    return count;
}

bool InstallJob::WaitUntilEmpty(unsigned long timeoutMs) const {
    // The count is the truth; the port's "no active process" message only ends
    // the sleep early. Polling covers a system that sends no messages; a count
    // that cannot be read leaves the port's message as the only sign.
    constexpr DWORD kPollMs = 100;
    const ULONGLONG start = ::GetTickCount64();
    for (;;) {
        unsigned long count = 0;
        const bool counted = QueryActiveProcesses(count);
        if (counted && count == 0) return true;
        if (!counted && !port_) return true;  // nothing left to wait on
        const ULONGLONG waited = ::GetTickCount64() - start;
        if (timeoutMs != INFINITE && waited >= timeoutMs) return false;
        const DWORD slice =
            timeoutMs == INFINITE
                ? kPollMs
                : static_cast<DWORD>(std::min<ULONGLONG>(kPollMs, timeoutMs - waited));
        if (port_) {
            DWORD message = 0;
            ULONG_PTR key = 0;
            LPOVERLAPPED overlapped = nullptr;
            if (::GetQueuedCompletionStatus(port_.Get(), &message, &key, &overlapped, slice) &&
                message == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
                return true;
            }
        } else {
            ::Sleep(slice);
        }
    }
}

std::vector<unsigned long> InstallJob::ProcessIds() const {
    // The list's size field is counted in ULONG_PTR slots; room for a few
    // hundred processes is plenty for one installation.
    constexpr size_t kSlots = 512;
    std::vector<ULONG_PTR> buffer(kSlots + 2);
    auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(buffer.data());
    const DWORD size = static_cast<DWORD>(buffer.size() * sizeof(ULONG_PTR));
    if (!::QueryInformationJobObject(job_.Get(), JobObjectBasicProcessIdList, list, size,
                                     nullptr) &&
        ::GetLastError() != ERROR_MORE_DATA) {
        return {};
    }
    std::vector<unsigned long> ids;
    for (DWORD i = 0; i < list->NumberOfProcessIdsInList; ++i)
        ids.push_back(static_cast<unsigned long>(list->ProcessIdList[i]));
    return ids;
}

std::vector<std::string> InstallJob::RunningPrograms() const {
    std::vector<std::string> programs;
    for (unsigned long id : ProcessIds()) {
        std::string name = "?";
        core::KernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id));
        char path[MAX_PATH * 4];
        DWORD length = sizeof path;
        if (process && ::QueryFullProcessImageNameA(process.Get(), 0, path, &length))
            name = std::string(core::FileNamePart(std::string_view(path, length)));
        programs.push_back(name + " (" + std::to_string(id) + ")");
    }
    return programs;
}

void EnsureDesktopRunning() {
    if (auto desktop =
            core::LazyProc<decltype(::GetDesktopWindow)>("user32.dll", "GetDesktopWindow")) {
        desktop();
    }
}

}  // namespace tracking
