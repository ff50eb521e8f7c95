#pragma once
// The three level environments and their look: sky, ground, light and fog.
#include <memory>
#include <string>

#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace kes {

class Engine;
class GameObject;

// Numbers match the level records' environment numbers and the scenes "sea", "green", "desert".
enum class Environment { Sea = 0, Green = 1, Desert = 2 };

const char* environmentSceneName(Environment e);

struct EnvironmentLook {
    Color skyTop, skyHorizon, skyBottom, sunColor;
    glm::vec3 sunDirection;  // toward the sun
    Color ambient, fogColor;
    float fogStart, fogEnd;
};
EnvironmentLook environmentLook(Environment e);

// The sky material of an environment (shader "Sky").
std::shared_ptr<Material> makeSkyMaterial(Environment e);
// The sea's three wave trains, one a channel (as 0.5 + 0.5 sin), over a tile of 1480 m.
std::shared_ptr<Texture2D> makeWaveTexture();
// The ground material ("Water" for the sea, "Lit" otherwise).
std::shared_ptr<Material> makeGroundMaterial(Environment e);
// Sets RenderSettings' sky, ambient light and fog to the environment's.
void applyEnvironmentLook(Environment e);
// Builds the environment's ground (a size x size patch centred on the origin) and a sun
// light under one root object named after the environment's scene.
GameObject* buildEnvironment(Engine& engine, Environment e, float size = 4000.0f);

}  // namespace kes
