// libFuzzer entry point for the property-list and sheet readers.
#include "tests/fuzz/plist_fuzz_body.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    hbfuzz::fuzzOnePlist(data, size);
    return 0;
}
