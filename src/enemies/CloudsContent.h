#pragma once
// The cloud field every level flies through (content/clouds.json): where the field lies,
// how dense it is, and the parameters of the procedural height map that thins and sizes it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

namespace kes {

class Engine;
class GameObject;
class Texture2D;

struct CloudMapParams {
    int width = 128;
    int height = 256;
    std::uint32_t seed = 1;
    int octaves = 4;
    float featureSize = 24.0f;  // pixels across one blob of the coarsest noise
    float coverage = 0.3f;      // share of the map where clouds may appear
    float sizeMin = 0.35f;      // blue channel at a cloud bank's rim
    float sizeMax = 1.0f;       // blue channel at its heart
};

struct CloudsContent {
    float density = 300.0f;
    glm::vec3 startPos{-4000.0f, 0.0f, -2000.0f};
    glm::vec3 endPos{4000.0f, 0.0f, 30000.0f};
    CloudMapParams heightMap;
    int puffVariants = 4;  // cloud templates of different shapes
};

// Checks one parsed file; a fault throws ContentError with the file, JSON path and fault.
CloudsContent parseClouds(const nlohmann::json& doc, const std::string& file);
// Reads and checks a clouds file; any fault throws ContentError.
CloudsContent loadClouds(const std::filesystem::path& file);
// clouds.json of contentDir(), loaded once; throws ContentError on the first call when bad.
const CloudsContent& cloudsContent();

// The height map: green at or above 0.75 on `coverage` of the pixels in soft banks, blue the
// bank's size there. The same parameters always give the same picture.
std::shared_ptr<Texture2D> makeCloudHeightMap(const CloudMapParams& params);
// A cloud-field object with its generator, templates and height map, ready to drift.
GameObject* makeCloudField(Engine& engine, const CloudsContent& content);

}  // namespace kes
