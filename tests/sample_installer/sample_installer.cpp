// A small install program with known effects, for end-to-end runs and the
// demo. `--prepare` lays down the state before an install; without it the
// program installs: it adds, changes and deletes files and folders, INI
// sections and keys, SYSTEM.INI device lines, and registry keys and values.
//
//   sample_installer [--prepare] [--dir DIR] [--ini FILE] [--system-ini FILE]
//                    [--reg HKCU|HKLM\PATH] [--child-delay MS]
//                    [--linger-until FILE] [--wait-until FILE] [--exit-code N]
//                    [--register NAME] [--long-value] [--odd-values] [--product NAME]
//                    [--summary-data NAME] [--rewrite FILE SIZE FILETIME]...
//
// With --child-delay the program starts a copy of itself that waits MS
// milliseconds before it installs, and ends at once: an installer that
// hands its work to another process. With --linger-until it installs and
// leaves a copy of itself running until FILE exists (at most five minutes),
// as an installer does that starts the installed program. With --wait-until
// it installs and then waits itself until FILE exists (at most five
// minutes), as an installer does that asks for a restart. --exit-code sets
// the exit code of an install that did its work. --register registers NAME
// the way real installers do (--prepare takes it all away again): an Apps &
// features entry, a service, a Run entry for the user, a file association
// with its ProgID, and a folder added to the user's PATH. --long-value adds
// to the --reg key a binary value Long of 40,000 bytes, of which the install
// changes one byte. --odd-values gives the --reg key a subkey Odd of values
// that a short text form does not hold (see OddValues) and changes them all.
// --rewrite writes FILE anew with SIZE bytes and sets its
// last-write time to FILETIME (decimal, 100 ns since 1601, UTC): an edit
// whose size and time are chosen exactly. --product installs NAME as a
// packaged product does, beside that (--prepare takes it away and leaves its
// folders empty): an Apps & features entry under a product code and the MSI
// product key, a DLL and a read-me in NAME's folder below Program Files, the
// Parameters of service NAMESvc, a firewall rule, a Run value in the 32-bit
// view, a Startup shortcut, a font for the user alone, a package in
// Windows\Installer, and the signs of a pending restart (a pending file
// operation, a RunOnce value, Component Based Servicing\RebootPending and
// Windows Update's RebootRequired). --summary-data NAME writes what the install
// summary must show in full or name aright (--prepare sets the state before
// it): the user's PATH, 603 characters before and 600 after, one folder in
// another's place; PendingFileRenameOperations with a rename and a
// deletion; a task file in a new nested task folder and one in a task folder
// that was there before; and a ProgID without a dot.
//
// Started with no arguments, a copy reads them, one a line, from the file of
// its own name with ".args" in place of ".exe", when there is one: the demo
// names such a copy as the window's install program, which then needs no
// parameters typed in.

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Options {
    bool prepare = false;
    std::string dir, ini, systemIni, reg, registerName, productName;
    std::string summaryName;  // --summary-data
    bool longValue = false;   // --long-value
    bool oddValues = false;   // --odd-values
    int childDelay = -1;
    int delay = 0;
    std::string lingerUntil;  // --linger-until: the file that ends the lingering copy
    bool lingering = false;   // this is the lingering copy
    std::string waitUntil;    // --wait-until: the file that ends this program after its work
    int exitCode = 0;
    struct Rewrite {
        std::string file;
        uint64_t size;
        uint64_t time;
    };
    std::vector<Rewrite> rewrites;
};

void Fail(const std::string& what) {
    std::fprintf(stderr, "sample_installer: %s (error %lu)\n", what.c_str(), ::GetLastError());
    std::exit(1);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("cannot write " + path);
    DWORD written = 0;
    bool ok = ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    ::CloseHandle(file);
    if (!ok) Fail("cannot write " + path);
}

