// Runs the fuzzer's work over every committed seed, so the seeds are checked with any compiler
// (and under the sanitizers in the sanitizer build).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/fuzz/plist_fuzz_body.h"

namespace {

TEST(PlistFuzzSeeds, EverySeedLoadsWithoutFault) {
    const std::filesystem::path seeds = std::filesystem::path(HB_FUZZ_SEEDS);
    size_t count = 0;
    for (const auto& file : std::filesystem::directory_iterator(seeds)) {
        if (!file.is_regular_file()) continue;
        SCOPED_TRACE(file.path().filename().string());
        std::ifstream in(file.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        hbfuzz::fuzzOnePlist(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    EXPECT_GE(count, 10u);
}

}  // namespace
