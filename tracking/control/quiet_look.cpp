#include "tracking/control/quiet_look.h"

#include "core/abort.h"
#include "core/file_exists.h"
#include "core/handles.h"
#include "core/io_error.h"
#include "core/status.h"
#include "core/work_files.h"
#include "tracking/background/background_changes.h"
#include "tracking/pictures/block_comparisons.h"
#include "tracking/platform/launcher.h"
#include "tracking/pictures/pictures.h"

#include <windows.h>

namespace tracking {
namespace {

constexpr DWORD kPollMs = 100;
// Our harmless program ends at once; one that hangs is not waited for longer.
constexpr DWORD kIdleProgramLimitMs = 30000;

bool Aborted() {
    return core::AbortRequested();
}

// Starts the harmless program and waits for its end, the abort polled.
// False when the run was aborted meanwhile.
bool RunIdleProgram(const RunDescription& run) {
    const std::string program = IdleProgramPath(run.consoleInstaller);
    core::ReportStatus(run.status, "Quiet look: starting", program);
    FinishSignal finished;
    if (!LaunchInstaller(program, "", finished.Notice())) core::RaiseLastIoError(program);
    for (DWORD waited = 0; waited < kIdleProgramLimitMs; waited += kPollMs) {
        if (finished.Wait(kPollMs)) return true;
        if (Aborted()) return false;
    }
    return true;
}

// The wait itself, the seconds left on the status line.
bool WaitQuietly(const RunDescription& run) {
    for (unsigned long left = run.quietLookSeconds; left > 0; --left) {
        core::ReportStatus(run.status, "Quiet look: nothing is installing",
                           std::to_string(left) + (left == 1 ? " second left" : " seconds left"));
        for (DWORD waited = 0; waited < 1000; waited += kPollMs) {
            ::Sleep(kPollMs);
            if (Aborted()) return false;
        }
    }
    return true;
}

// Every entry that changed between the before- and the control pictures.
QuietLookChanges ChangesDuringQuietLook(const RunDescription& run, const WorkFileSet& files) {
    QuietLookChanges changes;
    core::ChangeRecords records;
    CompareDisk(run, files, records);
    changes.Add(records, QuietLookBlockName(BlockKind::Disk));
    if (IsDosExeType(run.exeType)) return changes;
    for (const IniWorkFiles& ini : files.ini) {
        core::ChangeRecords().swap(records);
        CompareIni(run, ini, records);
        changes.Add(records, QuietLookBlockName(BlockKind::Ini, ini.item));
    }
    core::ChangeRecords().swap(records);
    CompareRegistry(run, files, records);
    changes.Add(records, QuietLookBlockName(BlockKind::Registry));
    return changes;
}

void MovePicture(const std::string& control, const std::string& before) {
    if (!core::IsExistingFile(control)) return;
    if (!::MoveFileExA(control.c_str(), before.c_str(), MOVEFILE_REPLACE_EXISTING))
        core::RaiseLastIoError(before);
}

// The control pictures, taken in the after-phase's names, become the
// before-pictures the report compares with.
void MakeControlPicturesBefore(const WorkFileSet& files) {
    MovePicture(files.directory[kAfter], files.directory[kBefore]);
    MovePicture(files.registry[kAfter], files.registry[kBefore]);
    MovePicture(files.devices[kAfter], files.devices[kBefore]);
    // The registry's full data goes with its picture, when undo keeps it.
    MovePicture(files.registryFullData[kAfter], files.registryFullData[kBefore]);
    for (const IniWorkFiles& ini : files.ini) {
        MovePicture(ini.snapshot[kAfter], ini.snapshot[kBefore]);
        if (ini.tracksDevices) MovePicture(ini.devices[kAfter], ini.devices[kBefore]);
    }
}

}  // namespace

std::string IdleProgramPath(bool console) {
    return core::ProgramDir() + std::string(console ? kIdleConsoleProgram : kIdleProgram);
}

bool IsConsoleInstaller(const std::string& program, int32_t exeType) {
    if (IsDosExeType(exeType)) return true;
    core::FileHandle file(::CreateFileA(program.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, 0, nullptr));
    if (!file.Valid()) return false;
    IMAGE_DOS_HEADER dos{};
    DWORD read = 0;
    if (!::ReadFile(file.Get(), &dos, sizeof dos, &read, nullptr) || read != sizeof dos ||
        dos.e_magic != IMAGE_DOS_SIGNATURE)
        return false;
    if (::SetFilePointer(file.Get(), dos.e_lfanew, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER)
        return false;
    // The subsystem sits at the same place in 32- and 64-bit optional headers.
    IMAGE_NT_HEADERS32 nt{};
    if (!::ReadFile(file.Get(), &nt, sizeof nt, &read, nullptr) || read != sizeof nt ||
        nt.Signature != IMAGE_NT_SIGNATURE)
        return false;
    return nt.OptionalHeader.Subsystem == IMAGE_SUBSYSTEM_WINDOWS_CUI;
}

PhaseEnd RunQuietLook(RunDescription& run, const WorkFileSet& files) {
    if (!RunIdleProgram(run) || !WaitQuietly(run)) return PhaseEnd::Aborted;
    core::ReportStatus(run.status, "Quiet look: recording the control pictures", "");
    if (!RecordPictures(run, files, kAfter, kBefore)) return PhaseEnd::Aborted;
    const QuietLookChanges changes = ChangesDuringQuietLook(run, files);
    if (Aborted()) return PhaseEnd::Aborted;
    changes.Save(files.quietLook);
    MakeControlPicturesBefore(files);
    ::GetSystemTimeAsFileTime(&run.startTime);
    return PhaseEnd::Completed;
}

}  // namespace tracking
