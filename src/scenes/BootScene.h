#pragma once
namespace kes {
class Engine;
// The first scene of a run: the title for 6 s (LoadLevel), the frame-rate cap and the
// memory probe, then the splash scene.
void buildBootScene(Engine& engine);
}  // namespace kes
