#include <cstddef>
#include <cstdint>

// Stands until the first real target lands.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) {
    return 0;
}
