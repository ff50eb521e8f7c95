/*
 * Turns the level, jet and reward-jet JSON into typed records, checking ranges and
 * cross-references on the way. The read functions walk ContentNode trees from the root down and
 * call fail on the offending node when a rule is broken. The parse functions run the same readers
 * on a document already in memory, while loadGameContent runs them on the three files of a
 * directory. gameContent loads once and keeps the result for later callers, jetDisplayName among
 * them.
 */
#include "levelplay/LevelContent.h"

#include <cmath>
#include <map>
#include <memory>

#include "platform/engine/Log.h"

namespace kes {

namespace {

const std::map<std::string, UnitKind>& unitKinds() {
    // One table serves both directions: readUnit looks kinds up by name, unitKindName searches it
    // for the kind. A kind missing here could be neither read nor named.
    static const std::map<std::string, UnitKind> kinds = {
        {"helicopter", UnitKind::Helicopter},   {"baseHelicopter", UnitKind::BaseHelicopter},
        {"aircraft", UnitKind::Aircraft},       {"tank", UnitKind::Tank},
        {"missileSite", UnitKind::MissileSite}, {"bunker", UnitKind::Bunker}};
    return kinds;
}

ContentPose readPose(const ContentNode& n) {
    n.object();
    ContentPose p;
    p.position = n["position"].vec3();
    if (n.has("rotation")) p.euler = n["rotation"].vec3();
    return p;
}

UnitPlacement readUnit(const ContentNode& n) {
    n.object();
    UnitPlacement u;
    const std::string kind = n["type"].text();
    auto it = unitKinds().find(kind);
    if (it == unitKinds().end()) {
        // Lists the accepted names in the message; the map keeps them in alphabetical order.
        std::string known;
        for (auto& [name, k] : unitKinds()) known += (known.empty() ? "" : ", ") + name;
        n["type"].fail("unknown unit type \"" + kind + "\" (known: " + known + ")");
    }
    u.kind = it->second;
    u.position = n["position"].vec3();
    if (isGroundTarget(u.kind) && u.position.y < 0.0f)
        n["position"].fail("a ground target cannot sit below the ground (y < 0)");
    u.yaw = n.numberOr("yaw", 0.0f, -360.0f, 360.0f);
    u.health = n.numberOr("health", 100.0f, 1.0f, 100000.0f);
    u.targetDistance = n.numberOr("targetDistance", 20.0f, -1000.0f, 1000.0f);
    u.heightSpeed = n.numberOr("heightSpeed", 5.0f, 0.0f, 1000.0f);
    return u;
}

WaveContent readWave(const ContentNode& n, std::size_t minUnits) {
    WaveContent w;
    auto units = n.array(minUnits);
    for (std::size_t i = 0; i < units.size(); ++i) w.units.push_back(readUnit(units[i]));
    return w;
}

LevelRecordContent readLevel(const ContentNode& n, int expectedNumber) {
    n.object();
    LevelRecordContent r;
    // The number must agree with the place in the list, so a moved or duplicated entry is caught:
    // the fifth entry must say 5.
    r.number = n["number"].integer(1, kLevelCount);
    if (r.number != expectedNumber)
        n["number"].fail("level " + std::to_string(r.number) + " stands where level " +
                         std::to_string(expectedNumber) + " belongs");
    r.objective = n["objective"].text();
    r.environment = n["environment"].integer(0, 2);
    r.spawnPoint = readPose(n["spawnPoint"]);
    r.timeLimit = n.integerOr("timeLimit", 120, 10, 3600);
    // The first wave may be empty, but a second wave that is given needs at least one unit.
    r.firstWave = readWave(n["enemies"], 0);
    if (n.has("secondWave")) {
        auto sw = n["secondWave"].object();
        r.hasSecondWave = true;
        r.secondaryObjective = sw["objective"].text();
        r.secondWave = readWave(sw["enemies"], 1);
        // The release can wait for no more kills than the first wave has units: with 6 units the
        // range is 0 to 6. A higher count could never be reached, as the second wave would not be
        // out yet.
        r.secondWaveAfterKills =
            sw["releaseAfterKills"].integer(0, static_cast<int>(r.firstWave.units.size()));
    }
    r.killTarget = n["killTarget"].integer(0, 10000);
    // A missing second wave is empty and adds nothing. With 6 units in the first wave and 4 in the
    // second, killTarget must be exactly 10.
    const int placed = static_cast<int>(r.firstWave.units.size() + r.secondWave.units.size());
    if (r.killTarget != placed)
        n["killTarget"].fail("kill target " + std::to_string(r.killTarget) + " differs from the " +
                             std::to_string(placed) + " enemies placed (second wave included)");
    return r;
}

// Inside the jet's own few metres, so the view never sits far off the model.
glm::vec3 readCockpitOffset(const ContentNode& n) {
    const glm::vec3 v = n.vec3();
    constexpr float kReach = 20.0f;
    // The limit holds per axis, and the negated test also rejects NaN. For (0, 25, 3) the failure
    // is reported on element 1.
    for (int i = 0; i < 3; ++i)
        if (!(std::abs(v[i]) <= kReach))
            n[static_cast<std::size_t>(i)].fail("more than 20 units from the jet's centre");
    return v;
}

LevelsContent readLevels(const ContentNode& root) {
    root.object();
    LevelsContent out;
    auto levels = root["levels"].array(kLevelCount, kLevelCount);
    for (std::size_t i = 0; i < levels.size(); ++i)
        out.levels.push_back(readLevel(levels[i], static_cast<int>(i) + 1));
    auto tut = root["tutorial"].object();
    out.tutorial.spawnPoint = readPose(tut["spawnPoint"]);
    out.tutorial.jet = tut.integerOr("jet", 0, 0, kJetCount - 1);
    return out;
}

std::vector<JetContent> readJets(const ContentNode& root) {
    root.object();
    std::vector<JetContent> out;
    auto jets = root["jets"].array(kJetCount, kJetCount);
    for (std::size_t i = 0; i < jets.size(); ++i) {
        auto n = jets[i].object();
        JetContent j;
        // The stored index must equal the place in the list, since jetDisplayName picks a jet by
        // position.
        j.index = n["index"].integer(0, kJetCount - 1);
        if (j.index != static_cast<int>(i))
            n["index"].fail("jet " + std::to_string(j.index) + " stands at hangar place " +
                            std::to_string(i));
        j.name = n["name"].text();
        j.price = n["price"].integer(0, 10000000);
        auto s = n["stats"].object();
        j.stats = {s["health"].number(0, 1), s["efficiency"].number(0, 1), s["speed"].number(0, 1),
                   s["radar"].number(0, 1)};
        auto f = n["flight"].object();
        j.flight.cruiseSpeed = f["cruiseSpeed"].number(1, 1000);
        // The cruise speed just read is the lower bound, so it must be read first: at 300, the top
        // speed may run from 300 to 2000.
        j.flight.maxSpeed = f["maxSpeed"].number(j.flight.cruiseSpeed, 2000);
        j.flight.pitchRate = f["pitchRate"].number(1, 720);
        j.flight.rollRate = f["rollRate"].number(1, 720);
        j.flight.yawRate = f["yawRate"].number(1, 720);
        j.flight.health = f["health"].number(1, 100000);
        j.flight.gunDamage = f["gunDamage"].number(0, 100000);
        j.flight.missileDamage = f["missileDamage"].number(0, 100000);
        j.meshPreset = n["mesh"].object()["preset"].integer(0, kJetCount - 1);
        auto w = n["weapons"].object();
        j.weapons.gunRounds = w["gunRounds"].integer(0, 100000);
        j.weapons.spread = w["spread"].number(0, 45);
        j.weapons.missileRack = w["missileRack"].integer(0, 1000);
        j.cockpitOffset = readCockpitOffset(n["cockpitOffset"]);
        out.push_back(j);
    }
    return out;
}

std::vector<RewardJetContent> readRewardJets(const ContentNode& root, int jetCount) {
    root.object();
    std::vector<RewardJetContent> out;
    auto list = root["rewardJets"].array(1);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto n = list[i].object();
        RewardJetContent r;
        r.carType = n.integerOr("carType", 0, 0);
        // Reward jets point into the hangar list, so with 5 jets the index may be 0 to 4.
        r.Carindex = n["Carindex"].integer(0, jetCount - 1);
        r.carlockStatus = n.integerOr("carlockStatus", 0, 0);
        r.Speed = n["Speed"].number(0, 1);
        r.Break = n["Break"].number(0, 1);
        r.Handling = n["Handling"].number(0, 1);
        out.push_back(r);
    }
    return out;
}
}  // namespace

