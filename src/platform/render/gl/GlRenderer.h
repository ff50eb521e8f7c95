#pragma once
// The GL renderer behind RenderSystem, and the screen painter the overlay paints through.
// Needs a current GL 3.3 core context whose entry points were loaded (gl::load); the header
// names no GL types.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ScreenPainter.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/SkyDome.h"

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
    // `showLastFrame`, when given, runs once, just before the frame first binds a picture to
    // draw into (or at its end if it draws nothing): what is only prepared before that (the
    // cameras' draw lists, the seas' baked waves) overlaps the last frame's rasterising.
    void beginFrame(glm::ivec2 drawableSize, double time, std::function<void()> showLastFrame = {});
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
    // A sea material's waves as last baked (level 0, rows from the bottom) and the wave time
    // (seconds x _WaveSpeed) they show; empty when none was baked. Tests read it.
    std::vector<std::uint8_t> readBakedWaves(const Material& sea, int* width, int* height,
                                             double* waveTime);
    // Draw calls issued since beginFrame.
    int drawCalls() const { return drawCalls_; }

    // What the last whole frame cost: draws, vertices sent, and (when counting is on and the
    // driver has pipeline statistics) vertices and pixels shaded; -1 where unknown.
    struct FrameStats {
        int drawCalls = 0;
        std::int64_t verticesSent = 0;
        std::int64_t verticesShaded = -1;
        std::int64_t pixelsShaded = -1;
    };
    // Shader invocation counting waits for the GPU at the end of each frame: benches only.
    void setCountingShaded(bool on);
    // Waits until every command sent so far is drawn.
    void finish();
    // Starts drawing every command sent so far without waiting for it.
    void flush();
    // End of a frame: shows the last frame if nothing did yet, and closes the frame's counts.
    void endFrame();
    const FrameStats& lastFrameStats() const { return lastStats_; }
    // Whether the driver's shader compiler still holds its tables (let go when idle).
    bool shaderCompilerHeld() const { return framesSinceCompile_ >= 0; }
    // Shader variants built and kept now.
    std::size_t programCount() const { return programs_.size(); }

