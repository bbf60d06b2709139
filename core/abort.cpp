/*
 * Keeps one process-wide flag that the console handler, direct callers and the polling check all
 * set to -1, so an abort stays visible to later polls.
 */
#include "core/abort.h"

#include <windows.h>

#include <atomic>

namespace core {
namespace {

// Atomic because the console control handler runs on a thread of its own.
std::atomic<int32_t> gAbortFlag{0};
MessagePump gMessagePump;

BOOL WINAPI ConsoleControlHandler(DWORD type) {
    if (type == CTRL_C_EVENT || type == CTRL_BREAK_EVENT) {
        // Only the flag changes here; work stops when it next polls. Returning TRUE keeps the
        // default handler from ending the process.
        SetAbortFlag();
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int32_t AbortFlag() { return gAbortFlag.load(); }

void SetAbortFlag() { gAbortFlag.store(-1); }

void SetMessagePump(MessagePump pump) { gMessagePump = std::move(pump); }

bool AbortRequested() {
    bool told_to_end = gMessagePump ? gMessagePump() : false;
    if (told_to_end || gAbortFlag.load() == -1) {
        SetAbortFlag();
        return true;
    }
    return false;
}

void InstallConsoleAbortHandler() { ::SetConsoleCtrlHandler(ConsoleControlHandler, TRUE); }

void ResetAbortFlagForTesting() { gAbortFlag.store(0); }

}  // namespace core
