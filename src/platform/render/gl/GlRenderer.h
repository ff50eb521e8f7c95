#pragma once
// The GL renderer behind RenderSystem, and the screen painter the overlay paints through.
// Needs a current GL 3.3 core context whose entry points were loaded (gl::load); the header
// names no GL types.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ScreenPainter.h"
#include "platform/render/Texture.h"

namespace kes {

class Camera;
class Material;
class Mesh;

class GlRenderer final : public ScreenPainter {
public:
    // Compiles the built-in shaders; nullptr with the reason when that fails.
    static std::unique_ptr<GlRenderer> create(std::string* error);
    ~GlRenderer() override;

    std::string rendererName() const;
    // Start of a frame: the window's drawable size; frees GPU names of dead resources.
    void beginFrame(glm::ivec2 drawableSize, double time);
    glm::ivec2 screenSize() const { return screen_; }

    // Clears the whole window to a colour.
    void clearWindow(glm::vec4 color);
    // Draws what the camera sees into target (the window when null).
    void renderCamera(Camera& camera, RenderTexture* target);
    // Draws source over the whole destination (the window when null) with a material pass.
    void blit(Texture& source, RenderTexture* destination, const Material* material, int pass);
    // The intro title animation at time t into target.
    void renderTitleCard(RenderTexture& target, double t);
    bool beginPainting() override;
    void setClip(glm::vec4 pixels) override;
    void paintTriangles(const std::vector<ScreenVertex>& vertices, Texture* texture) override;
    void endPainting() override;
    // Pixels of a render texture, or of the window (null), rows from the bottom.
    std::vector<std::uint8_t> readPixels(RenderTexture* source, int* width, int* height);
    // Draw calls issued since beginFrame.
    int drawCalls() const { return drawCalls_; }

private:
    GlRenderer() = default;
    struct Program;
    // A shader variant: its keywords switched on, and light counts fixed when lit.
    Program* program(const std::string& shader, int pass, const std::vector<std::string>& keywords,
                     int dirLights = 0, int pointLights = 0);
    bool build(std::string* error);
    void bindTarget(RenderTexture* target);
    void ensureTarget(RenderTexture& target);
    unsigned int textureName(Texture& texture);
    void uploadMesh(Mesh& mesh);
    void bindMaterial(Program& p, const Material& m, int firstUnit);
    void drawFullscreen();
    void collectGarbage();

    glm::ivec2 screen_{1280, 720};
    double time_ = 0.0;
    int drawCalls_ = 0;
    unsigned int fullscreenVao_ = 0;
    unsigned int uiVao_ = 0, uiVbo_ = 0;
    std::map<std::tuple<std::string, int, std::string>, std::unique_ptr<Program>> programs_;
    std::shared_ptr<Texture2D> white_;
};

}  // namespace kes
