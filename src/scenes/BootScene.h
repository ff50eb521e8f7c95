#pragma once
namespace kes {
class Engine;
// The first scene of a run.
void buildBootScene(Engine& engine);
}  // namespace kes
