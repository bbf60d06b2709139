#include "tests/platform/exe_fixtures.h"

#include "tests/support/file_fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace testsupport {
namespace {

// A DOS program: an "MZ" header and no Windows header behind it.
std::string DosProgramBytes() {
    std::string bytes(128, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    bytes[8] = 4;        // header size in paragraphs (64 bytes)
    bytes[64] = '\xCD';  // int 20h: the program ends at once
    bytes[65] = '\x20';
    return bytes;
}

std::string RunningProgram() {
    char path[MAX_PATH * 4] = {};
    ::GetModuleFileNameA(nullptr, path, sizeof path);
    return path;
}

}  // namespace

ExeFixtures::ExeFixtures() {
    // The running test program is a 64-bit Windows console program.
    EXPECT_TRUE(::CopyFileA(RunningProgram().c_str(), PathOf("win64.exe").c_str(), FALSE));
    WriteFileBytes(PathOf("install.bat"), "@echo off\r\necho installing\r\n");
    WriteFileBytes(PathOf("install.cmd"), "@echo off\r\necho installing\r\n");
    WriteFileBytes(PathOf("INSTALL2.BAT"), "@echo off\r\n");
    WriteFileBytes(PathOf("setup.inf"), "[Version]\r\nSignature=\"$Chicago$\"\r\n");
    WriteFileBytes(PathOf("readme.txt"), "Read me first.\r\n");
    WriteFileBytes(PathOf("dosprog.exe"), DosProgramBytes());
    WriteFileBytes(PathOf("dosprog.com"), DosProgramBytes());
    WriteFileBytes(PathOf("dosprog.bat"), DosProgramBytes());
    EXPECT_TRUE(::CreateDirectoryA(PathOf("SETUP.EXE").c_str(), nullptr));
    EXPECT_TRUE(::CreateDirectoryA(PathOf("APPS.V2").c_str(), nullptr));
    WriteFileBytes(PathOf("APPS.V2\\SETUP"), "no program\r\n");
}

void ExpectExeTypes(const ExeFixtures& fixtures, unsigned long platformId,
                    const std::vector<ExeTypeCase>& cases) {
    for (const ExeTypeCase& c : cases) {
        const std::string path = fixtures.PathOf(c.name);
        EXPECT_EQ(tracking::GetExeType(path, platformId), c.expected)
            << path << " on platform " << platformId;
    }
}

}  // namespace testsupport
