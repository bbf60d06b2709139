// The test programs' main. Their output is written as it comes, not held in
// a buffer: a program that is killed or ends abnormally still shows how far
// it got.

#include <gtest/gtest.h>

#include <cstdio>

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::printf("Running %s\n", argc > 0 ? argv[0] : "the tests");
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
