// Play scripts: a malformed script is an error with its line, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "scripting/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kes::parseScript(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
