/*
 * Deletes through the long wide form; every failure becomes plain false.
 */
#include "core/remove_file.h"

#include "core/long_path.h"

#include <windows.h>

namespace core {

bool RemoveFile(const std::string& path) {
    return ::DeleteFileW(LongPath(path).c_str()) != FALSE;
}

}  // namespace core