void MakeFolder(const std::string& path) {
    if (!::CreateDirectoryA(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS) {
        Fail("cannot create " + path);
    }
}

void Remove(const std::string& path) {
    if (!::DeleteFileA(path.c_str())) Fail("cannot delete " + path);
}

void RemoveFolder(const std::string& path) {
    if (!::RemoveDirectoryA(path.c_str())) Fail("cannot remove " + path);
}

// Files: keep.txt stays, change.txt grows, remove.txt goes, old\ goes with
// its file, new.txt and NewFolder\inside.dat arrive.
void Files(const std::string& dir, bool prepare) {
    if (prepare) {
        WriteBytes(dir + "\\keep.txt", "kept\r\n");
        WriteBytes(dir + "\\change.txt", "version 1\r\n");
        WriteBytes(dir + "\\remove.txt", "to be removed\r\n");
        MakeFolder(dir + "\\old");
        WriteBytes(dir + "\\old\\inner.txt", "old\r\n");
        return;
    }
    WriteBytes(dir + "\\change.txt", "version 2, longer\r\n");
    Remove(dir + "\\remove.txt");
    Remove(dir + "\\old\\inner.txt");
    RemoveFolder(dir + "\\old");
    WriteBytes(dir + "\\new.txt", "new\r\n");
    MakeFolder(dir + "\\NewFolder");
    WriteBytes(dir + "\\NewFolder\\inside.dat", std::string(1000, 'x'));
}

void Profile(const char* section, const char* key, const char* value, const std::string& file) {
    if (!::WritePrivateProfileStringA(section, key, value, file.c_str()))
        Fail("cannot write " + file);
}

// INI: [General]Version changes, [General]Obsolete goes, [Legacy] goes,
// [Features] arrives with one key.
void Ini(const std::string& file, bool prepare) {
    if (prepare) {
        WriteBytes(file, "[General]\r\nVersion=1.0\r\nObsolete=yes\r\n[Legacy]\r\nMode=old\r\n");
        return;
    }
    Profile("General", "Version", "2.0", file);
    Profile("General", "Obsolete", nullptr, file);
    Profile("Legacy", nullptr, nullptr, file);
    Profile("Features", "Fast", "1", file);
}

// SYSTEM.INI: one device line replaced by another, [boot] untouched.
void SystemIni(const std::string& file, bool prepare) {
    std::string text = "[boot]\r\nshell=Explorer.exe\r\n[386Enh]\r\ndevice=vmm.vxd\r\n";
    WriteBytes(file, text + (prepare ? "device=old.386\r\n" : "device=sample.386\r\n"));
}

HKEY RootOf(const std::string& reg, std::string& path) {
    size_t cut = reg.find('\\');
    std::string root = reg.substr(0, cut);
    path = cut == std::string::npos ? "" : reg.substr(cut + 1);
    if (root == "HKCU") return HKEY_CURRENT_USER;
    if (root == "HKLM") return HKEY_LOCAL_MACHINE;
    Fail("unknown root in " + reg);
    return nullptr;
}

HKEY CreateKey(HKEY root, const std::string& path) {
    HKEY key = nullptr;
    if (::RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        Fail("cannot create key " + path);
    }
    return key;
}

void SetValue(HKEY key, const char* name, DWORD type, const void* data, size_t size) {
    if (::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data),
                         static_cast<DWORD>(size)) != ERROR_SUCCESS) {
        Fail(std::string("cannot set value ") + name);
    }
}

void SetText(HKEY key, const char* name, const char* text, DWORD type = REG_SZ) {
    SetValue(key, name, type, text, std::strlen(text) + 1);
}

// Long: 40,000 bytes of 0x11; the install makes the one in the middle 0x22.
void LongValue(HKEY key, bool prepare) {
    std::string data(40000, '\x11');
    if (!prepare) data[20000] = '\x22';
    SetValue(key, "Long", REG_BINARY, data.data(), data.size());
}

