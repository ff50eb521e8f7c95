// clouds.json through the content reader: bad bytes give a ContentError, nothing else.
#include "enemies/CloudsContent.h"
#include "fuzz/FuzzFile.h"
#include "platform/content/ContentReader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = kes::fuzz::writeInput("clouds.json", data, size);
    try {
        kes::parseClouds(kes::parseContentFile(file), file.string());
    } catch (const kes::ContentError&) {
    }
    return 0;
}
