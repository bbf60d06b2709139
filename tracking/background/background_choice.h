#pragma once
// What a run sets aside as background, chosen once from the front end's
// options or the stored run: the quiet look's length and the list of known
// background locations, loaded and checked when it is chosen.

#include "tracking/background/background_list.h"

#include <memory>
#include <string>

namespace tracking {

struct BackgroundChoice {
    unsigned long quietLookSeconds = 0;          // 0: no quiet look
    std::string listName;                        // empty: no list
    std::shared_ptr<const BackgroundList> list;  // the list as loaded; none without a name
};

// The list shipped beside the programs.
std::string ShippedBackgroundListPath();

// A quiet look of `quietLookSeconds` (0: none) and the list `listName`
// (empty: none), which is loaded now. Raises BackgroundListError for a list
// that is bad, missing or unreadable.
BackgroundChoice ChooseBackground(unsigned long quietLookSeconds, const std::string& listName);

}  // namespace tracking
