#pragma once
// The gameplay scene's data: the 24 level records (content/levels.json), the twelve
// jets in hangar order (content/jets.json) and the reward-jet list (content/rewards.json).
// Loading checks everything the scene relies on and throws a ContentError naming the
// file, the JSON path and the fault.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/content/ContentReader.h"

namespace kes {

struct ContentPose {
    glm::vec3 position{0.0f};
    glm::vec3 euler{0.0f};  // degrees, Z then X then Y
};

enum class UnitKind {
    Helicopter,      // circles the player
    BaseHelicopter,  // guards a base: follows the player's height
    Aircraft,        // the flight kit's enemy fighter
    Tank,
    MissileSite,
    Bunker,
};
bool isGroundTarget(UnitKind kind);
const char* unitKindName(UnitKind kind);

struct UnitPlacement {
    UnitKind kind = UnitKind::Helicopter;
    glm::vec3 position{0.0f};
    float yaw = 0.0f;       // degrees
    float health = 100.0f;  // hit points of flying units
    // An attacking helicopter's goal point: this far from the player against its heading.
    // Negative keeps it that far out on its own side, ahead of a jet flying at it.
    float targetDistance = 20.0f;
    // How fast it eases to that point, per second; 60 or more holds it there.
    float heightSpeed = 5.0f;
};

struct WaveContent {
    std::vector<UnitPlacement> units;
};

struct LevelRecordContent {
    int number = 1;
    std::string objective;
    std::string secondaryObjective;  // empty when there is no second wave
    int environment = 0;             // 0 sea, 1 green, 2 desert
    ContentPose spawnPoint;
    int killTarget = 0;
    int timeLimit = 120;  // seconds of the level countdown
    WaveContent firstWave;
    bool hasSecondWave = false;
    // The second wave is released once this many kills are reported.
    int secondWaveAfterKills = 0;
    WaveContent secondWave;
};

struct TutorialContent {
    ContentPose spawnPoint;  // where the selected jet starts a tutorial run
    int jet = 0;             // the model the tutorial jet is built from
};

struct LevelsContent {
    std::vector<LevelRecordContent> levels;
    TutorialContent tutorial;
};

struct JetStats {  // hangar bars, 0..1
    float health = 0.5f, efficiency = 0.5f, speed = 0.5f, radar = 0.5f;
};

struct JetFlight {
    float cruiseSpeed = 60.0f;  // m/s
    float maxSpeed = 120.0f;
    float pitchRate = 60.0f;  // degrees per second at full stick
    float rollRate = 120.0f;
    float yawRate = 25.0f;
    float health = 100.0f;
    float gunDamage = 10.0f;
    float missileDamage = 60.0f;
};

struct JetWeapons {
    int gunRounds = 600;  // carried per flight, before the stored "Bullets" reserve
    float spread = 0.5f;  // degrees of the gun's scatter
    int missileRack = 8;  // carried per flight, before the stored "Missiles" reserve
};

struct JetContent {
    int index = 0;
    std::string name;
    int price = 0;
    JetStats stats;
    JetFlight flight;
    int meshPreset = 0;
    JetWeapons weapons;
    // Where the cockpit view sits on the jet (+z forward, +y up).
    glm::vec3 cockpitOffset{0.0f, 1.4f, 3.5f};
};

struct RewardJetContent {
    int carType = 0;
    int Carindex = 0;
    int carlockStatus = 0;
    float Speed = 0.5f, Break = 0.5f, Handling = 0.5f;
};

struct GameContent {
    LevelsContent levels;
    std::vector<JetContent> jets;
    std::vector<RewardJetContent> rewardJets;
};

inline constexpr int kLevelCount = 24;
inline constexpr int kJetCount = 12;

// Each file alone (the file name is used in errors).
LevelsContent parseLevels(const nlohmann::json& doc, const std::string& file);
std::vector<JetContent> parseJets(const nlohmann::json& doc, const std::string& file);
std::vector<RewardJetContent> parseRewardJets(const nlohmann::json& doc, const std::string& file,
                                              int jetCount);

// levels.json, jets.json and rewards.json of a folder.
GameContent loadGameContent(const std::filesystem::path& dir);
// The content of contentDir(), loaded once; throws ContentError on the first call when bad.
const GameContent& gameContent();
// The hangar name of jet n as players read it, or "Jet n" when the content has no such jet
// (or cannot be read, which is logged).
std::string jetDisplayName(int n);

}  // namespace kes
