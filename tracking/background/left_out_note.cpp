/*
 * Builds the note as one sentence, with singular wording for a count of exactly 1, so 0 reads "0
 * registry changes".
 */
#include "tracking/background/left_out_note.h"

namespace tracking {

std::string LeftOutNote(size_t count, std::string_view what, std::string_view place) {
    const bool one = count == 1;
    return std::to_string(count) + " " + std::string(what) + (one ? " change" : " changes") +
           " set aside as background " + (one ? "is" : "are") + " left out of " +
           std::string(place) + "; the report lists them.";
}

}  // namespace tracking
