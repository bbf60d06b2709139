#pragma once
// What a packaging file had to leave out or hold a place for: the front ends
// word these for their user.

#include <string>

namespace tracking::packaging {

enum class NoteKind {
    PlaceholderId,        // no package identifier given
    PlaceholderUrl,       // no installer address given
    NoInstallerIdentity,  // the report does not name the install program's identity
    FileGone,             // an installed file is no longer on this machine (subject: its name)
    NoInstallLocation,    // neither an InstallLocation nor an added program
    NoMainProgram,        // no program that starts the application could be told
    NoVersion,            // the package's entry has no DisplayVersion (subject: its key name)
};

struct Note {
    NoteKind kind;
    std::string subject;
};

}  // namespace tracking::packaging