private:
    GlRenderer() = default;
    struct Program;
    struct DrawItem;
    struct DrawQueue;
    struct CameraPass;
    struct WaveBake;
    // A shader variant: its keywords switched on, and light counts and the kind of fog
    // (0 none, 1 linear, 2 exponential) fixed when lit.
    Program* program(const std::string& shader, int pass, const std::vector<std::string>& keywords,
                     int dirLights = 0, int pointLights = 0, int fogMode = 0);
    bool build(std::string* error);
    void bindTarget(RenderTexture* target);
    void bindFramebuffer(unsigned int name);
    void ensureTarget(RenderTexture& target);
    unsigned int textureName(Texture& texture);
    void uploadMesh(Mesh& mesh);
    void bindMaterial(Program& p, const Material& m, int firstUnit);
    void drawFullscreen();

    // The steps of drawing one camera, in order.
    // The camera's viewport in its target, view-projection and position.
    CameraPass beginCamera(const Camera& camera, const RenderTexture* target) const;
    // The lights and fog every lit draw of the camera takes.
    void gatherLights(const Camera& camera, CameraPass& pass) const;
    // The renderers the camera sees, sorted into opaque and blended queues.
    DrawQueue collectDrawItems(const Camera& camera, const CameraPass& pass) const;
    // Bakes the waves of the seas in the queue, before the camera's target is bound; whether
    // there are any.
    bool bakeWaves(DrawQueue& queue);
    // Binds the target and the camera's viewport.
    void bindCamera(const CameraPass& pass, RenderTexture* target);
    // Clears as the camera asks (on a software renderer, a depth buffer whose values are known
    // is turned to its other half instead of cleared); the sky material to paint before the
    // world, or null.
    std::shared_ptr<Material> clearCamera(const Camera& camera, RenderTexture* target,
                                          CameraPass& pass);
    // Draws items in order, each with its blending and depth writing.
    void drawQueue(const std::vector<DrawItem>& items, CameraPass& pass);
    // Flushes queued drawing every few draws (or `now`) on a software renderer.
    void handOnDrawing(bool now);
    void drawItem(const DrawItem& item, CameraPass& pass);
    // Switches to a lit program, setting the camera's uniforms when it changes.
    void useCameraProgram(Program& p, CameraPass& pass);
    // The sky over the whole view, painted before anything else.
    void drawSky(const Material& sky, CameraPass& pass);
    struct SkyMeshes;
    // Binds the vertex array of the sky's meshes, building them first for a new look.
    const SkyMeshes& bindSkyMeshes(const Material& sky);
    void collectGarbage();
    // Runs the frame's showLastFrame if it has not run yet.
    void showLastFrame();
    // The waves of a sea material baked for this frame (baking them when not yet), or null
    // when found only (bake false) and there are none.
    WaveBake* wavesOf(const Material& sea, bool bake);
    void bakeWavesInto(WaveBake& e, Texture& source, double waveTime);

    glm::ivec2 screen_{1280, 720};
    // The half of the depth range the window's depth values lie in; -1 when unknown.
    int windowDepthHalf_ = -1;
    // The frame the window's cameras last drew in, their viewports in it, and whether the
    // frame's first clear took in all of the window's depth (so that outside those viewports
    // it is still what that clear left).
    std::uint64_t windowCamerasFrame_ = 0;
    std::vector<glm::ivec4> windowViewports_;
    bool windowDepthFresh_ = false;
    double time_ = 0.0;
    std::function<void()> showLastFrame_;
    int drawCalls_ = 0;
    int drawsSinceFlush_ = 0;
    std::int64_t verticesSent_ = 0;
    FrameStats lastStats_;
    bool counting_ = false, queriesOpen_ = false;
    // Frames since a shader was last compiled, while the compiler holds its tables.
    int framesSinceCompile_ = -1;
    std::uint64_t frame_ = 0;           // frames begun; program and wave-bake ages count in them
    unsigned int queries_[2] = {0, 0};  // vertex and fragment shader invocations
    unsigned int framebuffer_ = 0;      // the framebuffer drawing goes to now (0: the window)
    unsigned int fullscreenVao_ = 0;
    static constexpr int kUiBuffers = 3;
    unsigned int uiVao_[kUiBuffers] = {}, uiVbo_[kUiBuffers] = {};
    int uiBuffer_ = 0;
    // The interface painted this frame, drawn at endPainting.
    struct UiDraw {
        unsigned int texture;
        glm::vec4 clip;
        int first, count;
    };
    std::vector<ScreenVertex> uiVertices_;
    std::vector<UiDraw> uiDraws_;
    glm::vec4 uiClip_{0.0f};
    std::map<std::tuple<std::string, int, std::string>, std::unique_ptr<Program>> programs_;
    std::shared_ptr<Texture2D> white_;
    // The skies drawn lately as meshes (see SkyDome.h); a few, for cameras with skies of
    // their own. The index buffer holds the triangles the last view drew (SkyInView), the
    // sun's after the dome's; each view sends its own.
    struct SkyMeshes {
        SkyLook look;
        unsigned int vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        SkyWithSun sky;  // kept to pick each view's triangles from
        std::uint64_t lastUsed = 0;
    };
    static constexpr std::size_t kSkies = 4;
    std::vector<SkyMeshes> skies_;
    std::uint64_t skyUses_ = 0;
    // The seas' waves baked lately, one for each wave texture and speed (see Shaders.cpp);
    // a few, for cameras with seas of their own.
    static constexpr std::size_t kWaveBakes = 4;
    std::vector<std::unique_ptr<WaveBake>> waveBakes_;
};

}  // namespace kes
