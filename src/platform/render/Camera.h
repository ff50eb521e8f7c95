#pragma once
// A perspective camera. Cameras draw in depth order (lowest first) into the window or
// into their targetTexture; screen points are pixels from the bottom-left corner.
// A camera looks along its object's +Z with +Y up.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/EnabledList.h"
#include "platform/render/Color.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace kes {

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera : public EnabledListed<Camera> {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 3000.0f;
    float depth = 0.0f;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Draw into this image instead of the window.
    std::shared_ptr<RenderTexture> targetTexture;
    // Part of the target drawn into, as fractions (x, y, width, height).
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    // A sky of this camera's own, in place of RenderSettings::skybox (null: the scene's).
    std::shared_ptr<Material> skybox;
    // A fog colour of this camera's own (matching its sky), in place of RenderSettings'.
    std::optional<Color> fogColor;
    // Layers drawn: bit n set draws objects on layer n.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Whether a mask of layers takes an object on `layer` (one outside 0..31 is on every mask).
    static bool onLayers(std::uint32_t mask, int layer) {
        return layer < 0 || layer >= 32 || (mask & (1u << layer)) != 0;
    }

    // The enabled camera tagged "MainCamera" with the lowest depth, else the enabled
    // window camera with the lowest depth, else nullptr.
    static Camera* main();
    // Every enabled camera in depth order (creation order among equal depths).
    static std::vector<Camera*> allCameras();

    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    glm::mat4 projectionMatrix() const;
    // World to eye space in GL convention (eye looks along -Z).
    glm::mat4 worldToCameraMatrix() const;

    // World point to (x, y in pixels, z = distance in front of the camera; negative behind).
    glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
    // worldToScreenPoint with the camera's matrices worked out once, for many points a frame.
    struct ScreenProjection {
        glm::mat4 worldToEye{1.0f}, eyeToClip{1.0f};
        glm::vec4 pixelRect{0.0f};
        glm::vec3 operator()(const glm::vec3& world) const;
    };
    ScreenProjection screenProjection() const;
    // World point to (x, y in 0..1 across the view, z as above).
    glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
    // Screen point with z = distance in front of the camera to a world point.
    glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;
    Ray screenPointToRay(const glm::vec2& screen) const;
    // Whether a world point lies inside the view (in front, within the edges).
    bool isVisible(const glm::vec3& world) const;

private:
    glm::vec4 pixelRect() const;
};

}  // namespace kes
