// The directory recorder with a given number of threads listing folders
// ahead, so that the benchmark can set it beside sentrix-cli's own choice:
//
//   bench-files-record SNAPSHOT FOLDER [--threads N]
//
// N = 0 lists every folder on the writing thread; the default is what
// sentrix-cli uses.

#include "core/listing_ahead.h"
#include "files/directory_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--threads") == 0)) {
        std::fprintf(stderr, "usage: bench-files-record SNAPSHOT FOLDER [--threads N]\n");
        return 2;
    }
    core::ListingAhead ahead = core::MachineListingAhead();
    if (argc == 5) {
        ahead.workers = static_cast<unsigned>(std::atoi(argv[4]));
        if (ahead.foldersAhead == 0) ahead.foldersAhead = 32;
    }
    try {
        files::RecordDirectories(argv[1], {argv[2]}, {}, ahead);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-files-record: %s\n", e.what());
        return 1;
    }
    return 0;
}