// Registry: Change changes, Remove goes, Old\ goes, Installed\ arrives with a
// value of every common type.
void Registry(const std::string& reg, bool prepare, bool longValue) {
    std::string path;
    HKEY root = RootOf(reg, path);
    if (prepare) {
        ::RegDeleteTreeA(root, path.c_str());
        HKEY key = CreateKey(root, path);
        SetText(key, "Keep", "kept");
        SetText(key, "Change", "old");
        DWORD one = 1;
        SetValue(key, "Remove", REG_DWORD, &one, sizeof one);
        HKEY old = CreateKey(key, "Old");
        SetText(old, "Inner", "old");
        ::RegCloseKey(old);
        if (longValue) LongValue(key, true);
        ::RegCloseKey(key);
        return;
    }
    HKEY key = CreateKey(root, path);
    SetText(key, "Change", "new");
    if (longValue) LongValue(key, false);
    if (::RegDeleteValueA(key, "Remove") != ERROR_SUCCESS) Fail("cannot delete value Remove");
    if (::RegDeleteTreeA(key, "Old") != ERROR_SUCCESS) Fail("cannot delete key Old");
    HKEY installed = CreateKey(key, "Installed");
    SetText(installed, "", "default value");
    SetText(installed, "Path", "%ProgramFiles%\\Sample", REG_EXPAND_SZ);
    static const char kMulti[] = "one\0two\0";
    SetValue(installed, "List", REG_MULTI_SZ, kMulti, sizeof kMulti);
    DWORD dword = 42;
    SetValue(installed, "Count", REG_DWORD, &dword, sizeof dword);
    ULONGLONG qword = 0x0102030405060708ull;
    SetValue(installed, "Big", REG_QWORD, &qword, sizeof qword);
    const unsigned char binary[] = {0xde, 0xad, 0xbe, 0xef};
    SetValue(installed, "Blob", REG_BINARY, binary, sizeof binary);
    ::RegCloseKey(installed);
    ::RegCloseKey(key);
}

// The --reg key's subkey Odd, set through the wide calls so that every byte
// is as given: each value in its before state (prepare) or changed so that
// its short text changes too.
void OddValues(const std::string& reg, bool prepare) {
    struct Odd {
        const wchar_t* name;
        DWORD type;
        std::string before, after;  // the data's bytes
    };
    auto wide = [](const std::wstring& text) {
        return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    };
    const Odd odds[] = {
        {L"", REG_SZ, wide(std::wstring(L"default before", 15)),
         wide(std::wstring(L"default after", 14))},
        {L"@", REG_SZ, wide(std::wstring(L"named before", 13)),
         wide(std::wstring(L"named after", 12))},
        {L"Dword3", REG_DWORD, std::string("\x01\x02\x03", 3), std::string("\x04\x05\x06", 3)},
        {L"Dword8", REG_DWORD, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8),
         std::string("\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 8)},
        {L"Lines", REG_SZ, wide(std::wstring(L"one\r\ntwo", 9)),
         wide(std::wstring(L"three\nfour", 11))},
        {L"Odd length", REG_SZ, wide(std::wstring(L"abc", 4)) + "x",
         wide(std::wstring(L"abd", 4)) + "y"},
        {L"No NUL", REG_SZ, wide(L"no nul before"), wide(L"no nul after")},
        {L"Surrogate", REG_SZ, wide(std::wstring(L"s1\xD800", 4)),
         wide(std::wstring(L"s2\xD800", 4))},
        {L"Big type", 0x12345678, std::string("\x01\x02\x03", 3), std::string("\x04\x05\x06", 3)},
        {L"Name\nbreak", REG_SZ, wide(std::wstring(L"before", 7)), wide(std::wstring(L"after", 6))},
    };
    std::string path;
    HKEY root = RootOf(reg, path);
    HKEY key = CreateKey(root, path + "\\Odd");
    for (const Odd& odd : odds) {
        // The registry counts in a NUL that follows string data: a character
        // after the data keeps No NUL without one.
        const std::string data = (prepare ? odd.before : odd.after) + "XX";
        if (::RegSetValueExW(key, odd.name, 0, odd.type, reinterpret_cast<const BYTE*>(data.data()),
                             static_cast<DWORD>(data.size() - 2)) != ERROR_SUCCESS)
            Fail("cannot set an odd value");
    }
    ::RegCloseKey(key);
}

constexpr const char* kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr const char* kServices = "SYSTEM\\CurrentControlSet\\Services\\";
constexpr const char* kRun = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr const char* kClasses = "SOFTWARE\\Classes\\";

std::string ReadText(HKEY key, const char* name) {
    char buffer[4096];
    DWORD size = sizeof buffer - 1;
    DWORD type = 0;
    if (::RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS) {
        return {};
    }
    buffer[size] = '\0';
    return buffer;
}

// The user's PATH with `folder` added at its end, or taken out again.
void UserPath(const std::string& folder, bool add) {
    HKEY environment = CreateKey(HKEY_CURRENT_USER, "Environment");
    std::string path = ReadText(environment, "Path");
    const std::string entry = ";" + folder;
    for (size_t at; (at = path.find(entry)) != std::string::npos;) path.erase(at, entry.size());
    if (add) path += entry;
    if (path.empty()) path = "%USERPROFILE%\\bin";
    SetText(environment, "Path", path.c_str(), REG_EXPAND_SZ);
    ::RegCloseKey(environment);
}

void Register(const std::string& name, const std::string& dir, bool prepare) {
    const std::string folder = dir.empty() ? "C:\\Program Files\\" + name : dir;
    const std::string uninstall = kUninstall + name;
    const std::string service = kServices + name + "Svc";
    const std::string extension = kClasses + std::string(".") + name + "doc";
    const std::string progId = kClasses + name + ".Document";
    if (prepare) {
        for (const std::string& key : {uninstall, service, extension, progId}) {
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
        }
        HKEY run = CreateKey(HKEY_CURRENT_USER, kRun);
        ::RegDeleteValueA(run, name.c_str());
        ::RegCloseKey(run);
        UserPath(folder + "\\bin", false);
        return;
    }
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, uninstall);
    SetText(key, "DisplayName", (name + " Sample").c_str());
    SetText(key, "DisplayVersion", "1.2.3");
    SetText(key, "Publisher", "Sentrix Tests");
    SetText(key, "InstallLocation", folder.c_str());
    SetText(key, "UninstallString", ("\"" + folder + "\\uninstall.exe\"").c_str());
    ::RegCloseKey(key);
    key = CreateKey(HKEY_LOCAL_MACHINE, service);
    SetText(key, "ImagePath", ("\"" + folder + "\\service.exe\"").c_str(), REG_EXPAND_SZ);
    DWORD start = 3;
    DWORD ownProcess = 16;
    SetValue(key, "Start", REG_DWORD, &start, sizeof start);
    SetValue(key, "Type", REG_DWORD, &ownProcess, sizeof ownProcess);
    ::RegCloseKey(key);
    key = CreateKey(HKEY_CURRENT_USER, kRun);
    SetText(key, name.c_str(), ("\"" + folder + "\\tray.exe\" /background").c_str());
    ::RegCloseKey(key);
    key = CreateKey(HKEY_LOCAL_MACHINE, extension);
    SetText(key, "", (name + ".Document").c_str());
    ::RegCloseKey(key);
    key = CreateKey(HKEY_LOCAL_MACHINE, progId);
    SetText(key, "", (name + " document").c_str());
    ::RegCloseKey(key);
    UserPath(folder + "\\bin", true);
}

