/*
 * Turns the clouds file into a cloud field. One reader checks the values for both the parsed and
 * the on-disk route, and the default file's result is cached. From those values, layered noise
 * becomes a height map, which goes to the field's CloudsGenerator along with the puff templates.
 * The templates and CloudFade share one material.
 */
#include "enemies/CloudsContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/CloudFade.h"
#include "enemies/CloudsGenerator.h"
#include "platform/content/ContentReader.h"
#include "platform/engine/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace kes {

namespace {

CloudsContent readClouds(const ContentNode& root) {
    root.object();
    CloudsContent c;
    const ContentNode field = root["field"].object();
    c.density = field["density"].number(1.0f, 1e5f);
    c.startPos = field["start"].vec3();
    c.endPos = field["end"].vec3();
    // Equal corners are refused too, because cloudField divides by the width and the depth.
    if (c.endPos.x <= c.startPos.x) field["end"][0].fail("must lie beyond start (x)");
    if (c.endPos.z <= c.startPos.z) field["end"][2].fail("must lie beyond start (z)");
    // The walk's steps average 2.6 × density across and 1 × density along: what it takes.
    const double steps = std::ceil((c.endPos.x - c.startPos.x) / (c.density * 2.6)) *
                         std::ceil((c.endPos.z - c.startPos.z) / c.density);
    // The default field, 8000 by 32000 at density 300, comes to 11 x 107 = 1177 steps. The limit
    // matches cloudField's default maxSteps, so an oversized field is reported here against the
    // file.
    if (steps > 2e6) field["density"].fail("is too small for a field this large");

    const ContentNode map = root["heightMap"].object();
    CloudMapParams& m = c.heightMap;
    m.width = map["width"].integer(1, 2048);
    m.height = map["height"].integer(1, 2048);
    m.seed = static_cast<std::uint32_t>(map["seed"].integer(0));
    // The "Or" reads pass the struct's own default for an absent key; the other keys must be
    // present.
    m.octaves = map.integerOr("octaves", m.octaves, 1, 8);
    m.featureSize = map.numberOr("featureSize", m.featureSize, 1.0f, 4096.0f);
    m.coverage = map["coverage"].number(0.0f, 1.0f);
    m.sizeMin = map.numberOr("sizeMin", m.sizeMin, 0.0f, 1.0f);
    m.sizeMax = map.numberOr("sizeMax", m.sizeMax, 0.0f, 1.0f);
    if (m.sizeMax < m.sizeMin) map["sizeMax"].fail("must not be below sizeMin");
    c.puffVariants = root.integerOr("puffVariants", c.puffVariants, 1, 16);
    return c;
}

}  // namespace

CloudsContent parseClouds(const nlohmann::json& doc, const std::string& file) {
    return readContent(doc, file, readClouds);
}

CloudsContent loadClouds(const std::filesystem::path& file) {
    CloudsContent c;
    readContentFile(file, [&](const ContentNode& root) { c = readClouds(root); });
    return c;
}

const CloudsContent& cloudsContent() {
    static std::unique_ptr<CloudsContent> loaded;
    if (!loaded) {
        // The pointer is set only after a successful load, so a call that throws leaves it empty
        // and the next call tries again.
        loaded = std::make_unique<CloudsContent>(loadClouds(contentDir() / "clouds.json"));
    }
    return *loaded;
}

