/*
 * Turns a run's options into a BackgroundChoice, loading a named list at once so that a list that
 * cannot be read stops the run here.
 */
#include "tracking/background/background_choice.h"

#include "core/io_error.h"
#include "core/work_files.h"

namespace tracking {

std::string ShippedBackgroundListPath() {
    return core::ProgramDir() + std::string(kShippedBackgroundList);
}

BackgroundChoice ChooseBackground(unsigned long quietLookSeconds, const std::string& listName) {
    BackgroundChoice choice;
    choice.quietLookSeconds = quietLookSeconds;
    choice.listName = listName;
    if (listName.empty()) return choice;
    try {
        choice.list = std::make_shared<BackgroundList>(BackgroundList::Load(listName));
    } catch (const core::IoError& e) {
        // File errors become list errors, so callers have one type to catch for a list.
        throw BackgroundListError("the list of background locations " + listName +
                                  " cannot be read: " + e.what());
    }
    return choice;
}

}  // namespace tracking