// New content of the given size (a byte that differs from the last rewrite's)
// and the given last-write time.
void Rewrite(const Options::Rewrite& rewrite) {
    static char fill = 'a';
    WriteBytes(rewrite.file, std::string(rewrite.size, fill++));
    HANDLE file = ::CreateFileA(rewrite.file.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) Fail("cannot open " + rewrite.file);
    const FILETIME time{static_cast<DWORD>(rewrite.time), static_cast<DWORD>(rewrite.time >> 32)};
    const bool set = ::SetFileTime(file, nullptr, nullptr, &time);
    ::CloseHandle(file);
    if (!set) Fail("cannot set the time of " + rewrite.file);
}

constexpr const char* kProductCode = "{5E1A0C4D-2222-4000-8000-5E7712B0B6A1}";
constexpr const char* kPackedProductCode = "D4C0A1E5222200040800E57721B06B1A";
constexpr const char* kSessionManager = "SYSTEM\\CurrentControlSet\\Control\\Session Manager";
constexpr const char* kRebootPending =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\RebootPending";
constexpr const char* kRebootRequired =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\RebootRequired";
constexpr const char* kFirewallRules =
    "SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules";

std::string Environment(const char* name) {
    char value[MAX_PATH];
    const DWORD size = ::GetEnvironmentVariableA(name, value, sizeof value);
    if (size == 0 || size >= sizeof value) Fail(std::string("no folder in %") + name + "%");
    return value;
}

