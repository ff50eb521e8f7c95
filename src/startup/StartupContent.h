#pragma once
// content/startup.json: the privacy notice's text and the policy address behind it, and
// the intro's captions.
#include <filesystem>
#include <string>
#include <vector>

namespace kes {

struct IntroCaption {
    float at = 0.0f;  // seconds into the intro
    std::string text;
};

struct StartupContent {
    std::string privacyPolicyAddress;  // http or https
    std::string noticeTitle, noticeText, noticeLink, noticeAccept;
    std::string skipText;
    std::vector<IntroCaption> captions;  // in time order
};

// Reads and checks the file; a fault is a ContentError (file, JSON path, what is wrong).
StartupContent loadStartupContent(const std::filesystem::path& file);
// The game's content folder's startup.json, read once.
const StartupContent& startupContent();

// The caption on screen `seconds` into the intro ("" before the first).
std::string captionAt(const std::vector<IntroCaption>& captions, double seconds);

}  // namespace kes
