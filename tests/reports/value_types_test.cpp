// A registry value's type as the JSON and HTML reports name it, through a
// real recording before and after the values are written: a type the
// snapshot holds is named with its number, one it cannot hold (its number
// does not fit the type character) is "unknown" and has no number.

#include "registry/registry_comparer.h"
#include "registry/registry_recorder.h"
#include "tests/support/file_fixtures.h"
#include "tests/support/registry_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tracking/reports/report_outputs.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

struct TypeCase {
    const char* name;  // the value's name
    DWORD type;
    // Rows with zero bytes give an explicit length, since a bare literal would stop at the first
    // one.
    std::string data;
    const char* typeName;            // the JSON report's "type"
    std::optional<uint32_t> number;  // its "typeNumber", absent when unknown
};

// The numbers sit around the limit: 204 is still named, 205 is not. The larger ones would pass for
// other types if cut to their low byte: 256 would become 0, REG_NONE, 257 would become 1, REG_SZ,
// and 0x12345678 would become 0x78, which is 120. The rows of 40000 bytes check that long data
// does not change how the type is named.
std::vector<TypeCase> TypeCases() {
    const std::string one = "\x7F";
    return {
        {"None", REG_NONE, one, "REG_NONE", REG_NONE},
        {"String", REG_SZ, std::string("abc\0", 4), "REG_SZ", REG_SZ},
        {"Expandable", REG_EXPAND_SZ, std::string("%X%\0", 4), "REG_EXPAND_SZ", REG_EXPAND_SZ},
        {"Binary", REG_BINARY, one, "REG_BINARY", REG_BINARY},
        {"LongBinary", REG_BINARY, std::string(40000, '\x11'), "REG_BINARY", REG_BINARY},
        {"Dword", REG_DWORD, std::string("\x2A\0\0\0", 4), "REG_DWORD", REG_DWORD},
        {"Multi", REG_MULTI_SZ, std::string("a\0\0", 3), "REG_MULTI_SZ", REG_MULTI_SZ},
        {"Qword", REG_QWORD, std::string(8, '\1'), "REG_QWORD", REG_QWORD},
        {"Type120", 120, one, "type 120", 120},
        {"Type204", 204, one, "type 204", 204},
        {"Type205", 205, one, "unknown", std::nullopt},
        {"Type256", 256, one, "unknown", std::nullopt},
        {"Type257", 257, one, "unknown", std::nullopt},
        {"Type12345678", 0x12345678, one, "unknown", std::nullopt},
        {"LongType256", 256, std::string(40000, '\x11'), "unknown", std::nullopt},
    };
}

// The registry is recorded, the values are written, and it is recorded again; the differences then
// go to both report writers. The order matters: the table's values must be missing from the first
// recording to come out as "added".
TEST(ValueTypes, TheReportsNameOnlyTheTypesTheSnapshotHolds) {
    testsupport::TempDir dir;
    testsupport::ScopedRegistryKey branch(HKEY_LOCAL_MACHINE, testsupport::TestKeyName("types"));
    // Same data, another type the snapshot cannot hold: only the type changed.
    branch.SetValue("", "BinaryTo256", REG_BINARY, "\x7F");
    registry::RecordRegistry(dir / "REG", ".1", {}, {});
    for (const TypeCase& c : TypeCases()) branch.SetValue("", c.name, c.type, c.data);
    branch.SetValue("", "BinaryTo256", 256, "\x7F");
    registry::RecordRegistry(dir / "REG", ".2", {}, {});

    core::ChangeRecords all;
    registry::CompareRegistryRecords(dir / "REG.1", dir / "REG.2", all, {});
    const std::string key =
        testsupport::StoredKeyPath(HKEY_LOCAL_MACHINE, "HKEY_LOCAL_MACHINE", branch.Path());
    core::ChangeRecords ours;
    for (const core::ChangeRecord& record : all) {
        // The recordings can also hold changes other programs made in between, so the test keeps
        // what lies below its own key. The added backslash shuts out a neighbouring key whose name
        // merely begins with the same text.
        if (record.path.starts_with(key + "\\")) ours.push_back(record);
    }

    tracking::RunDescription run;
    // SYSTEMTIME puts the day of the week third, before the day of the month: here 2 is Tuesday
    // and 15 is the day.
    const tracking::ReportTime time =
        tracking::ReportTimeOf(SYSTEMTIME{2026, 12, 2, 15, 13, 5, 9, 0});
    const std::string jsonPath = dir / "types.json";
    const std::string htmlPath = dir / "types.html";
    // The lambda takes ownership, so each output has been ended and destroyed before its file is
    // read back. Both formats get the same records, which makes their type names comparable.
    auto write = [&](std::unique_ptr<tracking::ReportOutput> output) {
        output->Begin(run, time);
        output->Block({tracking::BlockKind::Registry, {}, false, ours}, 0);
        output->End(tracking::InstallSummary());
    };
    write(tracking::MakeJsonReport(jsonPath));
    write(tracking::MakeHtmlReport(htmlPath));

    std::map<std::string, nlohmann::json> changes;
    const nlohmann::json report = nlohmann::json::parse(testsupport::ReadFileBytes(jsonPath));
    for (const nlohmann::json& change : report["changes"]) {
        changes[change["valueName"].get<std::string>()] = change;
    }
    // One more than the table, for BinaryTo256. This must stop the test on a mismatch, because the
    // lookups below use the map's operator[], which would quietly add a null entry for a missing
    // name.
    ASSERT_EQ(changes.size(), TypeCases().size() + 1);
    for (const TypeCase& c : TypeCases()) {
        const nlohmann::json& change = changes[c.name];
        EXPECT_EQ(change["change"], "added") << c.name;
        EXPECT_EQ(change["new"]["type"], c.typeName) << c.name;
        if (c.number) {
            // The default of -1 turns a missing number into a plain mismatch, and keeps it apart
            // from REG_NONE, whose number really is 0.
            EXPECT_EQ(change["new"].value("typeNumber", int64_t{-1}), int64_t{*c.number}) << c.name;
        } else {
            EXPECT_FALSE(change["new"].contains("typeNumber")) << c.name;
        }
    }
    const nlohmann::json& retyped = changes["BinaryTo256"];
    EXPECT_EQ(retyped["change"], "typeChanged");
    EXPECT_EQ(retyped["old"]["type"], "REG_BINARY");
    EXPECT_EQ(retyped["new"]["type"], "unknown");
    EXPECT_EQ(retyped["reportLines"][1],
              "Value \"BinaryTo256\": type changed from REG_BINARY to unknown");
    // The HTML report shows the retyped value as old type, arrow, new type in one cell, with the
    // same "unknown" as the JSON.
    EXPECT_NE(testsupport::ReadFileBytes(htmlPath).find("<td>REG_BINARY &rarr; unknown</td>"),
              std::string::npos);
}

}  // namespace
