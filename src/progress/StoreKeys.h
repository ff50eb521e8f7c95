#pragma once
// Every key of the save store, with the defaults readers use when a key is missing.
// Keys are literals of the save format: the odd spellings ("cureentJet", "VolumnValue",
// "MusiceValue", "Gernade") are part of it and must stay as they are.
// Keys with no default listed here read as 0 (int, float) or "" (text).
#include <array>
#include <string>
#include <string_view>

namespace kes::keys {

namespace detail {
inline std::string join(std::string_view head, std::string_view tail) {
    std::string out;
    out.reserve(head.size() + tail.size());
    out += head;
    out += tail;
    return out;
}
}  // namespace detail

// ---- Progress and selection (int) ----
inline constexpr const char* kLevel = "level";  // selected global level, 1-based
inline constexpr int kLevelDefault = 1;
inline constexpr const char* kLevelUnlock = "levelUnlock";  // the progress frontier
inline constexpr int kLevelUnlockDefault = 1;
inline constexpr const char* kScore = "score";  // coins
inline constexpr const char* kRateUs = "rateUs";
inline constexpr int kRateUsDefault = 1;
inline constexpr const char* kControl = "control";
inline constexpr int kControlDefault = 1;
inline constexpr const char* kSwordSelected = "swordSelected";
inline constexpr int kSwordSelectedDefault = 1;
inline constexpr const char* kSword1Unlock = "sword1Unlock";
inline constexpr const char* kSword2Unlock = "sword2Unlock";
inline constexpr const char* kCurrentPlayer = "currentPlayer";  // jet flown in gameplay
inline constexpr const char* kCureentJet = "cureentJet";        // jet on show in the hangar
inline constexpr const char* kMode = "mode";                    // mode offset: 0, 8 or 16
inline constexpr const char* kMission = "mission";              // mission card 1..3
inline constexpr const char* kRewardPlaneCounter = "RewardPlaneCounter";
inline constexpr int kRewardPlaneCounterDefault = 1;
inline constexpr const char* kLastRewardedCar = "LastRewardedCar";

// "jet" + n: 1 = jet n (0-based) is owned.
inline std::string jetKey(int n) {
    return detail::join("jet", std::to_string(n));
}
// A global level number in decimal ("1" .. "24"): 1 = that level is open.
inline std::string levelKey(int n) {
    return std::to_string(n);
}
// "mode" + m (m = 0, 1, 2): 1 = that mode is open. Not to be confused with kMode.
inline std::string modeKey(int m) {
    return detail::join("mode", std::to_string(m));
}

// ---- Tutorial and first-run flags (int, 1 = done) ----
inline constexpr const char* kLevelNo1Tut = "levelNo1Tut";
inline constexpr const char* kTutDone = "tutDone";
inline constexpr const char* kTutDoneSpin = "tutDoneSpin";
inline constexpr const char* kCompleteTutDone = "completeTutDone";
inline constexpr const char* kPrivacy = "privacy";

// ---- Settings (int) ----
// 1 = the levels' post-processing (grade, bloom, vignette) is drawn; 0 = off.
inline constexpr const char* kPostProcessing = "postProcessing";
inline constexpr int kPostProcessingDefault = 1;

// ---- Wallet and rewards ----
inline constexpr const char* kDiamond = "diamond";          // int
inline constexpr const char* kBullets = "Bullets";          // int
inline constexpr const char* kMissiles = "Missiles";        // int
inline constexpr const char* kTotalCash = "TotalCash";      // int
inline constexpr const char* kRewardDay = "RewardDay";      // int, next daily-reward step
inline constexpr const char* kSavedDate = "SavedDate";      // daily claim time; missing = now
inline constexpr const char* kMyFreeSpins = "MyFreeSpins";  // int
inline constexpr int kMyFreeSpinsDefault = 1;
inline constexpr const char* kSpinFirstTime = "SpinFirstTime";    // int
inline constexpr const char* kLastRewardTime = "LastRewardTime";  // date-time text; "" = now

// The end of the spin wheel's advert countdown, a key of its own so that a spin never moves
// the daily claim ("SavedDate"); missing = now. Date-time texts are "MM/dd/yyyy HH:mm:ss";
// text that does not parse counts as missing.
inline constexpr const char* kSpinSavedDate = "SpinSavedDate";

// The rewarded coin ladder: "rewardedShop" + coins, 1 = that rung was claimed.
inline constexpr std::array<int, 4> kRewardedShopRungs = {1000, 1500, 2500, 10000};
inline constexpr const char* kRewardedShop1000 = "rewardedShop1000";
inline constexpr const char* kRewardedShop1500 = "rewardedShop1500";
inline constexpr const char* kRewardedShop2500 = "rewardedShop2500";
inline constexpr const char* kRewardedShop10000 = "rewardedShop10000";
inline std::string rewardedShopKey(int coins) {
    return detail::join("rewardedShop", std::to_string(coins));
}

// ---- Settings and control layout ----
inline constexpr const char* kVolumnValue = "VolumnValue";  // float, sound volume 0..1
inline constexpr const char* kMusiceValue = "MusiceValue";  // float, music volume 0..1
inline constexpr const char* kSound = "Sound";              // int, blast sounds while 1
inline constexpr int kSoundDefault = 1;
// float, share of the window's size the 3D view is drawn at (0.25..1; the interface is always
// full size)
inline constexpr const char* kRenderScale = "RenderScale";
inline constexpr float kRenderScaleDefault = 1.0f;

// The movable on-screen controls, slot 1 first.
inline constexpr std::array<std::string_view, 11> kControlSlots = {
    "Fire",     "Zoom",   "GunChange", "GunPickup", "GunDrop", "Jump",
    "Movement", "Reload", "Run",       "Crouch",    "Gernade"};
// "Customized" + slot (1..11), text: exactly kCustomizedOn once that control was moved.
inline std::string customizedKey(int slot) {
    return detail::join("Customized", std::to_string(slot));
}
inline constexpr const char* kCustomizedOn = "true";
// Slot name + "X" / "Y" / "Z", float: the moved control's position.
inline std::string slotXKey(std::string_view slot) {
    return detail::join(slot, "X");
}
inline std::string slotYKey(std::string_view slot) {
    return detail::join(slot, "Y");
}
inline std::string slotZKey(std::string_view slot) {
    return detail::join(slot, "Z");
}

}  // namespace kes::keys