bool isGroundTarget(UnitKind kind) {
    return kind == UnitKind::Tank || kind == UnitKind::MissileSite || kind == UnitKind::Bunker;
}

// Searches the name table by value; the pointer stays valid because the table is static and never
// changes.
const char* unitKindName(UnitKind kind) {
    for (auto& [name, k] : unitKinds())
        if (k == kind) return name.c_str();
    return "unit";
}

LevelsContent parseLevels(const nlohmann::json& doc, const std::string& file) {
    return readContent(doc, file, readLevels);
}

std::vector<JetContent> parseJets(const nlohmann::json& doc, const std::string& file) {
    return readContent(doc, file, readJets);
}

std::vector<RewardJetContent> parseRewardJets(const nlohmann::json& doc, const std::string& file,
                                              int jetCount) {
    // The lambda carries jetCount along, as readContent hands its reader only the root node.
    return readContent(
        doc, file, [jetCount](const ContentNode& root) { return readRewardJets(root, jetCount); });
}

GameContent loadGameContent(const std::filesystem::path& dir) {
    GameContent c;
    const auto levels = dir / "levels.json";
    const auto jets = dir / "jets.json";
    const auto rewards = dir / "rewards.json";
    readContentFile(levels, [&](const ContentNode& root) { c.levels = readLevels(root); });
    // Jets must be loaded before the rewards: their number bounds Carindex.
    readContentFile(jets, [&](const ContentNode& root) { c.jets = readJets(root); });
    readContentFile(rewards, [&](const ContentNode& root) {
        c.rewardJets = readRewardJets(root, static_cast<int>(c.jets.size()));
    });
    return c;
}

const GameContent& gameContent() {
    static std::unique_ptr<GameContent> loaded;
    // The pointer is set only after a successful load, so a load that throws is tried again at the
    // next call.
    if (!loaded) loaded = std::make_unique<GameContent>(loadGameContent(contentDir()));
    return *loaded;
}

std::string jetDisplayName(int n) {
    // A name is returned even when the content fails to load: the error is logged and, as for an
    // index out of range, the result is built from the number, such as "Jet 7".
    try {
        const auto& jets = gameContent().jets;
        if (n >= 0 && n < static_cast<int>(jets.size()))
            return jets[static_cast<std::size_t>(n)].name;
    } catch (const std::exception& e) {
        Log::error("jet names: ", e.what());
    }
    return "Jet " + std::to_string(n);
}

}  // namespace kes
