// services.json through the content reader: bad bytes give a ContentError, nothing else.
#include "analytics/GameServices.h"
#include "fuzz/FuzzFile.h"
#include "platform/content/ContentReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kes::fuzz::writeInput("services.json", data, size);
    try {
        kes::loadServiceSettings(kes::fuzz::scratchFolder());
    } catch (const kes::ContentError&) {
    }
    return 0;
}
