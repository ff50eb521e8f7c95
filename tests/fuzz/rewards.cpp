// rewards.json through the content reader: bad bytes give a ContentError, nothing else.
#include "fuzz/FuzzFile.h"
#include "levelplay/LevelContent.h"
#include "platform/content/ContentReader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = kes::fuzz::writeInput("rewards.json", data, size);
    try {
        kes::parseRewardJets(kes::parseContentFile(file), file.string(), kes::kJetCount);
    } catch (const kes::ContentError&) {
    }
    return 0;
}