namespace {

// Lattice noise: a repeatable value in 0..1 per integer point.
float lattice(int x, int y, std::uint32_t seed) {
    // Unsigned arithmetic wraps, so overflow is well defined here and negative coordinates work as
    // well.
    std::uint32_t h = seed * 0x9E3779B9u ^ static_cast<std::uint32_t>(x) * 0x85EBCA6Bu ^
                      static_cast<std::uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the largest masked value gives exactly 1.
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// Blends the lattice values at the four corners of the cell around the point.
float smoothNoise(float x, float y, std::uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - x0, fy = y - y0;
    // Easing flattens the slope at the lattice points, where plain linear blending would show
    // creases along the grid. A fraction of 0.25 becomes about 0.16.
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, seed), b = lattice(x0 + 1, y0, seed);
    const float c = lattice(x0, y0 + 1, seed), d = lattice(x0 + 1, y0 + 1, seed);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

}  // namespace

std::shared_ptr<Texture2D> makeCloudHeightMap(const CloudMapParams& p) {
    const int w = std::max(1, p.width), h = std::max(1, p.height);
    std::vector<float> noise(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A feature size of 24 puts the coarsest lattice points 24 pixels apart. Each further
            // octave halves both that spacing and its own weight.
            float sum = 0, amplitude = 1, norm = 0, scale = 1.0f / std::max(1.0f, p.featureSize);
            for (int o = 0; o < std::max(1, p.octaves); ++o) {
                // Each octave has its own seed, so the layers do not repeat one another's pattern.
                sum += amplitude * smoothNoise(x * scale, y * scale, p.seed + 101u * o);
                norm += amplitude;
                amplitude *= 0.5f;
                scale *= 2.0f;
            }
            // Dividing by the summed weights, 1.875 for four octaves, brings the value back into
            // 0..1.
            noise[static_cast<std::size_t>(y) * w + x] = sum / norm;
        }
    // The threshold that leaves `coverage` of the map above it.
    std::vector<float> sorted = noise;
    std::sort(sorted.begin(), sorted.end());
    const float coverage = std::clamp(p.coverage, 0.0f, 1.0f);
    // For 128 x 256 pixels and coverage 0.3, the cut is index 22937 of 32768, which leaves 9831
    // values from there up.
    const auto cut = static_cast<std::size_t>(std::floor((1.0f - coverage) * sorted.size()));
    // Coverage 0 puts the cut past the end; a threshold of 2 then lies above all the noise and no
    // pixel qualifies.
    const float threshold = cut >= sorted.size() ? 2.0f : sorted[cut];
    // Kept above the threshold so the division below is never by zero, even when all the noise is
    // equal.
    const float top = std::max(sorted.back(), threshold + 1e-6f);

    auto map = std::make_shared<Texture2D>(w, h, Color(0, 0, 0, 1));
    map->name = "Cloud height map";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float n = noise[static_cast<std::size_t>(y) * w + x];
            Color c(0, 0, 0, 1);
            if (n >= threshold) {
                // Runs from 0 at the threshold to 1 at the highest noise. Halfway, with the
                // default sizes, green is 0.88 and blue 0.675, which cloudField turns into a cloud
                // 135 wide.
                const float t = (n - threshold) / (top - threshold);
                c.g = 0.76f + 0.24f * t;  // just over the presence threshold at a bank's rim
                c.b = glm::mix(p.sizeMin, p.sizeMax, t);
            } else {
                // Stays under 0.7, short of the 0.75 that cloudField asks for, so no cloud appears
                // here.
                c.g = 0.7f * n / std::max(threshold, 1e-6f);
            }
            map->setPixel(x, y, c);
        }
    map->apply();
    return map;
}

GameObject* makeCloudField(Engine& engine, const CloudsContent& content) {
    auto material = std::make_shared<Material>("Cloud");
    material->blend = BlendMode::Alpha;
    material->depthWrite = false;
    material->renderQueue = 3000;
    // CloudFade multiplies this alpha of 0.8 by its fade, so it is the most opaque a puff gets.
    material->setColor(Color(1.0f, 1.0f, 1.0f, 0.8f));

    GameObject* field = engine.createObject("Clouds");
    auto* generator = field->addComponent<CloudsGenerator>();
    generator->Density = content.density;
    generator->StartPos = content.startPos;
    generator->EndPos = content.endPos;
    generator->HeightMap = makeCloudHeightMap(content.heightMap);
    // This has to be the material the puffs are made with, as CloudFade puts it back on them once
    // they are out of the fade.
    field->addComponent<CloudFade>()->CloudMaterial = material;
    for (int i = 0; i < content.puffVariants; ++i) {
        std::shared_ptr<Mesh> mesh = makeCloudPuffMesh(static_cast<std::uint32_t>(i + 1));
        // The template holds shared pointers to the mesh and material, so both outlive this
        // function, and clouds made from one template share a mesh.
        generator->Prefabs.push_back([mesh, material](Engine& e) {
            GameObject* cloud = e.createObject("Cloud");
            // The field flattens each cloud to a tenth of its height; the puff stands six
            // times taller inside it, so the clouds billow instead of lying like ice floes.
            GameObject* puff = e.createObject("Puff", &cloud->transform());
            puff->transform().setLocalScale({1.0f, 6.0f, 1.0f});
            puff->addComponent<MeshRenderer>(mesh, material);
            return cloud;
        });
    }
    return field;
}

}  // namespace kes
