/*
 * Runs the system's open and save dialogs from one description. Both entry points share a single
 * routine that copies the description into the system's structure, shows the dialog and, on
 * success, writes the chosen name and filter back. A later call on the same object therefore
 * starts from the last choice.
 */
#include "ui/toolkit/file_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

namespace toolkit {
namespace {

// "a|b|c|d" becomes "a\0b\0c\0d\0\0", as the dialog wants it.
std::string DialogFilter(const std::string& filter) {
    std::string out = filter;
    std::replace(out.begin(), out.end(), '|', '\0');
    out.push_back('\0');
    out.push_back('\0');
    return out;
}

bool Execute(FileDialog& d, HWND owner, bool save) {
    // Room for 1040 bytes; at most 1039 are copied, so the proposed name stays zero-terminated.
    std::vector<char> name(MAX_PATH * 4, '\0');
    d.fileName.copy(name.data(), std::min(d.fileName.size(), name.size() - 1));
    std::string filter = DialogFilter(d.filter);
    // The structure only points at the name buffer, the filter and the description's strings, so
    // these must outlive the dialog call.
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof(ofn);
    ofn.hwndOwner = owner;
    ofn.lpstrFilter = d.filter.empty() ? nullptr : filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(d.filterIndex);
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrInitialDir = d.initialDir.empty() ? nullptr : d.initialDir.c_str();
    ofn.lpstrTitle = d.title.empty() ? nullptr : d.title.c_str();
    ofn.lpstrDefExt = d.defaultExt.empty() ? nullptr : d.defaultExt.c_str();
    ofn.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
    if (d.hideReadOnly) ofn.Flags |= OFN_HIDEREADONLY;
    if (d.fileMustExist) ofn.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
    if (d.pathMustExist) ofn.Flags |= OFN_PATHMUSTEXIST;
    if (d.overwritePrompt) ofn.Flags |= OFN_OVERWRITEPROMPT;
    BOOL ok = save ? GetSaveFileNameA(&ofn) : GetOpenFileNameA(&ofn);
    // Cancelling and a dialog error both end here, with the description unchanged.
    if (!ok) return false;
    d.fileName = name.data();
    d.filterIndex = static_cast<int>(ofn.nFilterIndex);
    return true;
}

}  // namespace

bool FileDialog::ExecuteOpen(HWND owner) {
    return Execute(*this, owner, false);
}
bool FileDialog::ExecuteSave(HWND owner) {
    return Execute(*this, owner, true);
}

}  // namespace toolkit
