// Writes a report of N generated change records in one of the report forms,
// for the reports benchmark:
//
//   bench-report-writers records|text|json|html N OUTFILE
//
// "records" only builds them (the memory every form starts from); "text"
// writes the text report's disk and registry blocks, the floor the other
// two are measured against. A fifth of the records are files, the rest
// registry keys and values of every change, as one disk and one registry block.

#include "core/text_file.h"
#include "files/disk_report.h"
#include "registry/registry_report.h"
#include "tracking/reports/report_outputs.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

core::ChangeRecords DiskRecords(size_t count) {
    core::ChangeRecords records;
    records.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        core::ChangeRecord& record = records.emplace_back();
        record.change = i % 3 == 0 ? core::Change::Changed : core::Change::Added;
        record.root = "C:\\";
        record.path = "C:\\Program Files\\Bench Product\\folder" + std::to_string(i / 50) +
                      "\\file" + std::to_string(i) + ".dll";
        record.newData = "1a2b3c4d";
        if (record.change == core::Change::Changed) record.oldData = "0a0b0c0d";
    }
    return records;
}

core::ChangeRecords RegistryRecords(size_t count) {
    core::ChangeRecords records;
    records.reserve(count);
    const std::string base = "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench Product\\Component";
    for (size_t i = 0; i < count; ++i) {
        core::ChangeRecord& record = records.emplace_back();
        record.root = "HKEY_LOCAL_MACHINE";
        const std::string key = base + std::to_string(i / 20);
        if (i % 20 == 0) {
            record.kind = core::EntryKind::RegistryKey;
            record.change = core::Change::Added;
            record.path = key;
            continue;
        }
        record.kind = core::EntryKind::RegistryValue;
        record.name = "Value" + std::to_string(i);
        record.path = key + "\\" + record.name;
        record.change = i % 4 == 0 ? core::Change::Changed : core::Change::Added;
        record.newType = i % 2 ? REG_SZ : REG_DWORD;
        record.newData = i % 2 ? "C:\\Program Files\\Bench Product\\bin\\tool" + std::to_string(i) +
                                     ".exe /quiet"
                               : std::to_string(i);
        if (record.change == core::Change::Changed) {
            record.oldType = record.newType;
            record.oldData = i % 2 ? "C:\\Old\\tool.exe" : "0";
        }
    }
    return records;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench-report-writers records|text|json|html N OUTFILE\n");
        return 2;
    }
    const std::string mode = argv[1];
    const size_t count = std::strtoul(argv[2], nullptr, 10);
    const std::string out = argv[3];
    core::ChangeRecords disk = DiskRecords(count / 5);
    core::ChangeRecords registryRecords = RegistryRecords(count - count / 5);
    if (mode == "records") return 0;
    if (mode == "text") {
        core::TextWriter text(out);
        files::WriteDiskBlock(text, files::kDiskContentsMode, disk);
        registry::WriteRegistryBlock(text, registryRecords);
        text.Close();
        return 0;
    }
    if (mode != "json" && mode != "html") return 2;
    tracking::RunDescription run;
    run.description = "bench";
    run.watchList = {"C:\\"};
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    auto output = mode == "json" ? tracking::MakeJsonReport(out) : tracking::MakeHtmlReport(out);
    tracking::InstallSummary summary;
    output->Begin(run, tracking::ReportTimeOf(now));
    output->Block({tracking::BlockKind::Disk, {}, false, disk}, 0);
    output->Block({tracking::BlockKind::Registry, {}, false, registryRecords}, disk.size());
    output->End(summary);
    return 0;
}
