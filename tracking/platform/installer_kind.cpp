// What each kind is recognised by (the first that holds wins):
//   msi, wix   the OLE compound file signature D0 CF 11 E0 A1 B1 1A E1 at the
//              start, and msi.dll opening it as a package; wix when its
//              summary information's Creating Application (PID_APPNAME)
//              names a WiX compiler: "Windows Installer XML" (WiX 3), "WiX
//              Toolset" (WiX 4 and later), or wixl's "msitools".
//   burn       a PE file with a section named ".wixburn" (a WiX bundle's
//              engine keeps its container table there).
//   nullsoft   a PE file with NSIS's first header at a 512-byte boundary: 4
//              bytes of flags, EF BE AD DE, then "NullsoftInst" (the stub
//              looks for it only at such boundaries).
//   inno       a PE file holding "rDlPtS" (the start of Inno Setup's loader
//              offset table) or "Inno Setup Setup Data (" (the start of its
//              setup data).
//   exe        anything else: another PE file, or a file that is no program
//              at all (a batch file).
// An Advanced Installer program is not recognised: no marker of its own in
// its files could be verified here, so it counts as "exe" (a package it
// built counts as "msi", which is what it is).
//
// The markers are searched for in two parts, so that this program's own
// file, which holds the parts as separate texts, is never taken for one.

#include "tracking/platform/installer_kind.h"

