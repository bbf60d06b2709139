#pragma once
// Functions of system DLLs that only rare paths need (a message box, the
// completion beep, the shell's start and file-type queries), loaded on their
// first use. Importing user32 and shell32 outright makes every start of the
// console program initialise them, which under Wine costs more than
// recording a small tree.

#include <windows.h>

namespace core {

// The named export of the DLL, loaded on first call; null when it is missing.
FARPROC LazyProcAddress(const char* dll, const char* name);

template <typename Function>
Function* LazyProc(const char* dll, const char* name) {
    return reinterpret_cast<Function*>(reinterpret_cast<void*>(LazyProcAddress(dll, name)));
}

}  // namespace core
