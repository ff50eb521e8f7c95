// input.json: a bad mapping is an error text and the built-in map, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/input/InputMap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kes::parseInputMap(std::string_view(reinterpret_cast<const char*>(data), size), "input.json");
    return 0;
}
