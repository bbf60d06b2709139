/*
 * Reads the summary texts and product properties of a Windows Installer package through msi.dll,
 * whose functions are looked up by name at run time. ReadMsiPackage opens the database, then has
 * SummaryText and PropertyValue fetch one value at a time. When the package cannot be opened there
 * is no result, which ReadInstallerKind takes to mean a compound file that is no package. A single
 * value that cannot be read is just left empty.
 */
#include "tracking/platform/msi_package.h"

#include "core/handles.h"
#include "core/lazy_proc.h"

#include <windows.h>

#include <msi.h>
#include <wtypes.h>
#include <msiquery.h>

#include <vector>

namespace tracking {
namespace {

template <typename Function>
Function* MsiProc(const char* name) {
    return core::LazyProc<Function>("msi.dll", name);
}

struct MsiHandleTraits {
    using Type = MSIHANDLE;
    static Type Invalid() noexcept { return 0; }
    static void Close(Type h) noexcept {
        if (auto* close = MsiProc<decltype(::MsiCloseHandle)>("MsiCloseHandle")) close(h);
    }
};
using MsiHandle = core::UniqueHandle<MsiHandleTraits>;

// The summary information's properties this reads (PID_TEMPLATE, PID_APPNAME).
constexpr UINT kTemplateProperty = 7;
constexpr UINT kCreatingApplicationProperty = 18;

// A text of the summary information; empty when absent or not text.
std::string SummaryText(MSIHANDLE summary, UINT property) {
    auto* get = MsiProc<decltype(::MsiSummaryInfoGetPropertyA)>("MsiSummaryInfoGetPropertyA");
    if (!get) return {};
    std::vector<char> buffer(256);
    for (int attempt = 0; attempt < 2; ++attempt) {
        UINT type = 0;
        INT number = 0;
        FILETIME time{};
        DWORD size = static_cast<DWORD>(buffer.size());
        const UINT result = get(summary, property, &type, &number, &time, buffer.data(), &size);
        // The size reported here leaves out the terminating null, hence the one added: a text of
        // 300 characters fails with 256 bytes, then fits in 301 on the second attempt.
        if (result == ERROR_MORE_DATA) {
            buffer.resize(size + 1);
            continue;
        }
        // The type is checked because a number or a time comes back with success too, but leaves
        // no text in the buffer.
        if (result != ERROR_SUCCESS || type != VT_LPSTR) return {};
        return std::string(buffer.data(), size);
    }
    return {};
}

// A property of the package's Property table; empty when it has none.
std::string PropertyValue(MSIHANDLE database, const std::string& name) {
    auto* openView = MsiProc<decltype(::MsiDatabaseOpenViewA)>("MsiDatabaseOpenViewA");
    auto* execute = MsiProc<decltype(::MsiViewExecute)>("MsiViewExecute");
    auto* fetch = MsiProc<decltype(::MsiViewFetch)>("MsiViewFetch");
    auto* getString = MsiProc<decltype(::MsiRecordGetStringA)>("MsiRecordGetStringA");
    if (!openView || !execute || !fetch || !getString) return {};
    MsiHandle view;
    // The name goes into the query as it stands, so it must hold no apostrophe; the callers pass
    // fixed names.
    const std::string query =
        "SELECT `Value` FROM `Property` WHERE `Property` = '" + name + "'";
    if (openView(database, query.c_str(), view.Receive()) != ERROR_SUCCESS) return {};
    if (execute(view.Get(), 0) != ERROR_SUCCESS) return {};
    // Declared after the view, so it is closed before the view it was fetched from.
    MsiHandle record;
    if (fetch(view.Get(), record.Receive()) != ERROR_SUCCESS) return {};
    std::vector<char> buffer(64);
    for (int attempt = 0; attempt < 2; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        // Record fields count from 1, and the query selects a single column.
        const UINT result = getString(record.Get(), 1, buffer.data(), &size);
        if (result == ERROR_MORE_DATA) {
            buffer.resize(size + 1);
            continue;
        }
        return result == ERROR_SUCCESS ? std::string(buffer.data(), size) : std::string();
    }
    return {};
}

}  // namespace

std::optional<MsiPackageFacts> ReadMsiPackage(const std::string& path) {
    auto* open = MsiProc<decltype(::MsiOpenDatabaseA)>("MsiOpenDatabaseA");
    auto* summaryOf = MsiProc<decltype(::MsiGetSummaryInformationA)>("MsiGetSummaryInformationA");
    if (!open || !summaryOf) return std::nullopt;
    MsiHandle database;
    // A null persist mode is MSIDBOPEN_READONLY: the package is never written.
    if (open(path.c_str(), nullptr, database.Receive()) != ERROR_SUCCESS)
        return std::nullopt;
    MsiPackageFacts facts;
    MsiHandle summary;
    // A package without readable summary information still counts: its empty texts make
    // ReadInstallerKind report "msi" and "x86".
    if (summaryOf(database.Get(), nullptr, 0, summary.Receive()) == ERROR_SUCCESS) {
        facts.templateText = SummaryText(summary.Get(), kTemplateProperty);
        facts.creatingApplication = SummaryText(summary.Get(), kCreatingApplicationProperty);
    }
    facts.productCode = PropertyValue(database.Get(), "ProductCode");
    facts.upgradeCode = PropertyValue(database.Get(), "UpgradeCode");
    facts.productVersion = PropertyValue(database.Get(), "ProductVersion");
    return facts;
}

}  // namespace tracking