#include "core/handles.h"
#include "core/io_error.h"
#include "core/long_path.h"
#include "core/text.h"
#include "tracking/platform/msi_package.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace tracking {
namespace {

constexpr unsigned char kCompoundFileSignature[] = {0xD0, 0xCF, 0x11, 0xE0,
                                                    0xA1, 0xB1, 0x1A, 0xE1};

class InstallerFile {
public:
    explicit InstallerFile(const std::string& path) : path_(path) {
        file_.Reset(::CreateFileW(core::LongPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        if (!file_) core::RaiseLastIoError(path);
    }

    // Up to `size` bytes from `offset`; fewer at the end of the file.
    std::string ReadAt(uint64_t offset, size_t size) const {
        LARGE_INTEGER where;
        where.QuadPart = static_cast<LONGLONG>(offset);
        if (!::SetFilePointerEx(file_.Get(), where, nullptr, FILE_BEGIN))
            core::RaiseLastIoError(path_);
        std::string bytes(size, '\0');
        size_t filled = 0;
        while (filled < size) {
            DWORD got = 0;
            if (!::ReadFile(file_.Get(), bytes.data() + filled,
                            static_cast<DWORD>(size - filled), &got, nullptr))
                core::RaiseLastIoError(path_);
            if (got == 0) break;
            filled += got;
        }
        bytes.resize(filled);
        return bytes;
    }

private:
    std::string path_;
    core::FileHandle file_;
};

uint16_t Word(const std::string& bytes, size_t at) {
    if (at + 2 > bytes.size()) return 0;
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
}

uint32_t Dword(const std::string& bytes, size_t at) {
    return Word(bytes, at) | static_cast<uint32_t>(Word(bytes, at + 2)) << 16;
}

std::string PeMachine(uint16_t machine) {
    switch (machine) {
        case IMAGE_FILE_MACHINE_I386: return "x86";
        case IMAGE_FILE_MACHINE_AMD64: return "x64";
        case 0xAA64: return "arm64";  // IMAGE_FILE_MACHINE_ARM64
        default: return {};
    }
}

struct PeHeader {
    uint16_t machine = 0;
    std::vector<std::string> sectionNames;
};

// The PE header of an "MZ" file; none for a DOS program or a file cut short.
std::optional<PeHeader> ReadPeHeader(const InstallerFile& file, const std::string& start) {
    const uint32_t at = Dword(start, 0x3C);  // e_lfanew
    const std::string head = file.ReadAt(at, 24);
    if (head.size() < 24 || head.compare(0, 4, std::string("PE\0\0", 4)) != 0)
        return std::nullopt;
    PeHeader header;
    header.machine = Word(head, 4);
    const uint16_t sections = Word(head, 6);
    const uint16_t optionalSize = Word(head, 20);
    const std::string table = file.ReadAt(uint64_t{at} + 24 + optionalSize, size_t{40} * sections);
    for (size_t i = 0; i + 40 <= table.size(); i += 40) {
        const std::string name = table.substr(i, 8);
        header.sectionNames.push_back(name.substr(0, name.find('\0')));
    }
    return header;
}

// A marker in two parts: `head` immediately followed by `tail`.
struct Marker {
    std::string_view head;
    std::string_view tail;
};

bool HoldsMarker(std::string_view bytes, const Marker& marker) {
    for (size_t at = bytes.find(marker.head); at != std::string_view::npos;
         at = bytes.find(marker.head, at + 1)) {
        if (bytes.substr(at + marker.head.size(), marker.tail.size()) == marker.tail) return true;
    }
    return false;
}

// NSIS's first header at the 512-byte boundary `at` of `bytes`.
bool NsisHeaderAt(std::string_view bytes, size_t at) {
    if (at + 20 > bytes.size()) return false;
    uint32_t signature = 0;
    std::memcpy(&signature, bytes.data() + at + 4, 4);
    return signature == 0xDEADBEEF && bytes.substr(at + 8, 8) == "Nullsoft" &&
           bytes.substr(at + 16, 4) == "Inst";
}

// The installer kind a PE file's data shows, read through in one pass;
// "exe" when it shows none.
std::string PeDataKind(const InstallerFile& file) {
    static constexpr Marker kInnoMarkers[] = {{"rDlPt", "S"}, {"Inno Setup Setup Data", " ("}};
    constexpr size_t kChunk = size_t{1} << 20;
    constexpr size_t kOverlap = 64;  // longer than every marker and NSIS's header
    bool inno = false;
    for (uint64_t offset = 0;; offset += kChunk) {
        // Each chunk starts at a 512-byte boundary and reaches a little into
        // the next, so a marker across the seam is found whole.
        const std::string chunk = file.ReadAt(offset, kChunk + kOverlap);
        for (size_t at = 0; at < std::min(chunk.size(), kChunk); at += 512) {
            if (NsisHeaderAt(chunk, at)) return "nullsoft";
        }
        for (const Marker& marker : kInnoMarkers) inno = inno || HoldsMarker(chunk, marker);
        if (chunk.size() <= kChunk) break;
    }
    return inno ? "inno" : "exe";
}

}  // namespace

std::string PackageMachine(const std::string& templateText) {
    const std::string platform =
        core::AsciiUpper(std::string_view(templateText).substr(0, templateText.find(';')));
    // A package marked for no 64-bit platform is run as a 32-bit one.
    if (platform.empty() || platform == "INTEL") return "x86";
    if (platform == "X64" || platform == "AMD64") return "x64";
    if (platform == "ARM64") return "arm64";
    return {};  // Intel64 (Itanium), Arm, or a list of several
}

bool BuiltByWix(const std::string& creatingApplication) {
    const std::string name = core::AsciiUpper(creatingApplication);
    return name.find("WINDOWS INSTALLER XML") != std::string::npos ||
           name.rfind("WIX TOOLSET", 0) == 0 || name.rfind("MSITOOLS", 0) == 0;
}

void ReadInstallerKind(const std::string& path, InstallerIdentity& identity) {
    const InstallerFile file(path);
    const std::string start = file.ReadAt(0, 64);
    identity.kind = "exe";
    identity.machine.clear();
    if (start.size() >= sizeof kCompoundFileSignature &&
        std::memcmp(start.data(), kCompoundFileSignature, sizeof kCompoundFileSignature) == 0) {
        if (std::optional<MsiPackageFacts> package = ReadMsiPackage(path)) {
            identity.kind = BuiltByWix(package->creatingApplication) ? "wix" : "msi";
            identity.machine = PackageMachine(package->templateText);
            identity.productCode = package->productCode;
            identity.upgradeCode = package->upgradeCode;
            identity.productVersion = package->productVersion;
        } else {
            identity.machine = "neutral";  // another compound file: no program
        }
        return;
    }
    if (start.size() < 0x40 || start.compare(0, 2, "MZ") != 0) {
        identity.machine = "neutral";  // a batch file, a script: any machine runs it
        return;
    }
    const std::optional<PeHeader> pe = ReadPeHeader(file, start);
    if (!pe) return;  // a DOS program: no machine of these names
    identity.machine = PeMachine(pe->machine);
    const auto& names = pe->sectionNames;
    if (std::find(names.begin(), names.end(), ".wixburn") != names.end()) {
        identity.kind = "burn";
        return;
    }
    identity.kind = PeDataKind(file);
}

}  // namespace tracking
