// The version resource of each released program, as Explorer's Details tab,
// the Apps & features list and inventory tools read it.

#include "tests/support/console_run.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Loads a program's whole version block once, in the constructor, and answers each query from that
// buffer. VerQueryValueA hands out pointers into data_, so Text and Fixed return copies that stay
// valid after the object is gone.
class VersionResource {
public:
    explicit VersionResource(const std::string& path) {
        DWORD ignored = 0;
        DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &ignored);
        // A size of zero means the file has no version resource or could not be read; data_ stays
        // empty, and that is what Present() reports.
        if (size == 0) return;
        data_.resize(size);
        // The buffer already has its full size here, so a failed read must empty it or Present()
        // would answer true for a block of zeros.
        if (!::GetFileVersionInfoA(path.c_str(), 0, size, data_.data())) data_.clear();
    }

    bool Present() const { return !data_.empty(); }

    // A string of the US English, Unicode table; "(missing)" when absent.
    std::string Text(const std::string& name) const {
        void* value = nullptr;
        UINT length = 0;
        std::string path = "\\StringFileInfo\\040904B0\\" + name;
        if (!Present() || !::VerQueryValueA(data_.data(), path.c_str(), &value, &length) ||
            length == 0) {
            return "(missing)";
        }
        // Builds the string up to its closing null, copying it out of data_.
        return static_cast<const char*>(value);
    }

    VS_FIXEDFILEINFO Fixed() const {
        void* value = nullptr;
        UINT length = 0;
        // Zeroed first, so a missing or too short block comes back with signature 0 and fails the
        // signature check in the test.
        VS_FIXEDFILEINFO fixed{};
        if (Present() && ::VerQueryValueA(data_.data(), "\\", &value, &length) &&
            length >= sizeof fixed) {
            fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
        }
        return fixed;
    }

private:
    std::vector<char> data_;
};

TEST(VersionResource, EachReleasedProgramCarriesTheProjectVersion) {
    struct Case {
        const char* file;
        const char* description;
    };
    const Case cases[] = {
        {"sentrix.exe", "Sentrix installation tracker"},
        {"sentrix-cli.exe", "Sentrix installation tracker, console"},
        {"sentrix-idle.exe", "Sentrix harmless start, window program"},
        {"sentrix-idle-console.exe", "Sentrix harmless start, console program"},
    };
    // Each half holds two 16-bit parts, the earlier one in the high word: version 2.5.1 gives
    // 0x00020005 here and 0x00010000 in versionLs, whose low word, the fourth part, stays 0.
    const DWORD versionMs = (SENTRIX_VERSION_MAJOR << 16) | SENTRIX_VERSION_MINOR;
    const DWORD versionLs = SENTRIX_VERSION_PATCH << 16;
    for (const Case& c : cases) {
        VersionResource resource(testsupport::BuiltProgram(c.file));
        // Stops the test at the first program without a resource; otherwise each text check after
        // it would fail with "(missing)" and hide the cause.
        ASSERT_TRUE(resource.Present()) << c.file;
        EXPECT_EQ(resource.Text("FileVersion"), SENTRIX_VERSION) << c.file;
        EXPECT_EQ(resource.Text("ProductVersion"), SENTRIX_VERSION) << c.file;
        EXPECT_EQ(resource.Text("ProductName"), "Sentrix") << c.file;
        EXPECT_EQ(resource.Text("FileDescription"), c.description) << c.file;
        EXPECT_EQ(resource.Text("CompanyName"), "Kestrelworks") << c.file;
        EXPECT_EQ(resource.Text("LegalCopyright"), "Copyright 2026 Kestrelworks.") << c.file;
        EXPECT_EQ(resource.Text("OriginalFilename"), c.file) << c.file;
        VS_FIXEDFILEINFO fixed = resource.Fixed();
        EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu) << c.file;
        EXPECT_EQ(fixed.dwFileVersionMS, versionMs) << c.file;
        EXPECT_EQ(fixed.dwFileVersionLS, versionLs) << c.file;
        EXPECT_EQ(fixed.dwProductVersionMS, versionMs) << c.file;
        EXPECT_EQ(fixed.dwProductVersionLS, versionLs) << c.file;
        EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP)) << c.file;
    }
}

}  // namespace