// Creates the folder and those above it.
void MakeFolders(const std::string& path) {
    const size_t slash = path.find_last_of('\\');
    if (slash != std::string::npos && slash > 2 &&
        ::GetFileAttributesA(path.substr(0, slash).c_str()) == INVALID_FILE_ATTRIBUTES)
        MakeFolders(path.substr(0, slash));
    MakeFolder(path);
}

void SetValueIn(HKEY root, const std::string& path, const char* name, const char* text,
                DWORD type = REG_SZ) {
    HKEY key = CreateKey(root, path);
    SetText(key, name, text, type);
    ::RegCloseKey(key);
}

void DeleteValueIn(HKEY root, const std::string& path, const char* name) {
    HKEY key = nullptr;
    if (::RegOpenKeyExA(root, path.c_str(), 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueA(key, name);
    ::RegCloseKey(key);
}

void Product(const std::string& name, bool prepare) {
    char windows[MAX_PATH];
    ::GetWindowsDirectoryA(windows, MAX_PATH);
    const std::string folder = Environment("ProgramFiles") + "\\" + name;
    const std::string startup =
        Environment("APPDATA") + "\\Microsoft\\Windows\\Start Menu\\Programs\\Startup";
    const std::string fonts = Environment("LOCALAPPDATA") + "\\Microsoft\\Windows\\Fonts";
    const std::string installer = std::string(windows) + "\\Installer";
    const std::string files[] = {folder + "\\bin\\" + name + ".dll", folder + "\\readme.txt",
                                 startup + "\\" + name + ".lnk", fonts + "\\" + name + ".ttf",
                                 installer + "\\" + name + ".msi"};
    const std::string uninstall = kUninstall + std::string(kProductCode);
    const std::string productKey =
        std::string(kClasses) + "Installer\\Products\\" + kPackedProductCode;
    const std::string parameters = kServices + name + "Svc\\Parameters";
    const std::string run32 = "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::string runOnce = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    const std::string rule = name + "-In";
    if (prepare) {
        for (const std::string& file : files) ::DeleteFileA(file.c_str());
        ::RemoveDirectoryA((folder + "\\bin").c_str());
        for (const std::string& dir : {folder, startup, fonts, installer}) MakeFolders(dir);
        for (const std::string& key : {uninstall, productKey, parameters,
                                       std::string(kRebootPending), std::string(kRebootRequired)})
            ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
        DeleteValueIn(HKEY_LOCAL_MACHINE, run32, name.c_str());
        DeleteValueIn(HKEY_LOCAL_MACHINE, runOnce, name.c_str());
        DeleteValueIn(HKEY_LOCAL_MACHINE, kFirewallRules, rule.c_str());
        DeleteValueIn(HKEY_LOCAL_MACHINE, kSessionManager, "PendingFileRenameOperations");
        return;
    }
    MakeFolder(folder + "\\bin");
    for (const std::string& file : files) WriteBytes(file, "MZ " + name + "\r\n");
    SetValueIn(HKEY_LOCAL_MACHINE, uninstall, "DisplayName", (name + " Product").c_str());
    SetValueIn(HKEY_LOCAL_MACHINE, productKey, "ProductName", (name + " Product").c_str());
    SetValueIn(HKEY_LOCAL_MACHINE, parameters, "ServiceDll", files[0].c_str(), REG_EXPAND_SZ);
    SetValueIn(HKEY_LOCAL_MACHINE, kFirewallRules, rule.c_str(),
               ("v2.30|Action=Allow|Active=TRUE|Dir=In|App=" + files[0] + "|").c_str());
    SetValueIn(HKEY_LOCAL_MACHINE, run32, name.c_str(), files[0].c_str());
    SetValueIn(HKEY_LOCAL_MACHINE, runOnce, name.c_str(), files[0].c_str());
    SetValueIn(HKEY_LOCAL_MACHINE, kRebootPending, name.c_str(), "1");
    SetValueIn(HKEY_LOCAL_MACHINE, kRebootRequired, kProductCode, "1");
    // A file that is not there, to be deleted at the next start.
    const std::string pending = "\\??\\" + Environment("TEMP") + "\\" + name + ".tmp";
    std::string multi = pending + std::string(1, '\0') + std::string(1, '\0');
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kSessionManager);
    SetValue(key, "PendingFileRenameOperations", REG_MULTI_SZ, multi.c_str(), multi.size() + 1);
    ::RegCloseKey(key);
}

// The user's PATH before and after: "C:\NAME\folder01" to folder20 and a
// last folder of p's that makes the PATH after 600 characters long; the
// install puts "C:\NAME\added" in folder03's place.
std::string SummaryPath(const std::string& name, bool after) {
    std::string path;
    for (int i = 1; i <= 20; ++i) {
        char folder[16];
        std::snprintf(folder, sizeof folder, "folder%02d", i);
        path += "C:\\" + name + "\\" + (after && i == 3 ? std::string("added") : folder) + ";";
    }
    const std::string last = "C:\\" + name + "\\";
    const size_t afterSize = path.size() - (after ? 0 : 3);  // "folder03" is 3 longer
    return path + last + std::string(600 - afterSize - last.size(), 'p');
}

void SummaryData(const std::string& name, bool prepare) {
    char system[MAX_PATH];
    ::GetSystemDirectoryA(system, MAX_PATH);
    const std::string tasks = std::string(system) + "\\Tasks\\";
    const std::string nested = tasks + name + "\\Nested";
    const std::string existing = tasks + name + " Existing";
    const std::string progId = kClasses + name + "File";
    if (prepare) {
        ::DeleteFileA((nested + "\\Update").c_str());
        ::RemoveDirectoryA(nested.c_str());
        ::RemoveDirectoryA((tasks + name).c_str());
        ::DeleteFileA((existing + "\\Check").c_str());
        MakeFolders(existing);
        ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, progId.c_str());
        DeleteValueIn(HKEY_LOCAL_MACHINE, kSessionManager, "PendingFileRenameOperations");
        SetValueIn(HKEY_CURRENT_USER, "Environment", "Path", SummaryPath(name, false).c_str(),
                   REG_EXPAND_SZ);
        return;
    }
    SetValueIn(HKEY_CURRENT_USER, "Environment", "Path", SummaryPath(name, true).c_str(),
               REG_EXPAND_SZ);
    // A rename, then a deletion (its target empty).
    const std::string folder = "\\??\\C:\\" + name + "\\";
    const std::string renames[] = {folder + "new.dll", "!" + folder + "app.dll", folder + "old.dll",
                                   ""};
    std::string multi;
    for (const std::string& entry : renames) multi += entry + '\0';
    multi += '\0';
    HKEY key = CreateKey(HKEY_LOCAL_MACHINE, kSessionManager);
    SetValue(key, "PendingFileRenameOperations", REG_MULTI_SZ, multi.data(), multi.size());
    ::RegCloseKey(key);
    MakeFolders(nested);
    WriteBytes(nested + "\\Update", "<Task/>\r\n");
    WriteBytes(existing + "\\Check", "<Task/>\r\n");
    SetValueIn(HKEY_LOCAL_MACHINE, progId, "", (name + " file").c_str());
    SetValueIn(HKEY_LOCAL_MACHINE, progId + "\\CLSID", "", kProductCode);
}

