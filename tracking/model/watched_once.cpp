/*
 * Reduces a watch list to distinct folders by comparing each root's file-system identity with
 * those of the roots already kept, so the first name listed wins.
 */
#include "tracking/model/watched_once.h"

#include "files/folder_identity.h"

#include <optional>

namespace tracking {

core::WatchList WatchEachFolderOnce(const core::WatchList& roots, std::vector<std::string>* notes) {
    core::WatchList kept;
    // Parallel to kept: identities[i] belongs to kept[i], so the two must grow together.
    std::vector<std::optional<files::FolderIdentity>> identities;
    for (const std::string& root : roots) {
        const std::optional<files::FolderIdentity> identity = files::IdentifyFolder(root);
        size_t same = 0;
        while (identity && same < kept.size() && identities[same] != identity) ++same;
        if (identity && same < kept.size()) {
            if (notes) {
                notes->push_back(root + " is the same folder as " + kept[same] +
                                 " and is watched once");
            }
            continue;
        }
        kept.push_back(root);
        identities.push_back(identity);
    }
    return kept;
}

}  // namespace tracking
