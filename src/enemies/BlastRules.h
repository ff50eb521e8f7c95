#pragma once
// The small rules of a blast: which explosion sound it plays and how much it nicks the
// player's health bar.
#include <utility>
#include <vector>

namespace kes::blast {

// A blast this close to the player (strictly) nicks the health bar...
inline constexpr float kNickRange = 5.0f;
// ...by this much of its fill for every physics body it pushes.
inline constexpr float kNickPerBody = 0.00005f;
// Throws bodies upward as well as away.
inline constexpr float kUpwardsModifier = 3.0f;

// The index of the sound to play: uniformly 1 .. clipCount - 1, so the one at index 0 (the
// sound played last) is never repeated. With one clip it is 0; with none, -1.
int pickSound(int clipCount);

// After playing `picked`: it moves to index 0 and the clip that was there takes its place.
template <class T>
void rememberPlayed(std::vector<T>& clips, int picked) {
    if (picked > 0 && picked < static_cast<int>(clips.size())) std::swap(clips[0], clips[picked]);
}

// Pitch of the sound: 0.9 + 0.1 x r for r in 0..1.
float pitchFor(float r);

}  // namespace kes::blast
