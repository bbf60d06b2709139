// The registry recorder with a given number of threads reading keys ahead,
// so that the benchmark can set it beside sentrix-cli's own choice:
//
//   regbench-record SNAPSHOT [--threads N]
//
// N = 0 reads every key on the writing thread; the default is what
// sentrix-cli uses (one worker per processor, none on a single one).

#include "core/listing_ahead.h"
#include "registry/registry_recorder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::strcmp(argv[2], "--threads") == 0)) {
        std::fprintf(stderr, "usage: regbench-record SNAPSHOT [--threads N]\n");
        return 2;
    }
    core::ListingAhead ahead = core::MachineListingAhead();
    if (argc == 4) {
        ahead.workers = static_cast<unsigned>(std::atoi(argv[3]));
        if (ahead.foldersAhead == 0) ahead.foldersAhead = 32;
    }
    try {
        registry::RecordRegistry(argv[1], "", {}, {}, {}, ahead);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "regbench-record: %s\n", e.what());
        return 1;
    }
    return 0;
}
