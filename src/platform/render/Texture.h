#pragma once
// Textures: pictures the program paints on the CPU (Texture2D, Texture3D) and images
// cameras draw into (RenderTexture). The renderer uploads a CPU texture the first time it
// is drawn and again after apply(); headless runs never touch the GPU.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"

namespace kes {

enum class TextureWrap { Repeat, Clamp };
enum class TextureFilter { Point, Bilinear };

// Where the renderer keeps a texture's GPU side; freed with the texture.
struct TextureGpu {
    unsigned int image = 0;             // the texture name
    unsigned int framebuffer = 0;       // render textures: what cameras draw into
    unsigned int depthBuffer = 0;       // render textures with a depth buffer
    std::uint64_t uploadedVersion = 0;  // painted textures: the pixels' version on the GPU
    int width = 0, height = 0;          // render textures: the size the image was made at
    std::uint64_t context = 0;          // the GL context the names belong to
    // Render textures: the half of the depth range the depth buffer's values lie in, or -1
    // when they are unknown (see GlRenderer::clearCamera).
    int depthHalf = -1;
};

class Texture {
public:
    enum class Kind { Tex2D, Tex3D, Render };
    Texture(Kind kind, int width, int height) : kind_(kind), width_(width), height_(height) {}
    virtual ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    Kind kind() const { return kind_; }
    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    TextureWrap wrap = TextureWrap::Clamp;
    TextureFilter filter = TextureFilter::Bilinear;

    TextureGpu& gpu() { return gpu_; }

protected:
    Kind kind_;
    int width_, height_;
    TextureGpu gpu_;
};

// An RGBA8 picture with rows from the bottom, readable and writable on the CPU.
class Texture2D : public Texture {
public:
    using Painter = std::function<void(Texture2D&)>;
    Texture2D(int width, int height, Color fill = colors::white);
    // A picture a function paints on `fill` when its pixels are first needed. Once on the
    // GPU its pixels may be let go (releasePixels); a later reader, or a new GL context,
    // has them painted again. Writing to the pixels makes it an ordinary texture.
    static std::shared_ptr<Texture2D> painted(int width, int height, Color fill, Painter paint);
    // Colour of a pixel (x from the left, y from the bottom); out of range reads clamp.
    Color getPixel(int x, int y) const;
    // Bilinear sample at u, v in 0..1 (clamped).
    Color getPixelBilinear(float u, float v) const;
    void setPixel(int x, int y, Color c);
    // Raw RGBA bytes, rows from the bottom.
    const std::vector<std::uint8_t>& data() const;
    std::vector<std::uint8_t>& data();
    // Marks the pixels changed so the renderer uploads them again.
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }
    // Painted pictures nobody wrote to: drops the CPU pixels (the GPU keeps its copy).
    void releasePixels();
    // Whether the CPU pixels are in memory now.
    bool hasPixels() const { return !data_.empty(); }

    // A 4 x 4 white texture shared by everything that needs "no texture".
    static std::shared_ptr<Texture2D> white();

private:
    struct Unpainted {};
    Texture2D(Unpainted, int width, int height, Color fill, Painter paint);
    void ensurePixels() const;
    void written();

    mutable std::vector<std::uint8_t> data_;
    std::uint64_t version_ = 1;
    Color fill_;
    Painter paint_;
    mutable bool painting_ = false;
};

// A width x height x depth RGBA8 volume (colour grading tables).
class Texture3D : public Texture {
public:
    Texture3D(int width, int height, int depth);
    int depth() const { return depth_; }
    // Index x + width * y + width * height * z.
    void setPixel(int x, int y, int z, Color c);
    Color getPixel(int x, int y, int z) const;
    const std::vector<std::uint8_t>& data() const { return data_; }
    void apply() { ++version_; }
    std::uint64_t version() const { return version_; }

private:
    int depth_;
    std::vector<std::uint8_t> data_;
    std::uint64_t version_ = 1;
};

// An image a camera (or a blit) draws into; a picture can show it.
class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depthBuffer = true);
    bool hasDepthBuffer() const { return depthBuffer_; }
    // Frees the GPU image; it is made again when next drawn into.
    void release();
    // Made on the GPU (false headless and after release()).
    bool created() const;
    // How many times something was drawn into it (tests and the video surface use it).
    std::uint64_t drawCount() const { return drawCount_; }
    void noteDrawn() { ++drawCount_; }

    // A pooled texture for one render step; give it back with releaseTemporary.
    static std::shared_ptr<RenderTexture> getTemporary(int width, int height,
                                                       bool depthBuffer = false);
    static void releaseTemporary(const std::shared_ptr<RenderTexture>& texture);

private:
    bool depthBuffer_;
    std::uint64_t drawCount_ = 0;
};

namespace detail {
// GPU names freed by destroyed resources, deleted by the renderer at its next frame.
struct GpuGarbage {
    std::vector<unsigned int> textures, framebuffers, renderbuffers, buffers, vertexArrays;
};
GpuGarbage& gpuGarbage();
// The live GL context's number (0: none). Names made under another context are void.
std::uint64_t gpuContext();
void setGpuContext(std::uint64_t context);
// Queues a texture's names for deletion when they belong to the live context.
void discardGpu(const TextureGpu& gpu);
}  // namespace detail

}  // namespace kes
