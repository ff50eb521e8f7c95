/*
 * Keeps pictures as RGBA bytes in CPU memory and tracks which GPU names are due for deletion. A
 * picture with a painter stays empty until its bytes are first read or written; the others are
 * filled when constructed. Writes leave the version alone, so apply() has to follow them before
 * the renderer uploads again. A texture that dies or is released hands its names to one shared
 * queue, which the renderer empties while its context is live. Temporary render textures circulate
 * through one shared pool.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kes {

namespace detail {
GpuGarbage& gpuGarbage() {
    static GpuGarbage garbage;
    return garbage;
}
namespace {
std::uint64_t g_context = 0;
}
std::uint64_t gpuContext() {
    return g_context;
}
void setGpuContext(std::uint64_t context) {
    g_context = context;
    // Names still queued belong to the previous context. Deleting them under the new one could
    // destroy unrelated objects that happen to have the same numbers, so they are dropped.
    gpuGarbage() = {};
}
void discardGpu(const TextureGpu& gpu) {
    // Context 0 means nothing was made on the GPU. Names from a context no longer live are left
    // out for the same reason.
    if (gpu.context == 0 || gpu.context != g_context) return;
    auto& g = gpuGarbage();
    if (gpu.image) g.textures.push_back(gpu.image);
    if (gpu.framebuffer) g.framebuffers.push_back(gpu.framebuffer);
    if (gpu.depthBuffer) g.renderbuffers.push_back(gpu.depthBuffer);
}
}  // namespace detail

namespace {

std::uint8_t toByte(float v) {
    // Rounds to the nearest step after clamping: 0.5 gives 127.5, stored as 128, and 1.7 gives
    // 255.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

void fillBytes(std::vector<std::uint8_t>& data, std::size_t count, Color c) {
    data.resize(count * 4);
    const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i < count; ++i)
        std::copy(px, px + 4, data.begin() + static_cast<std::ptrdiff_t>(i * 4));
}

Color readBytes(const std::uint8_t* p) {
    return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

}  // namespace

Texture::~Texture() {
    detail::discardGpu(gpu_);
}

Texture2D::Texture2D(int width, int height, Color fill)
    : Texture(Kind::Tex2D, std::max(1, width), std::max(1, height)), fill_(fill) {
    fillBytes(data_, static_cast<std::size_t>(width_) * height_, fill);
}

Texture2D::Texture2D(Unpainted, int width, int height, Color fill, Painter paint)
    : Texture(Kind::Tex2D, std::max(1, width), std::max(1, height)),
      fill_(fill),
      paint_(std::move(paint)) {}

std::shared_ptr<Texture2D> Texture2D::painted(int width, int height, Color fill, Painter paint) {
    if (!paint) return std::make_shared<Texture2D>(width, height, fill);
    return std::shared_ptr<Texture2D>(
        new Texture2D(Unpainted{}, width, height, fill, std::move(paint)));
}

void Texture2D::ensurePixels() const {
    if (!data_.empty()) return;
    fillBytes(data_, static_cast<std::size_t>(width_) * height_, fill_);
    if (!paint_) return;
    // While this is set, the painter's own setPixel and data() calls do not count as outside
    // writes, which would clear paint_ in the middle of its run. The fill comes first so that
    // those calls find data_ filled and do not start the painter again.
    painting_ = true;
    paint_(const_cast<Texture2D&>(*this));
    painting_ = false;
}

void Texture2D::written() {
    ensurePixels();
    // What the painter would paint again is no longer the picture.
    if (!painting_) paint_ = nullptr;
}

const std::vector<std::uint8_t>& Texture2D::data() const {
    ensurePixels();
    return data_;
}

std::vector<std::uint8_t>& Texture2D::data() {
    // Asking for writable bytes counts as a write even if the caller only reads, and costs a
    // painted picture its painter. Readers should go through a const reference.
    written();
    return data_;
}

void Texture2D::releasePixels() {
    // Without a painter the bytes could not be made again, and during painting they are still
    // being written. The swap gives the memory back, where clear() would keep the capacity.
    if (!paint_ || painting_) return;
    std::vector<std::uint8_t>().swap(data_);
}

Color Texture2D::getPixel(int x, int y) const {
    ensurePixels();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return readBytes(&data_[(static_cast<std::size_t>(y) * width_ + x) * 4]);
}

Color Texture2D::getPixelBilinear(float u, float v) const {
    // Pixel centres lie at half steps. With width 4, u = 0.5 gives 1.5, an even mix of pixels 1
    // and 2; u = 0 gives -0.5, where pixel -1 clamps to 0 and the edge colour comes out unmixed.
    const float fx = std::clamp(u, 0.0f, 1.0f) * width_ - 0.5f;
    const float fy = std::clamp(v, 0.0f, 1.0f) * height_ - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    const Color a = glm::mix(getPixel(x0, y0), getPixel(x0 + 1, y0), tx);
    const Color b = glm::mix(getPixel(x0, y0 + 1), getPixel(x0 + 1, y0 + 1), tx);
    return glm::mix(a, b, ty);
}

void Texture2D::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    written();
    auto* p = &data_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

std::shared_ptr<Texture2D> Texture2D::white() {
    static auto tex = [] {
        auto t = std::make_shared<Texture2D>(4, 4, colors::white);
        t->name = "white";
        return t;
    }();
    return tex;
}

Texture3D::Texture3D(int width, int height, int depth)
    : Texture(Kind::Tex3D, std::max(1, width), std::max(1, height)), depth_(std::max(1, depth)) {
    fillBytes(data_, static_cast<std::size_t>(width_) * height_ * depth_, colors::black);
}

void Texture3D::setPixel(int x, int y, int z, Color c) {
    if (x < 0 || y < 0 || z < 0 || x >= width_ || y >= height_ || z >= depth_) return;
    auto* p = &data_[((static_cast<std::size_t>(z) * height_ + y) * width_ + x) * 4];
    p[0] = toByte(c.r);
    p[1] = toByte(c.g);
    p[2] = toByte(c.b);
    p[3] = toByte(c.a);
}

Color Texture3D::getPixel(int x, int y, int z) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    z = std::clamp(z, 0, depth_ - 1);
    return readBytes(&data_[((static_cast<std::size_t>(z) * height_ + y) * width_ + x) * 4]);
}

RenderTexture::RenderTexture(int width, int height, bool depthBuffer)
    : Texture(Kind::Render, std::max(1, width), std::max(1, height)), depthBuffer_(depthBuffer) {}

void RenderTexture::release() {
    detail::discardGpu(gpu_);
    // Forgetting the names keeps the destructor from queueing them a second time.
    gpu_ = TextureGpu{};
}

bool RenderTexture::created() const {
    return gpu_.image != 0 && gpu_.context != 0 && gpu_.context == detail::gpuContext();
}

namespace {
struct TemporaryPool {
    std::vector<std::shared_ptr<RenderTexture>> free;
};
TemporaryPool& pool() {
    static TemporaryPool p;
    return p;
}
}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::getTemporary(int width, int height,
                                                           bool depthBuffer) {
    width = std::max(1, width);
    height = std::max(1, height);
    auto& free = pool().free;
    for (auto it = free.begin(); it != free.end(); ++it) {
        // Size and depth buffer must match exactly. The texture comes back as its last user left
        // it, with its old contents, filter and wrap, so callers must draw over or clear it.
        if ((*it)->width() == width && (*it)->height() == height &&
            (*it)->hasDepthBuffer() == depthBuffer) {
            auto t = *it;
            free.erase(it);
            return t;
        }
    }
    auto t = std::make_shared<RenderTexture>(width, height, depthBuffer);
    t->name = "temporary";
    return t;
}

void RenderTexture::releaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return;
    auto& free = pool().free;
    // A texture listed twice would be handed to two callers at once, each drawing over the other's
    // image.
    if (std::find(free.begin(), free.end(), texture) != free.end()) return;
    // A few spare images of each size are enough; more would only hold memory.
    if (free.size() >= 16) free.erase(free.begin());
    free.push_back(texture);
}

}  // namespace kes
