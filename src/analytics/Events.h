#pragma once
// The game's contract with its analytics and remote-settings back ends: every event name
// and every remote switch, in one place. Names that carry a number are built here, so a
// caller cannot misspell the fixed part.
#include <string>

#include "platform/services/Analytics.h"

namespace kes::events {

// ---- Events without parameters ----
inline constexpr const char* kGameStart = "game_start";                    // splash scene starts
inline constexpr const char* kPlayButtonMainMenu = "playbutton_mainmenu";  // main panel Play
inline constexpr const char* kJetSelection = "jet_selection";              // hangar forward
inline constexpr const char* kModeSelection = "mode_selection";    // mode start; mission cards
inline constexpr const char* kLevelSelection = "level_selection";  // level list start
inline constexpr const char* kGameComplete = "game_complete";      // level 24 completed

// The predefined level events of the service and their parameters.
inline constexpr const char* kLevelStart = Analytics::EventLevelStart;
inline constexpr const char* kLevelUp = Analytics::EventLevelUp;
inline constexpr const char* kLevelEnd = Analytics::EventLevelEnd;
inline constexpr const char* kParameterLevel = Analytics::ParameterLevel;
inline constexpr const char* kParameterMode = "mode";    // level up: the mission card
inline constexpr const char* kParameterPlane = "plane";  // level up: the flown jet
inline constexpr const char* kParameterHome = "home";    // mission card: "mode1".."mode3"

// ---- Events that carry a number ----
// "system_memory2843": the device's memory in MB, 2 s after the memory probe starts.
inline std::string systemMemory(int megabytes) {
    return "system_memory" + std::to_string(megabytes);
}
// "mode_selection16": right after "mode_selection", with the mode offset.
inline std::string modeSelection(int modeOffset) {
    return std::string(kModeSelection) + std::to_string(modeOffset);
}
// The "home" value of mission card n (1..3).
inline std::string missionHome(int card) {
    return "mode" + std::to_string(card);
}
inline std::string levelStarted(int level) {
    return "level_" + std::to_string(level) + "_start";
}
inline std::string levelPaused(int level) {
    return "level_no" + std::to_string(level) + "_pause";
}
inline std::string levelCompleted(int level) {
    return "level_complete_" + std::to_string(level);
}
inline std::string levelFailed(int level) {
    return "level_failed_" + std::to_string(level);
}

}  // namespace kes::events

namespace kes::switches {

// Remote switches: each only decides whether one extra interstitial is requested. The
// game installs no defaults, so a switch never fetched reads false.
inline constexpr const char* kJetSelectionBack =
    "Kestrovane_jet_selection_back_inter_ad_active_QMR";
inline constexpr const char* kModesBack = "Kestrovane_Modes_back_inter_ad_active_QMR";
inline constexpr const char* kLevelsBack = "Kestrovane_Levels_back_inter_ad_active_QMR";
inline constexpr const char* kExit = "Kestrovane_exit_inter_ad_active_QMR";
inline constexpr const char* kPauseHome = "kestrovane_pause_home_inter_ad_active";
inline constexpr const char* kFailRetry = "kestrovane_fail_retry_inter_ad_active";
inline constexpr const char* kShowBanner = "show_banner";  // read only by GetCondition

inline constexpr const char* kAll[] = {kJetSelectionBack, kModesBack, kLevelsBack, kExit,
                                       kPauseHome,        kFailRetry, kShowBanner};

}  // namespace kes::switches
