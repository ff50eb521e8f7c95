#include "platform/render/Environment.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/render/GroundCover.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"
#include "platform/render/RenderSettings.h"

namespace kes {

const char* environmentSceneName(Environment e) {
    switch (e) {
        case Environment::Sea:
            return "sea";
        case Environment::Green:
            return "green";
        case Environment::Desert:
            return "desert";
    }
    return "sea";
}

EnvironmentLook environmentLook(Environment e) {
    switch (e) {
        case Environment::Sea:
            return {rgb(0x2a64c4),
                    rgb(0xc4e2f4),
                    rgb(0x1d4d73),
                    rgb(0xfff3d6),
                    glm::normalize(glm::vec3(0.4f, 0.55f, 0.75f)),
                    rgb(0x6f8db0),
                    rgb(0xc4e2f4),
                    400.0f,
                    3200.0f};
        case Environment::Green:
            return {rgb(0x3b7fd4),
                    rgb(0xd8ecf3),
                    rgb(0x5d7a52),
                    rgb(0xfff0cf),
                    glm::normalize(glm::vec3(-0.5f, 0.6f, 0.6f)),
                    rgb(0x74879a),
                    rgb(0xd8ecf3),
                    350.0f,
                    2800.0f};
        case Environment::Desert:
            return {rgb(0x4a8bd0),
                    rgb(0xf2dcb2),
                    rgb(0xc9a66b),
                    rgb(0xffe7b8),
                    glm::normalize(glm::vec3(0.3f, 0.45f, 0.85f)),
                    rgb(0x9a8a78),
                    rgb(0xf0d9ae),
                    300.0f,
                    2600.0f};
    }
    return environmentLook(Environment::Sea);
}

std::shared_ptr<Material> makeSkyMaterial(Environment e) {
    const EnvironmentLook look = environmentLook(e);
    auto m = std::make_shared<Material>("Sky");
    m->setColor("_TopColor", look.skyTop);
    m->setColor("_HorizonColor", look.skyHorizon);
    m->setColor("_BottomColor", look.skyBottom);
    m->setColor("_SunColor", look.sunColor);
    m->setVector("_SunDirection", glm::vec4(look.sunDirection, 0.0f));
    return m;
}

std::shared_ptr<Texture2D> makeWaveTexture() {
    // Whole numbers of waves across the tile, so it repeats without a seam.
    constexpr int kSize = 256;
    constexpr float kTau = 6.2831853f;
    auto tex = std::make_shared<Texture2D>(kSize, kSize);
    tex->name = "waves";
    tex->wrap = TextureWrap::Repeat;
    auto& px = tex->data();
    auto byte = [](float w) {
        return static_cast<std::uint8_t>(std::lround((w * 0.5f + 0.5f) * 255.0f));
    };
    for (int j = 0; j < kSize; ++j)
        for (int i = 0; i < kSize; ++i) {
            const float x = kTau * float(i) / kSize, z = kTau * float(j) / kSize;
            const float w1 = std::sin(5.0f * x + std::sin(3.0f * z) * 2.0f);
            const float w2 = std::sin(8.0f * z + std::sin(4.0f * x) * 1.5f);
            const float w3 = std::sin(21.0f * (x + z));
            std::uint8_t* p = &px[(static_cast<std::size_t>(j) * kSize + i) * 4];
            p[0] = byte(w1);
            p[1] = byte(w2);
            p[2] = byte(w3);
            p[3] = 255;
        }
    tex->apply();
    return tex;
}

std::shared_ptr<Material> makeGroundMaterial(Environment e) {
    if (e == Environment::Sea) {
        auto m = std::make_shared<Material>("Water");
        m->setTexture("_WaveTex", makeWaveTexture());
        m->setColor("_Color", rgb(0x2c93c4));
        m->setColor("_DeepColor", rgb(0x0b3a66));
        m->setFloat("_WaveSpeed", 1.0f);
        return m;
    }
    return std::make_shared<Material>("Lit");
}

void applyEnvironmentLook(Environment e) {
    const EnvironmentLook look = environmentLook(e);
    RenderSettings::skybox = makeSkyMaterial(e);
    RenderSettings::ambientLight = look.ambient;
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = look.fogColor;
    RenderSettings::fogStartDistance = look.fogStart;
    RenderSettings::fogEndDistance = look.fogEnd;
}

GameObject* buildEnvironment(Engine& engine, Environment e, float size) {
    GameObject* root = engine.createObject(environmentSceneName(e));
    GameObject* ground = engine.createObject("Ground", &root->transform());
    // In tiles, so a camera near the ground draws only the part in front of it. The sea
    // is flat and its waves are drawn per pixel: a few large cells do (a software renderer
    // fills few large triangles for less than many small ones over the same pixels, but
    // fewer than these and the depth of things lying on the water starts to flicker).
    // The land's cells are 140 m; a tile wholly beyond kCoarseFrom, deep in the fog, is
    // drawn with a quarter of the cells a side. Its edges are kept whole (no cracks for the
    // sky to show through) and its points are the full grid's (none below `lowest`); a
    // camera that far from the tile under it is far above any hill.
    const bool sea = e == Environment::Sea;
    const int tiles = sea ? 4 : 8;
    const int cellsPerTile = sea ? 2 : 8;
    constexpr int kCoarser = 4;
    constexpr float kCoarseFrom = 2000.0f;
    const float tile = size / float(tiles);
    auto material = makeGroundMaterial(e);
    auto* cover = ground->addComponent<GroundCover>();
    cover->from = glm::vec2(-size * 0.5f);
    cover->to = glm::vec2(size * 0.5f);
    cover->lowest = std::numeric_limits<float>::max();
    for (int j = 0; j < tiles; ++j)
        for (int i = 0; i < tiles; ++i) {
            const glm::vec2 centre(-size * 0.5f + tile * (float(i) + 0.5f),
                                   -size * 0.5f + tile * (float(j) + 0.5f));
            GameObject* piece = engine.createObject("Tile", &ground->transform());
            auto mesh = makeGroundTile(e, centre, tile, cellsPerTile);
            for (const glm::vec3& v : mesh->vertices) cover->lowest = std::min(cover->lowest, v.y);
            if (!sea) {
                // The stand-in is drawn once the middle is farther than distantFrom times
                // the tile's bounding diameter: then all of the tile is past kCoarseFrom.
                mesh->distant = makeGroundTile(e, centre, tile, cellsPerTile, kCoarser);
                const float radius = glm::length(mesh->bounds().size()) * 0.5f;
                mesh->distantFrom = (kCoarseFrom + radius) / (2.0f * radius);
            }
            piece->addComponent<MeshRenderer>(std::move(mesh), material);
        }
    cover->highestAt = [e, step = tile / float(cellsPerTile), corner = cover->from](
                           float x, float z) { return groundCellTop(e, corner, step, x, z); };
    GameObject* sun = engine.createObject("Sun", &root->transform());
    auto* light = sun->addComponent<Light>();
    const EnvironmentLook look = environmentLook(e);
    light->color = look.sunColor;
    light->intensity = 1.0f;
    // The light shines from the sun toward the ground.
    sun->transform().lookAt(sun->transform().position() - look.sunDirection);
    return root;
}

}  // namespace kes
