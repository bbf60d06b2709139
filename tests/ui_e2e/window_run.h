#pragma once
// A tracking run over the sample installer, as the end-to-end tests make it
// through the real window (and, to compare, through sentrix-cli): a scratch
// folder, two INI files and a registry key of the test's own, the stored
// choices that watch only them, and the report that `track` writes for them.

#include "tests/support/temp_dir.h"
#include "tests/ui_e2e/sentrix_window.h"
#include "tracking/settings/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

class WindowRun : public ::testing::Test {
protected:
    using Lines = std::vector<std::string>;

    void SetUp() override;
    void TearDown() override;

    // The installer's arguments for this test's folder, INI files and key.
    std::string InstallerWork() const;
    void Installer(const std::string& arguments);
    // Puts the folder, INI files and key back as they were before the install.
    void Prepare();

    // The stored choices: every page skipped, only the scratch folder watched
    // (a DIR> row on its drive), the fixture's two INI files, Wine's font
    // branches ignored, the tracking mode given (1 disk contents, 0 file time).
    tracking::Settings Choices(int32_t trackMode = 1) const;
    // The same choices as sentrix-cli options, with the description.
    std::string CliChoices() const;

    // Walks the wizard to its summary page with this install program (blank:
    // a two-phase run); returns the report's name (no file of that name left
    // from before).
    std::string WalkToSummary(SentrixWindow& window, const std::string& installName,
                              const std::string& commandLine);
    // Finish runs the before-phase inside its handler: the click is posted.
    static void PressFinish(const SentrixWindow& window);
    // Both of the above.
    std::string Finish(SentrixWindow& window, const std::string& installName,
                       const std::string& commandLine);
    // Abort, the one way on from a run that failed or that is to go no further.
    static void AbortAndWaitForTheEnd(SentrixWindow& window);

    static void WaitForStatus(const SentrixWindow& window, const std::string& caption);
    // Presses "Install Done: &Report", waits for the ReportPage, checks that
    // its preview shows the report file, and closes the window.
    static void ReportAndClose(SentrixWindow& window, const std::string& reportName);
    // The same once Install Done has been pressed.
    static void ReportShownAndClose(SentrixWindow& window, const std::string& reportName);
    // The report-name dialog that Finish or Install Done opens for another name.
    static uidriver::Control WaitForSaveDialog(const SentrixWindow& window);
    // A second start of sentrix.exe that refuses: its message box is read and
    // dismissed, and the program ends with exit code 1. Returns the box's text.
    static std::string RefusedStart();
    static void ExpectNoWorkFile();
    static void ExpectWorkFilesOfTheBeforePhase();

    // The report's lines, with the date line masked.
    static Lines ReportLines(const std::string& reportName);
    // The report `sentrix-cli track --mode MODE` writes for the same install
    // from the prepared state, date line masked.
    Lines TrackReport(const std::string& mode = "disk");
    // The sentrix-cli command line, program quoted.
    static std::string Cli(const std::string& arguments);

    testsupport::TempDir scratch;
    std::string watched = scratch / "watched";
    std::string appIni = scratch / "APP.INI";
    std::string systemIni = scratch / "SYSTEM.INI";
    std::string regPath = "SOFTWARE\\SentrixTest-window-run";
    std::string installer;
};

std::string Quoted(const std::string& text);

}  // namespace e2e