Options Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) Fail("missing value after " + arg);
            return argv[++i];
        };
        if (arg == "--prepare")
            options.prepare = true;
        else if (arg == "--dir")
            options.dir = next();
        else if (arg == "--ini")
            options.ini = next();
        else if (arg == "--system-ini")
            options.systemIni = next();
        else if (arg == "--reg")
            options.reg = next();
        else if (arg == "--child-delay")
            options.childDelay = std::stoi(next());
        else if (arg == "--delay")
            options.delay = std::stoi(next());
        else if (arg == "--linger-until")
            options.lingerUntil = next();
        else if (arg == "--wait-until")
            options.waitUntil = next();
        else if (arg == "--lingering")
            options.lingering = true;
        else if (arg == "--register")
            options.registerName = next();
        else if (arg == "--long-value")
            options.longValue = true;
        else if (arg == "--odd-values")
            options.oddValues = true;
        else if (arg == "--product")
            options.productName = next();
        else if (arg == "--summary-data")
            options.summaryName = next();
        else if (arg == "--exit-code")
            options.exitCode = std::stoi(next());
        else if (arg == "--rewrite") {
            std::string file = next();
            const uint64_t size = std::stoull(next());
            options.rewrites.push_back({file, size, std::stoull(next())});
        }
        else
            Fail("unknown argument " + arg);
    }
    return options;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Starts this program again with the same work after a delay, and returns at once.
