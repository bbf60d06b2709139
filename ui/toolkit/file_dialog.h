#pragma once
// The open and save file dialogs, described by their title, filter and options.

#include <windows.h>

#include <string>

namespace toolkit {

struct FileDialog {
    std::string title;
    // Pairs of description and pattern, separated by "|":
    // "Executable files|*.EXE;*.COM|EXE files|*.EXE".
    std::string filter;
    int filterIndex = 1;  // the entry selected at first, from 1
    std::string defaultExt;
    std::string initialDir;  // empty: the system's default folder
    std::string fileName;    // in: the name proposed; out: the name chosen
    bool hideReadOnly = true;
    bool fileMustExist = false;
    bool overwritePrompt = false;
    bool pathMustExist = false;

    // Shows the open dialog; true when the user confirmed a file (in fileName).
    bool ExecuteOpen(HWND owner);
    // Shows the save dialog; true when the user confirmed a file (in fileName).
    bool ExecuteSave(HWND owner);
};

}  // namespace toolkit