void HandOver(const Options& options) {
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = Quoted(self) + " --delay " + std::to_string(options.childDelay);
    if (!options.dir.empty()) line += " --dir " + Quoted(options.dir);
    if (!options.ini.empty()) line += " --ini " + Quoted(options.ini);
    if (!options.systemIni.empty()) line += " --system-ini " + Quoted(options.systemIni);
    if (!options.reg.empty()) line += " --reg " + Quoted(options.reg);
    if (!options.registerName.empty()) line += " --register " + Quoted(options.registerName);
    if (options.longValue) line += " --long-value";
    if (options.oddValues) line += " --odd-values";
    if (!options.productName.empty()) line += " --product " + Quoted(options.productName);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    if (!::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &info)) {
        Fail("cannot start the second process");
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
}

// Starts a copy of this program that waits for the file to exist, and returns.
void LeaveCopyRunning(const std::string& file) {
    char self[MAX_PATH];
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string line = Quoted(self) + " --lingering --linger-until " + Quoted(file);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    if (!::CreateProcessA(nullptr, buffer.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS,
                          nullptr, nullptr, &startup, &info)) {
        Fail("cannot start the lingering copy");
    }
    ::CloseHandle(info.hThread);
    ::CloseHandle(info.hProcess);
}

// Waits until `file` exists, or its folder is gone (the test that started
// this copy is over and cleaned up before the copy looked), at most 300 s.
void WaitForFile(const std::string& file) {
    const std::string folder = file.substr(0, file.find_last_of("\\/"));
    for (int i = 0; i < 3000; ++i) {
        if (::GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES) return;
        if (::GetFileAttributesA(folder.c_str()) == INVALID_FILE_ATTRIBUTES) return;
        ::Sleep(100);
    }
}

}  // namespace

// The arguments stored beside the program (see above), after its own path;
// empty when there is no such file.
std::vector<std::string> StoredArguments(const char* program) {
    std::string path = program;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || path.find_last_of("\\/") > dot) return {};
    FILE* file = std::fopen((path.substr(0, dot) + ".args").c_str(), "rb");
    if (!file) return {};
    std::vector<std::string> lines;
    std::string line;
    for (int c = std::fgetc(file);; c = std::fgetc(file)) {
        if (c == EOF || c == '\n') {
            while (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(line);
            line.clear();
            if (c == EOF) break;
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(file);
    return lines;
}

int main(int argc, char** argv) {
    std::vector<std::string> stored =
        argc == 1 ? StoredArguments(argv[0]) : std::vector<std::string>{};
    std::vector<char*> storedArgv = {argv[0]};
    for (std::string& arg : stored) storedArgv.push_back(arg.data());
    Options options = stored.empty()
                          ? Parse(argc, argv)
                          : Parse(static_cast<int>(storedArgv.size()), storedArgv.data());
    if (options.lingering) {
        WaitForFile(options.lingerUntil);
        return 0;
    }
    if (options.childDelay >= 0) {
        HandOver(options);
        return 0;
    }
    if (options.delay > 0) ::Sleep(options.delay);
    if (!options.dir.empty()) Files(options.dir, options.prepare);
    if (!options.ini.empty()) Ini(options.ini, options.prepare);
    if (!options.systemIni.empty()) SystemIni(options.systemIni, options.prepare);
    if (!options.reg.empty()) Registry(options.reg, options.prepare, options.longValue);
    if (!options.reg.empty() && options.oddValues) OddValues(options.reg, options.prepare);
    if (!options.registerName.empty()) Register(options.registerName, options.dir, options.prepare);
    for (const Options::Rewrite& rewrite : options.rewrites) Rewrite(rewrite);
    if (!options.productName.empty()) Product(options.productName, options.prepare);
    if (!options.summaryName.empty()) SummaryData(options.summaryName, options.prepare);
    if (!options.lingerUntil.empty()) LeaveCopyRunning(options.lingerUntil);
    if (!options.waitUntil.empty()) WaitForFile(options.waitUntil);
    return options.exitCode;
}
