#include "platform/render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/mman.h>

#include <fstream>
#include <sstream>
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GroundCover.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlApi.h"
#include "platform/render/gl/SeaGlint.h"
#include "platform/render/gl/Shaders.h"
#include "platform/render/gl/WaveBaker.h"

namespace kes {

struct GlRenderer::Program {
    GLuint id = 0;
    std::uint64_t lastUsedFrame = 0;  // programs idle for long are let go
    // Properties the last material drawn with this program set, cleared when the next lacks them.
    std::vector<int> lastFloats, lastVectors;
    std::unordered_map<std::string, GLint> locations;
    GLint loc(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        const GLint l = gl::GetUniformLocation(id, name.c_str());
        locations.emplace(name, l);
        return l;
    }
};

// One baked image of a sea's waves for a wave texture and speed: two, taking turns by bake,
// so that a bake never writes into an image the frame before may still be drawing from.
// Baked at most 60 times a second of the renderer's clock: faster frames share a bake, as the
// waves drift a few centimetres in that time.
struct GlRenderer::WaveBake {
    unsigned int source = 0;  // the wave texture's name
    float speed = 0.0f;
    int width = 0, height = 0;
    // Two images in turn: the one written was last read by a frame already shown.
    unsigned int texture[2] = {};
    int current = 0;
    shaders::WaveLevels image;  // the last bake, kept for its buffers
    double waveTime = 0.0;
    double bakedAt = 0.0;  // the renderer's time of the last bake
    std::uint64_t bakedFrame = 0, usedFrame = 0;
};

namespace {

// A software renderer compiles shaders with a code generator tens of megabytes large, whose
// machine code stays resident once run. Between compiles none of it runs: its pages are
// handed back (they are read from the library again, unchanged, when next needed). Only
// executable, never-written mappings are touched.
void releaseCompilerCode() {
#ifdef __linux__
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find("libLLVM") == std::string::npos) continue;
        std::istringstream in(line);
        std::string range, perms;
        in >> range >> perms;
        if (perms != "r-xp") continue;
        const auto dash = range.find('-');
        if (dash == std::string::npos) continue;
        const std::uintptr_t from = std::stoull(range.substr(0, dash), nullptr, 16),
                             to = std::stoull(range.substr(dash + 1), nullptr, 16);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    }
#endif
}

constexpr GLuint kPosition = 0, kNormal = 1, kColor = 2, kUv = 3;
// The sea's baked waves, on a unit no material texture reaches.
constexpr GLint kWaveUnit = 8;

struct MeshVertex {
    float position[3];
    float normal[3];
    std::uint8_t color[4];
    float uv[2];
};

GLuint compile(GLenum type, const std::string& source, std::string* error) {
    const GLuint s = gl::CreateShader(type);
    const char* text = source.c_str();
    gl::ShaderSource(s, 1, &text, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
        if (error) *error = log;
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}

std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

GLenum wrapOf(const Texture& t) {
    return t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::create(std::string* error) {
    if (!gl::loaded()) {
        if (error) *error = "GL entry points are not loaded";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->build(error)) return nullptr;
    return r;
}

namespace {
std::uint64_t g_nextContext = 1;
}

bool GlRenderer::build(std::string* error) {
    detail::setGpuContext(g_nextContext++);
    gl::GenVertexArrays(1, &fullscreenVao_);
    gl::GenVertexArrays(kUiBuffers, uiVao_);
    gl::GenBuffers(kUiBuffers, uiVbo_);
    for (int i = 0; i < kUiBuffers; ++i) {
        gl::BindVertexArray(uiVao_[i]);
        gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_[i]);
        gl::EnableVertexAttribArray(kPosition);
        gl::VertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                                reinterpret_cast<void*>(offsetof(ScreenVertex, position)));
        gl::EnableVertexAttribArray(kUv);
        gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                                reinterpret_cast<void*>(offsetof(ScreenVertex, uv)));
        gl::EnableVertexAttribArray(kColor);
        gl::VertexAttribPointer(kColor, 4, GL_FLOAT, GL_FALSE, sizeof(ScreenVertex),
                                reinterpret_cast<void*>(offsetof(ScreenVertex, color)));
    }
    gl::BindVertexArray(0);
    white_ = Texture2D::white();
    // Compile the shaders every frame needs now, so a broken one fails at start-up.
    // (Lit variants depend on the lights of the frame and are built when first drawn.)
    for (const char* name : {"Sky", "Blit", "UI"}) {
        if (!program(name, 0, {})) {
            if (error) *error = std::string("shader '") + name + "' failed to build";
            return false;
        }
    }
    return true;
}

GlRenderer::~GlRenderer() {
    collectGarbage();
    detail::setGpuContext(0);
    for (auto& [key, p] : programs_)
        if (p && p->id) gl::DeleteProgram(p->id);
    if (fullscreenVao_) gl::DeleteVertexArrays(1, &fullscreenVao_);
    if (uiVao_[0]) gl::DeleteVertexArrays(kUiBuffers, uiVao_);
    if (uiVbo_[0]) gl::DeleteBuffers(kUiBuffers, uiVbo_);
    for (const SkyMeshes& e : skies_) {
        gl::DeleteVertexArrays(1, &e.vertexArray);
        gl::DeleteBuffers(1, &e.vertexBuffer);
        gl::DeleteBuffers(1, &e.indexBuffer);
    }
    for (const auto& e : waveBakes_) {
        gl::DeleteTextures(2, e->texture);
    }
    if (queries_[0]) gl::DeleteQueries(2, queries_);
}

std::string GlRenderer::rendererName() const {
    const auto* s = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    return s ? s : "unknown";
}

GlRenderer::Program* GlRenderer::program(const std::string& shader, int pass,
                                         const std::vector<std::string>& keywords, int dirLights,
                                         int pointLights, int fogMode) {
    const shaders::Source* src = shaders::find(shader, pass);
    if (!src) return nullptr;
    std::string defines = "#define DIR_COUNT " + std::to_string(dirLights) +
                          "\n#define POINT_COUNT " + std::to_string(pointLights) +
                          "\n#define FOG_MODE " + std::to_string(fogMode) + "\n";
    std::string key = std::to_string(dirLights) + "/" + std::to_string(pointLights) + "/" +
                      std::to_string(fogMode) + ";";
    for (const auto& k : src->keywords) {
        const bool on = std::find(keywords.begin(), keywords.end(), k) != keywords.end();
        defines += "#define " + k + (on ? " 1\n" : " 0\n");
        if (on) key += k + ";";
    }
    auto mapKey = std::make_tuple(shader, pass, key);
    auto it = programs_.find(mapKey);
    if (it != programs_.end()) {
        if (it->second) it->second->lastUsedFrame = frame_;
        return it->second.get();
    }

    const std::string header = "#version 330 core\nprecision highp float;\nprecision highp int;\n" +
                               defines + src->defines;
    std::string err;
    framesSinceCompile_ = 0;
    const GLuint vs = compile(GL_VERTEX_SHADER, header + src->vertex, &err);
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, header + src->fragment, &err) : 0;
    auto prog = std::make_unique<Program>();
    if (vs && fs) {
        prog->id = gl::CreateProgram();
        gl::AttachShader(prog->id, vs);
        gl::AttachShader(prog->id, fs);
        gl::BindAttribLocation(prog->id, kPosition, "a_position");
        gl::BindAttribLocation(prog->id, kNormal, "a_normal");
        gl::BindAttribLocation(prog->id, kColor, "a_color");
        gl::BindAttribLocation(prog->id, kUv, "a_uv");
        gl::LinkProgram(prog->id);
        GLint ok = 0;
        gl::GetProgramiv(prog->id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            gl::GetProgramInfoLog(prog->id, sizeof log, nullptr, log);
            err = log;
            gl::DeleteProgram(prog->id);
            prog->id = 0;
        }
    }
    if (vs) gl::DeleteShader(vs);
    if (fs) gl::DeleteShader(fs);
    if (!prog->id) {
        Log::error("shader '", shader, "' pass ", pass, " failed: ", err);
        programs_[mapKey] = nullptr;
        return nullptr;
    }
    Program* raw = prog.get();
    raw->lastUsedFrame = frame_;
    programs_[mapKey] = std::move(prog);
    return raw;
}

void GlRenderer::collectGarbage() {
    auto& g = detail::gpuGarbage();
    if (!g.textures.empty())
        gl::DeleteTextures(static_cast<GLsizei>(g.textures.size()), g.textures.data());
    // Deleting the bound framebuffer binds the window again.
    if (std::find(g.framebuffers.begin(), g.framebuffers.end(), framebuffer_) !=
        g.framebuffers.end())
        framebuffer_ = 0;
    if (!g.framebuffers.empty())
        gl::DeleteFramebuffers(static_cast<GLsizei>(g.framebuffers.size()), g.framebuffers.data());
    if (!g.renderbuffers.empty())
        gl::DeleteRenderbuffers(static_cast<GLsizei>(g.renderbuffers.size()),
                                g.renderbuffers.data());
    if (!g.buffers.empty())
        gl::DeleteBuffers(static_cast<GLsizei>(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty())
        gl::DeleteVertexArrays(static_cast<GLsizei>(g.vertexArrays.size()), g.vertexArrays.data());
    g = {};
}

void GlRenderer::beginFrame(glm::ivec2 drawableSize, double time,
                            std::function<void()> showLastFrame) {
    showLastFrame_ = std::move(showLastFrame);
    const glm::ivec2 screen = glm::max(drawableSize, glm::ivec2(1));
    if (screen != screen_) windowDepthHalf_ = -1;  // a resized window's depth is undefined
    screen_ = screen;
    time_ = time;
    ++frame_;
    drawCalls_ = 0;
    verticesSent_ = 0;
    collectGarbage();
    // A variant no frame used for 10 s (the lights of a scene's first frames, a blast's
    // light long gone) is let go with its driver state; it is built again if needed.
    constexpr std::uint64_t kProgramIdleFrames = 600;
    bool freed = false;
    if (frame_ % 60 == 0)
        freed = std::erase_if(programs_, [&](const auto& entry) {
                    const auto& p = entry.second;
                    if (!p || frame_ - p->lastUsedFrame < kProgramIdleFrames) return false;
                    gl::DeleteProgram(p->id);
                    return true;
                }) > 0;
    // A scene compiles its shaders in its first frames; after that the compiler's tables
    // (megabytes on a software renderer) are let go, and made again if a shader is needed.
    constexpr int kCompilerIdleFrames = 120;
    if (framesSinceCompile_ >= 0 && ++framesSinceCompile_ > kCompilerIdleFrames) {
        if (gl::ReleaseShaderCompiler) gl::ReleaseShaderCompiler();
        if (RenderSettings::softwareRasteriser) releaseCompilerCode();
        framesSinceCompile_ = -1;
        freed = true;
    }
    if (freed) {
#ifdef __GLIBC__
        // What the driver freed lies amid the heap, where freeing alone gives no page back.
        malloc_trim(0);
#endif
    }
    if (counting_ && queries_[0]) {
        gl::BeginQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB, queries_[0]);
        gl::BeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[1]);
        queriesOpen_ = true;
    }
}

void GlRenderer::setCountingShaded(bool on) {
    counting_ = on;
    if (!on || queries_[0]) return;
    while (gl::GetError() != GL_NO_ERROR) {
    }
    gl::GenQueries(2, queries_);
    // Drivers without pipeline statistics refuse the query kind: leave counting off.
    gl::BeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[1]);
    const bool works = gl::GetError() == GL_NO_ERROR;
    if (works) gl::EndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    if (!works) {
        gl::DeleteQueries(2, queries_);
        queries_[0] = queries_[1] = 0;
        counting_ = false;
    }
}

void GlRenderer::flush() {
    gl::Flush();
}

void GlRenderer::finish() {
    gl::Finish();
}

void GlRenderer::showLastFrame() {
    if (!showLastFrame_) return;
    const auto show = std::move(showLastFrame_);
    showLastFrame_ = nullptr;
    show();
}

void GlRenderer::endFrame() {
    showLastFrame();
    lastStats_ = FrameStats{};
    lastStats_.drawCalls = drawCalls_;
    lastStats_.verticesSent = verticesSent_;
    if (!queriesOpen_) return;
    gl::EndQuery(GL_VERTEX_SHADER_INVOCATIONS_ARB);
    gl::EndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    queriesOpen_ = false;
    GLuint64 v = 0, f = 0;
    gl::GetQueryObjectui64v(queries_[0], GL_QUERY_RESULT, &v);
    gl::GetQueryObjectui64v(queries_[1], GL_QUERY_RESULT, &f);
    lastStats_.verticesShaded = static_cast<std::int64_t>(v);
    lastStats_.pixelsShaded = static_cast<std::int64_t>(f);
}

// ---------------------------------------------------------------- resources

void GlRenderer::ensureTarget(RenderTexture& target) {
    TextureGpu& gpu = target.gpu();
    if (gpu.image && gpu.context != detail::gpuContext()) gpu = TextureGpu{};
    if (gpu.image && gpu.width == target.width() && gpu.height == target.height()) return;
    if (gpu.image) target.release();
    gpu.context = detail::gpuContext();
    gl::GenTextures(1, &gpu.image);
    gl::BindTexture(GL_TEXTURE_2D, gpu.image);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width(), target.height(), 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    const GLint filter = target.filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::GenFramebuffers(1, &gpu.framebuffer);
    gl::BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.image, 0);
    if (target.hasDepthBuffer()) {
        gl::GenRenderbuffers(1, &gpu.depthBuffer);
        gl::BindRenderbuffer(GL_RENDERBUFFER, gpu.depthBuffer);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, target.width(),
                                target.height());
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                    gpu.depthBuffer);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("render texture ", target.width(), "x", target.height(), " is incomplete");
    gpu.width = target.width();
    gpu.height = target.height();
    // Making the image must not move drawing that is under way (an interface picture or a
    // material showing a render texture nothing drew into yet).
    gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlRenderer::bindFramebuffer(unsigned int name) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, name);
    framebuffer_ = name;
}

void GlRenderer::bindTarget(RenderTexture* target) {
    // Everything drawn from here on belongs to this frame: the last one goes on screen first.
    showLastFrame();
    if (target) {
        ensureTarget(*target);
        bindFramebuffer(target->gpu().framebuffer);
        gl::Viewport(0, 0, target->width(), target->height());
        target->noteDrawn();
    } else {
        bindFramebuffer(0);
        gl::Viewport(0, 0, screen_.x, screen_.y);
    }
}

unsigned int GlRenderer::textureName(Texture& texture) {
    TextureGpu& gpu = texture.gpu();
    if (gpu.image && gpu.context != detail::gpuContext()) gpu = TextureGpu{};
    if (!gpu.image) gpu.context = detail::gpuContext();
    switch (texture.kind()) {
        case Texture::Kind::Render: {
            auto& rt = static_cast<RenderTexture&>(texture);
            ensureTarget(rt);
            return gpu.image;
        }
        case Texture::Kind::Tex2D: {
            auto& t = static_cast<Texture2D&>(texture);
            if (gpu.image && gpu.uploadedVersion == t.version()) {
                // Painted again for a reader since the upload: the driver's copy still holds.
                if (t.hasPixels()) t.releasePixels();
                return gpu.image;
            }
            if (!gpu.image) gl::GenTextures(1, &gpu.image);
            gl::BindTexture(GL_TEXTURE_2D, gpu.image);
            gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            const Texture2D& pixels = t;  // reading must not turn a painted picture ordinary
            const std::vector<std::uint8_t>& rgba = pixels.data();
            // White pictures (glyphs) keep only their coverage on the GPU, a quarter of the
            // memory; the swizzle gives the shader the same white texels.
            bool white = true;
            for (std::size_t i = 0; white && i < rgba.size(); i += 4)
                white = (rgba[i] & rgba[i + 1] & rgba[i + 2]) == 255;
            if (white) {
                std::vector<std::uint8_t> coverage(rgba.size() / 4);
                for (std::size_t i = 0; i < coverage.size(); ++i) coverage[i] = rgba[i * 4 + 3];
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED,
                               GL_UNSIGNED_BYTE, coverage.data());
            } else {
                gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                               GL_UNSIGNED_BYTE, rgba.data());
            }
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, white ? GL_ONE : GL_RED);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, white ? GL_ONE : GL_GREEN);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, white ? GL_ONE : GL_BLUE);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, white ? GL_RED : GL_ALPHA);
            const bool point = t.filter == TextureFilter::Point;
            // Nearest mip level: half the texel reads of trilinear, and it looks the same here.
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                              point ? GL_NEAREST : GL_LINEAR_MIPMAP_NEAREST);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapOf(t)));
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapOf(t)));
            if (!point) gl::GenerateMipmap(GL_TEXTURE_2D);
            // The driver holds its own copy; a painted picture is painted again if needed.
            t.releasePixels();
            gpu.uploadedVersion = t.version();
            return gpu.image;
        }
        case Texture::Kind::Tex3D: {
            auto& t = static_cast<Texture3D&>(texture);
            if (gpu.image && gpu.uploadedVersion == t.version()) return gpu.image;
            if (!gpu.image) gl::GenTextures(1, &gpu.image);
            gl::BindTexture(GL_TEXTURE_3D, gpu.image);
            gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
            gl::TexImage3D(GL_TEXTURE_3D, 0, GL_RGBA8, t.width(), t.height(), t.depth(), 0, GL_RGBA,
                           GL_UNSIGNED_BYTE, t.data().data());
            gl::TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl::TexParameteri(GL_TEXTURE_3D, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
            gpu.uploadedVersion = t.version();
            return gpu.image;
        }
    }
    return 0;
}

void GlRenderer::uploadMesh(Mesh& mesh) {
    MeshGpu& gpu = mesh.gpu();
    if (gpu.vertexArray && gpu.context != detail::gpuContext()) gpu = MeshGpu{};
    if (!gpu.vertexArray) gpu.context = detail::gpuContext();
    if (gpu.vertexArray && gpu.uploadedVersion == mesh.version()) return;
    if (mesh.normals.size() != mesh.vertices.size()) mesh.recalculateNormals();
    std::vector<MeshVertex> verts(mesh.vertices.size());
    for (std::size_t i = 0; i < verts.size(); ++i) {
        auto& v = verts[i];
        std::memcpy(v.position, &mesh.vertices[i], sizeof v.position);
        std::memcpy(v.normal, &mesh.normals[i], sizeof v.normal);
        const Color c = i < mesh.colors.size() ? mesh.colors[i] : colors::white;
        v.color[0] = byte(c.r);
        v.color[1] = byte(c.g);
        v.color[2] = byte(c.b);
        v.color[3] = byte(c.a);
        const glm::vec2 uv = i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f);
        v.uv[0] = uv.x;
        v.uv[1] = uv.y;
    }
    if (!gpu.vertexArray) {
        gl::GenVertexArrays(1, &gpu.vertexArray);
        gl::GenBuffers(1, &gpu.vertexBuffer);
        gl::GenBuffers(1, &gpu.indexBuffer);
    }
    gl::BindVertexArray(gpu.vertexArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(MeshVertex)),
                   verts.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    // Indices past the vertex list would read outside the buffer: drop those triangles.
    std::vector<std::uint32_t> indices;
    indices.reserve(mesh.indices.size());
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto a = mesh.indices[i], b = mesh.indices[i + 1], c = mesh.indices[i + 2];
        if (a < verts.size() && b < verts.size() && c < verts.size())
            indices.insert(indices.end(), {a, b, c});
    }
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                   GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(indices.size());
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    gl::EnableVertexAttribArray(kPosition);
    gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    gl::EnableVertexAttribArray(kNormal);
    gl::VertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    gl::EnableVertexAttribArray(kColor);
    gl::VertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    gl::EnableVertexAttribArray(kUv);
    gl::VertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    gl::BindVertexArray(0);
    gpu.uploadedVersion = mesh.version();
}

// Sets a material's properties and textures as uniforms of the same names.
void GlRenderer::bindMaterial(Program& p, const Material& m, int firstUnit) {
    for (int id : p.lastFloats)
        if (!m.floats().count(id))
            if (const GLint l = p.loc(Shader::propertyName(id)); l >= 0) gl::Uniform1f(l, 0.0f);
    for (int id : p.lastVectors)
        if (!m.vectors().count(id))
            if (const GLint l = p.loc(Shader::propertyName(id)); l >= 0)
                gl::Uniform4f(l, 0, 0, 0, 0);
    p.lastFloats.clear();
    p.lastVectors.clear();
    for (const auto& [id, v] : m.floats()) p.lastFloats.push_back(id);
    for (const auto& [id, v] : m.vectors()) p.lastVectors.push_back(id);
    for (const auto& [id, v] : m.floats()) {
        const GLint l = p.loc(Shader::propertyName(id));
        if (l >= 0) gl::Uniform1f(l, v);
    }
    // Uniforms keep the last material's values: give the usual ones their defaults first.
    const GLint st = p.loc("_MainTex_ST");
    if (st >= 0) gl::Uniform4f(st, 1, 1, 0, 0);
    const GLint color = p.loc("_Color");
    if (color >= 0) gl::Uniform4f(color, 1, 1, 1, 1);
    for (const auto& [id, v] : m.vectors()) {
        const GLint l = p.loc(Shader::propertyName(id));
        if (l >= 0) gl::Uniform4fv(l, 1, glm::value_ptr(v));
    }
    int unit = firstUnit;
    auto bindTex = [&](const std::string& name, Texture& tex) {
        const GLint l = p.loc(name);
        if (l < 0) return;
        const GLuint id = textureName(tex);
        gl::ActiveTexture(GL_TEXTURE0 + unit);
        gl::BindTexture(tex.kind() == Texture::Kind::Tex3D ? GL_TEXTURE_3D : GL_TEXTURE_2D, id);
        gl::Uniform1i(l, unit);
        const GLint ts = p.loc(name + "_TexelSize");
        if (ts >= 0)
            gl::Uniform4f(ts, 1.0f / tex.width(), 1.0f / tex.height(), float(tex.width()),
                          float(tex.height()));
        ++unit;
    };
    bool hasMain = false;
    for (const auto& [id, t] : m.textures()) {
        if (!t) continue;
        const std::string& name = Shader::propertyName(id);
        hasMain |= name == "_MainTex";
        bindTex(name, *t);
    }
    if (!hasMain) bindTex("_MainTex", *white_);
    // Globals fill samplers the material leaves empty.
    for (const char* global : {"_MaskTex"}) {
        if (m.getTexture(global)) continue;
        auto g = Shader::globalTexture(global);
        bindTex(global, g ? *g : static_cast<Texture&>(*white_));
    }
}

void GlRenderer::drawFullscreen() {
    gl::BindVertexArray(fullscreenVao_);
    gl::DrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls_;
    verticesSent_ += 3;
}

// ---------------------------------------------------------------- cameras

// A shown renderer the camera draws, with what its sorting needs.
struct GlRenderer::DrawItem {
    MeshRenderer* renderer;
    Mesh* mesh;  // the renderer's mesh, or its distant stand-in
    const Material* material;
    glm::mat4 model;
    float distance;
    unsigned int waves = 0;  // a sea's baked waves
};

// What a camera draws: opaque items by queue then shader, blended ones by queue then far
// to near.
struct GlRenderer::DrawQueue {
    std::vector<DrawItem> opaque, blended;
};

// What every draw of one camera shares.
struct GlRenderer::CameraPass {
    glm::ivec4 viewport{0};
    glm::mat4 viewProj{1.0f};
    glm::vec3 position{0.0f};
    // Views pointing no higher than this (the y of a unit direction) meet opaque ground, so
    // the sky is not painted there; -1 paints all of it.
    float groundBelow = -1.0f;
    // The half of the depth range the world is drawn in: -1 the whole range, 0 the near half
    // [0, 0.5], 1 the far half [0.5, 1] turned round (see clearCamera).
    int depthHalf = -1;
    // Lights as the shader takes them: up to 4 directional (brightest first) and 8 point
    // lights (nearest first).
    int dirCount = 0, pointCount = 0;
    glm::vec3 dirDir[4], dirColor[4], pointColor[8];
    glm::vec4 pointPos[8];
    glm::vec4 fog{0.0f};
    Color fogColor;
    // Whether the sun may glint on water anywhere in the view.
    bool glint = false;
    // The program whose per-camera uniforms are set; null after something else was used.
    Program* current = nullptr;
};

namespace {

// Frustum planes (inward normals) from a view-projection matrix.
std::array<glm::vec4, 6> frustumPlanes(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (auto& plane : p) plane /= glm::length(glm::vec3(plane));
    return p;
}

// Whether two viewports (x, y, width, height) share a pixel.
bool overlap(glm::ivec4 a, glm::ivec4 b) {
    return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

bool sphereVisible(const std::array<glm::vec4, 6>& planes, glm::vec3 c, float r) {
    for (const auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

}  // namespace

void GlRenderer::renderCamera(Camera& camera, RenderTexture* target) {
    CameraPass pass = beginCamera(camera, target);
    gatherLights(camera, pass);
    DrawQueue queue = collectDrawItems(camera, pass);
    // What the camera reads that changes (the seas' waves) is made before its target is bound.
    if (bakeWaves(queue))
        pass.glint =
            pass.dirCount > 0 && seaGlintMayShow(pass.viewProj, pass.dirDir[0], pass.dirColor[0]);
    bindCamera(pass, target);
    const std::shared_ptr<Material> sky = clearCamera(camera, target, pass);
    // Nearer is greater in the far half.
    if (pass.depthHalf == 1)
        gl::DepthRange(1.0, 0.5);
    else
        gl::DepthRange(0.0, pass.depthHalf == 0 ? 0.5 : 1.0);
    // The sky is painted first, over the whole view without testing depth, and handed on at
    // once: the raster threads paint it while the world is still being sent. Drawn after
    // the world on the far plane instead, it would be depth-tested over the whole view,
    // which on a software renderer costs more than painting it.
    if (sky) {
        drawSky(*sky, pass);
        handOnDrawing(true);
    }

    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(pass.depthHalf == 1 ? GL_GEQUAL : GL_LEQUAL);
    gl::FrontFace(GL_CCW);
    gl::DepthMask(GL_TRUE);
    drawQueue(queue.opaque, pass);
    handOnDrawing(true);
    gl::Enable(GL_BLEND);
    drawQueue(queue.blended, pass);

    gl::DepthMask(GL_TRUE);
    gl::DepthRange(0.0, 1.0);
    gl::DepthFunc(GL_LEQUAL);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::FrontFace(GL_CCW);
    gl::BindVertexArray(0);
    handOnDrawing(true);
}

void GlRenderer::handOnDrawing(bool now) {
    // A software renderer's raster threads start on queued drawing only when it is flushed:
    // handing it on in pieces lets them draw while the rest of the frame is still being sent.
    constexpr int kDrawsAPiece = 24;
    if (!RenderSettings::softwareRasteriser) return;
    if (now || ++drawsSinceFlush_ >= kDrawsAPiece) {
        gl::Flush();
        drawsSinceFlush_ = 0;
    }
}

GlRenderer::CameraPass GlRenderer::beginCamera(const Camera& camera,
                                               const RenderTexture* target) const {
    const glm::ivec2 full = target ? glm::ivec2(target->width(), target->height()) : screen_;
    const glm::vec4 r = glm::clamp(camera.rect, glm::vec4(0.0f), glm::vec4(1.0f));
    // Both edges rounded, so that cameras side by side leave no column between them.
    const auto edge = [](float at, int pixels) {
        return static_cast<int>(std::lround(std::min(at, 1.0f) * float(pixels)));
    };
    const int vx = edge(r.x, full.x), vy = edge(r.y, full.y);
    const int vw = std::max(1, edge(r.x + r.z, full.x) - vx),
              vh = std::max(1, edge(r.y + r.w, full.y) - vy);

    // Aspect comes from the viewport actually drawn into.
    const float aspect = float(vw) / float(vh);
    const float n = std::max(camera.nearClipPlane, 1e-4f);
    const float f = std::max(camera.farClipPlane, n * 1.001f);
    const glm::mat4 proj =
        glm::perspective(glm::radians(std::clamp(camera.fieldOfView, 1.0f, 179.0f)), aspect, n, f);
    CameraPass pass;
    pass.viewport = {vx, vy, vw, vh};
    pass.viewProj = proj * camera.worldToCameraMatrix();
    pass.position = camera.transform().position();
    pass.groundBelow = groundCoveredBelow(pass.position, f, camera.cullingMask);
    return pass;
}

void GlRenderer::bindCamera(const CameraPass& pass, RenderTexture* target) {
    bindTarget(target);
    const glm::ivec4 v = pass.viewport;
    gl::Viewport(v.x, v.y, v.z, v.w);
    gl::Enable(GL_SCISSOR_TEST);
    gl::Scissor(v.x, v.y, v.z, v.w);
}

// A software renderer clears a depth buffer with a string store per tile row, which on some
// processors was a tenth of the frame. So there, the depth range is used in halves instead:
// a camera that paints a sky over all of its target draws in the half the buffer's values do
// not lie in, the near half [0, 0.5] keeping the lesser value or the far half [0.5, 1], turned
// round so that near is 1, keeping the greater. Whatever the last camera left there then lies
// behind everything this one draws, as if cleared. Its sky writes the far plane's depth, 0.5
// in either half, and the ground the sky leaves out writes the rest, so afterwards every
// value lies in this half again. Other cameras clear: a buffer of unknown values (new, resized,
// or cleared by something else) to 0.5, which lies behind either half, and so a camera over
// part of the target its part. The halves cost a bit of depth precision, which the 32 bits a
// window has under X, or 24 offscreen, can spare.
std::shared_ptr<Material> GlRenderer::clearCamera(const Camera& camera, RenderTexture* target,
                                                  CameraPass& pass) {
    gl::DepthMask(GL_TRUE);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    std::shared_ptr<Material> sky = camera.skybox ? camera.skybox : RenderSettings::skybox;
    const bool skyClear = camera.clearFlags == CameraClear::Skybox && sky;
    const bool clearColour = camera.clearFlags == CameraClear::SolidColor ||
                             (camera.clearFlags == CameraClear::Skybox && !sky);
    bool clearDepth = camera.clearFlags != CameraClear::Nothing;
    int& half = target ? target->gpu().depthHalf : windowDepthHalf_;
    bool clearWhole = false;
    if (RenderSettings::softwareRasteriser) {
        const glm::ivec2 size = target ? glm::ivec2(target->width(), target->height()) : screen_;
        const bool whole = pass.viewport == glm::ivec4(0, 0, size.x, size.y);
        if (!target) {
            // The window's cameras over parts of it: the first of a frame clears all of it
            // (a clear of part is drawn pixel by pixel, of all the driver fills memory), and
            // a later one whose part no camera has drawn in since needs no depth cleared.
            if (windowCamerasFrame_ != frame_) {
                windowCamerasFrame_ = frame_;
                windowViewports_.clear();
                clearWhole = !whole && (clearColour || clearDepth);
                windowDepthFresh_ = clearWhole && clearDepth;
            } else if (clearDepth && windowDepthFresh_ &&
                       std::none_of(windowViewports_.begin(), windowViewports_.end(),
                                    [&](glm::ivec4 v) { return overlap(v, pass.viewport); })) {
                clearDepth = false;
            }
            windowViewports_.push_back(pass.viewport);
        }
        if (clearDepth && whole && skyClear && half >= 0) {
            half = 1 - half;
            clearDepth = false;
        } else if (clearDepth && (whole || clearWhole) && half < 0) {
            half = 0;  // all of it cleared to 0.5, which either half may start from
        }
        pass.depthHalf = half;
    } else {
        half = -1;
    }
    if (clearColour) {
        const Color c = camera.backgroundColor;
        gl::ClearColor(c.r, c.g, c.b, c.a);
    }
    const GLbitfield bits =
        (clearColour ? GL_COLOR_BUFFER_BIT : 0u) | (clearDepth ? GL_DEPTH_BUFFER_BIT : 0u);
    if (bits) {
        if (clearWhole) gl::Disable(GL_SCISSOR_TEST);
        gl::ClearDepth(pass.depthHalf < 0 ? 1.0 : 0.5);
        gl::Clear(bits);
        gl::ClearDepth(1.0);
        if (clearWhole) gl::Enable(GL_SCISSOR_TEST);
    }
    gl::Disable(GL_BLEND);
    return skyClear ? sky : nullptr;
}

void GlRenderer::gatherLights(const Camera& camera, CameraPass& pass) const {
    std::vector<Light*> dirs, points;
    for (Light* l : Light::activeLights()) {
        if (!l->isActiveAndEnabled()) continue;
        (l->type == LightType::Directional ? dirs : points).push_back(l);
    }
    const glm::vec3 camPos = pass.position;
    std::stable_sort(dirs.begin(), dirs.end(),
                     [](Light* a, Light* b) { return a->intensity > b->intensity; });
    std::stable_sort(points.begin(), points.end(), [&](Light* a, Light* b) {
        return glm::distance(a->transform().position(), camPos) <
               glm::distance(b->transform().position(), camPos);
    });
    pass.dirCount = static_cast<int>(std::min<std::size_t>(dirs.size(), 4));
    pass.pointCount = static_cast<int>(std::min<std::size_t>(points.size(), 8));
    for (int i = 0; i < pass.dirCount; ++i) {
        // A light shines along its forward; the shader wants the way toward it.
        pass.dirDir[i] = -glm::normalize(dirs[i]->transform().forward());
        pass.dirColor[i] = glm::vec3(dirs[i]->color) * dirs[i]->intensity;
    }
    for (int i = 0; i < pass.pointCount; ++i) {
        pass.pointPos[i] =
            glm::vec4(points[i]->transform().position(), std::max(points[i]->range, 0.001f));
        pass.pointColor[i] = glm::vec3(points[i]->color) * points[i]->intensity;
    }
    pass.fog = glm::vec4(
        RenderSettings::fogStartDistance, RenderSettings::fogEndDistance,
        RenderSettings::fogDensity,
        RenderSettings::fog ? (RenderSettings::fogMode == FogMode::Linear ? 1.0f : 2.0f) : 0.0f);
    pass.fogColor = camera.fogColor.value_or(RenderSettings::fogColor);
}

GlRenderer::DrawQueue GlRenderer::collectDrawItems(const Camera& camera,
                                                   const CameraPass& pass) const {
    // Shown renderers on the camera's layers inside the view.
    const auto planes = frustumPlanes(pass.viewProj);
    DrawQueue queue;
    for (MeshRenderer* mr : MeshRenderer::visibleRenderers()) {
        if (!mr->mesh || !mr->isActiveAndEnabled() || mr->mesh->vertices.empty()) continue;
        if (!Camera::onLayers(camera.cullingMask, mr->gameObject().layer())) continue;
        const Material* mat = mr->drawnMaterial();
        if (!mat) continue;
        const glm::mat4 model = mr->transform().localToWorldMatrix();
        const Bounds& b = mr->mesh->bounds();
        const glm::vec3 c = glm::vec3(model * glm::vec4(b.center(), 1.0f));
        const glm::vec3 s = mr->transform().lossyScale();
        const float radius =
            glm::length(b.size()) * 0.5f * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        if (!sphereVisible(planes, c, radius)) continue;
        const float distance = glm::distance(c, pass.position);
        // Wholly past the end of a linear fog a mesh is all the fog's colour, so its
        // coarsest stand-in looks the same but for its outline.
        const bool fogged = pass.fog.w == 1.0f && distance - radius > pass.fog.y;
        Mesh* mesh = mr->mesh.get();
        while (mesh->distant && (fogged || distance > mesh->distantFrom * 2.0f * radius))
            mesh = mesh->distant.get();
        DrawItem item{mr, mesh, mat, model, distance};
        (mat->blend == BlendMode::Opaque ? queue.opaque : queue.blended).push_back(item);
    }
    std::stable_sort(queue.opaque.begin(), queue.opaque.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.material->renderQueue != b.material->renderQueue)
                             return a.material->renderQueue < b.material->renderQueue;
                         return a.material->shader() < b.material->shader();
                     });
    std::stable_sort(queue.blended.begin(), queue.blended.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         if (a.material->renderQueue != b.material->renderQueue)
                             return a.material->renderQueue < b.material->renderQueue;
                         return a.distance > b.distance;
                     });
    return queue;
}

void GlRenderer::drawQueue(const std::vector<DrawItem>& items, CameraPass& pass) {
    for (const DrawItem& item : items) {
        handOnDrawing(false);
        const Material& m = *item.material;
        if (m.blend == BlendMode::Opaque) {
            if (!m.depthWrite) gl::DepthMask(GL_FALSE);
            drawItem(item, pass);
            gl::DepthMask(GL_TRUE);
            continue;
        }
        if (m.blend == BlendMode::Additive)
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                  GL_ONE_MINUS_SRC_ALPHA);
        gl::DepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
        drawItem(item, pass);
    }
}

void GlRenderer::useCameraProgram(Program& p, CameraPass& pass) {
    if (&p == pass.current) return;
    pass.current = &p;
    gl::UseProgram(p.id);
    gl::UniformMatrix4fv(p.loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    gl::Uniform3fv(p.loc("u_cameraPos"), 1, glm::value_ptr(pass.position));
    gl::Uniform3fv(p.loc("u_ambient"), 1, glm::value_ptr(glm::vec3(RenderSettings::ambientLight)));
    if (pass.dirCount) {
        gl::Uniform3fv(p.loc("u_dirDir"), pass.dirCount, glm::value_ptr(pass.dirDir[0]));
        gl::Uniform3fv(p.loc("u_dirColor"), pass.dirCount, glm::value_ptr(pass.dirColor[0]));
    }
    if (pass.pointCount) {
        gl::Uniform4fv(p.loc("u_pointPos"), pass.pointCount, glm::value_ptr(pass.pointPos[0]));
        gl::Uniform3fv(p.loc("u_pointColor"), pass.pointCount, glm::value_ptr(pass.pointColor[0]));
    }
    gl::Uniform4fv(p.loc("u_fogColor"), 1, glm::value_ptr(pass.fogColor));
    gl::Uniform4fv(p.loc("u_fog"), 1, glm::value_ptr(pass.fog));
    gl::Uniform1f(p.loc("u_time"), static_cast<float>(time_));
}

void GlRenderer::drawItem(const DrawItem& item, CameraPass& pass) {
    const Material& m = *item.material;
    // Untextured materials skip the texture fetch altogether, and water the sun's glint where
    // the view holds none.
    static const std::vector<std::string> kKeywords[2][2] = {
        {{}, {"GLINT"}}, {{"MAIN_TEXTURE"}, {"MAIN_TEXTURE", "GLINT"}}};
    const auto& kw = kKeywords[m.mainTexture() ? 1 : 0][pass.glint ? 1 : 0];
    const int fogMode = static_cast<int>(pass.fog.w);
    Program* p = program(m.shader(), 0, kw, pass.dirCount, pass.pointCount, fogMode);
    if (!p) p = program("Lit", 0, kw, pass.dirCount, pass.pointCount, fogMode);
    if (!p) return;
    useCameraProgram(*p, pass);
    bindMaterial(*p, m, 0);
    if (item.waves) {
        gl::ActiveTexture(GL_TEXTURE0 + kWaveUnit);
        gl::BindTexture(GL_TEXTURE_2D, item.waves);
        gl::Uniform1i(p->loc("u_waves"), kWaveUnit);
    }
    gl::UniformMatrix4fv(p->loc("u_model"), 1, GL_FALSE, glm::value_ptr(item.model));
    const glm::mat4 normalMatrix = glm::transpose(glm::inverse(item.model));
    gl::UniformMatrix4fv(p->loc("u_normalMatrix"), 1, GL_FALSE, glm::value_ptr(normalMatrix));
    if (m.doubleSided)
        gl::Disable(GL_CULL_FACE);
    else {
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(GL_BACK);
    }
    // Meshes wind anticlockwise about their outward normals in our left-handed world;
    // the view's Z flip mirrors that to clockwise on screen, and a mirrored object
    // mirrors it back.
    gl::FrontFace(glm::determinant(glm::mat3(item.model)) < 0 ? GL_CCW : GL_CW);
    Mesh& mesh = *item.mesh;
    uploadMesh(mesh);
    gl::BindVertexArray(mesh.gpu().vertexArray);
    gl::DrawElements(GL_TRIANGLES, mesh.gpu().indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
    verticesSent_ += mesh.gpu().indexCount;
}

void GlRenderer::drawSky(const Material& sky, CameraPass& pass) {
    Program* p = program(sky.shader(), 0, {});
    if (!p) return;
    const SkyMeshes& meshes = bindSkyMeshes(sky);
    if (pass.depthHalf >= 0) {
        // The buffer is not cleared: the sky sets the depth it covers to the far plane (0.5 in
        // either half), and the ground it leaves out sets the rest.
        gl::Enable(GL_DEPTH_TEST);
        gl::DepthFunc(GL_ALWAYS);
        gl::DepthMask(GL_TRUE);
    } else {
        gl::Disable(GL_DEPTH_TEST);
        gl::DepthMask(GL_FALSE);
    }
    gl::Disable(GL_CULL_FACE);
    gl::UseProgram(p->id);
    gl::UniformMatrix4fv(p->loc("u_viewProj"), 1, GL_FALSE, glm::value_ptr(pass.viewProj));
    // Bands wholly below where the ground covers the view are left out, and the one the
    // ground's edge crosses is cut there. Without a claim (-1) the cut lies below the nadir,
    // so no rounding of the lowest direction trims it.
    const bool claimed = pass.groundBelow > -1.0f && pass.groundBelow < 0.0f;
    const float cut = claimed ? pass.groundBelow : -2.0f;
    gl::Uniform1f(p->loc("u_groundBelow"), cut);
    gl::Enable(GL_CLIP_DISTANCE0);
    // Only the triangles that can show are sent: two thirds of the dome lie outside a view.
    const SkyMesh& all = meshes.sky.mesh;
    const SkyInView inView(all.vertices, pass.viewProj, cut);
    std::vector<std::uint32_t> drawn;
    inView.append(all.indices, firstIndexAbove(all.bands, pass.groundBelow), meshes.sky.domeIndices,
                  drawn);
    const auto domeDrawn = static_cast<GLsizei>(drawn.size());
    inView.append(all.indices, meshes.sky.domeIndices, all.indices.size(), drawn);
    const auto sunDrawn = static_cast<GLsizei>(drawn.size()) - domeDrawn;
    // A new store each time: one still read by queued drawing is not waited for.
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(drawn.size() * sizeof(std::uint32_t)), drawn.data(),
                   GL_STREAM_DRAW);
    if (domeDrawn) gl::DrawElements(GL_TRIANGLES, domeDrawn, GL_UNSIGNED_INT, nullptr);
    if (sunDrawn) {
        // The sun's light adds to the gradient; the framebuffer clamps it as the eye would.
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
        gl::DrawElements(
            GL_TRIANGLES, sunDrawn, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(domeDrawn) * sizeof(std::uint32_t)));
        gl::Disable(GL_BLEND);
    }
    gl::Disable(GL_CLIP_DISTANCE0);
    gl::BindVertexArray(0);
    drawCalls_ += (domeDrawn ? 1 : 0) + (sunDrawn ? 1 : 0);
    verticesSent_ += static_cast<std::size_t>(domeDrawn + sunDrawn);
    gl::DepthMask(GL_TRUE);
    // The sky's program is in use now: the next item sets its camera uniforms again.
    pass.current = nullptr;
}

const GlRenderer::SkyMeshes& GlRenderer::bindSkyMeshes(const Material& sky) {
    const SkyLook look = skyLookOf(sky);
    ++skyUses_;
    for (SkyMeshes& e : skies_)
        if (e.look == look) {
            e.lastUsed = skyUses_;
            gl::BindVertexArray(e.vertexArray);
            return e;
        }
    // A new look takes fresh buffers, or those of the look least lately used.
    if (skies_.size() < kSkies) {
        SkyMeshes fresh;
        gl::GenVertexArrays(1, &fresh.vertexArray);
        gl::GenBuffers(1, &fresh.vertexBuffer);
        gl::GenBuffers(1, &fresh.indexBuffer);
        skies_.push_back(fresh);
    }
    SkyMeshes& entry = *std::min_element(
        skies_.begin(), skies_.end(),
        [](const SkyMeshes& a, const SkyMeshes& b) { return a.lastUsed < b.lastUsed; });
    entry.look = look;
    entry.lastUsed = skyUses_;
    entry.sky = skyWithSun(look);
    const SkyMesh& all = entry.sky.mesh;
    gl::BindVertexArray(entry.vertexArray);
    gl::BindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    gl::BufferData(GL_ARRAY_BUFFER,
                   static_cast<GLsizeiptr>(all.vertices.size() * sizeof(SkyVertex)),
                   all.vertices.data(), GL_STATIC_DRAW);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(SkyVertex));
    gl::EnableVertexAttribArray(kPosition);
    gl::VertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SkyVertex, direction)));
    gl::EnableVertexAttribArray(kColor);
    gl::VertexAttribPointer(kColor, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(SkyVertex, colour)));
    return entry;
}

// ---------------------------------------------------------------- the sea's waves

bool GlRenderer::bakeWaves(DrawQueue& queue) {
    bool any = false;
    for (auto* items : {&queue.opaque, &queue.blended})
        for (DrawItem& item : *items)
            if (item.material->shader() == "Water") {
                any = true;
                if (WaveBake* e = wavesOf(*item.material, true))
                    item.waves = e->texture[e->current];
            }
    return any;
}

GlRenderer::WaveBake* GlRenderer::wavesOf(const Material& sea, bool bake) {
    const std::shared_ptr<Texture> given = sea.getTexture("_WaveTex");
    Texture& source = given ? *given : static_cast<Texture&>(*white_);
    const unsigned int name = textureName(source);
    const float speed = sea.getFloat("_WaveSpeed");
    auto it = std::find_if(waveBakes_.begin(), waveBakes_.end(),
                           [&](const auto& e) { return e->source == name && e->speed == speed; });
    if (!bake) return it == waveBakes_.end() ? nullptr : it->get();
    if (it == waveBakes_.end()) {
        // A new sea takes the bake least lately made, unless every one is in use this frame
        // (its image is already queued to draw) or there are only a few.
        it = std::min_element(
            waveBakes_.begin(), waveBakes_.end(),
            [](const auto& a, const auto& b) { return a->usedFrame < b->usedFrame; });
        if (it == waveBakes_.end() || waveBakes_.size() < kWaveBakes || (*it)->usedFrame == frame_)
            it = waveBakes_.insert(waveBakes_.end(), std::make_unique<WaveBake>());
        (*it)->source = name;
        (*it)->speed = speed;
        (*it)->bakedFrame = 0;
    }
    WaveBake& e = **it;
    constexpr double kBakeInterval = 1.0 / 60.0 - 1e-6;
    if (e.bakedFrame == 0 ||
        (e.bakedFrame != frame_ && std::abs(time_ - e.bakedAt) >= kBakeInterval))
        bakeWavesInto(e, source, time_ * speed);
    e.usedFrame = frame_;
    return &e;
}

void GlRenderer::bakeWavesInto(WaveBake& e, Texture& source, double waveTime) {
    if (source.kind() != Texture::Kind::Tex2D) return;
    const auto& trains = static_cast<Texture2D&>(source).data();
    shaders::bakeWaves(trains.data(), source.width(), source.height(), waveTime, e.image);
    if (e.image.levels.empty()) return;
    if (!e.texture[0] || e.width != source.width() || e.height != source.height()) {
        if (!e.texture[0]) gl::GenTextures(2, e.texture);
        e.width = source.width();
        e.height = source.height();
        for (unsigned int name : e.texture) {
            gl::BindTexture(GL_TEXTURE_2D, name);
            GLint level = 0;
            for (const shaders::WaveLevel& l : e.image.levels)
                gl::TexImage2D(GL_TEXTURE_2D, level++, GL_RGBA8, l.width, l.height, 0, GL_RGBA,
                               GL_UNSIGNED_BYTE, nullptr);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL,
                              static_cast<GLint>(e.image.levels.size()) - 1);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
    }
    e.current = 1 - e.current;
    e.bakedFrame = frame_;
    e.bakedAt = time_;
    e.waveTime = waveTime;
    gl::ActiveTexture(GL_TEXTURE0);
    gl::BindTexture(GL_TEXTURE_2D, e.texture[e.current]);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLint level = 0;
    for (const shaders::WaveLevel& l : e.image.levels)
        gl::TexSubImage2D(GL_TEXTURE_2D, level++, 0, 0, l.width, l.height, GL_RGBA,
                          GL_UNSIGNED_BYTE, l.pixels.data());
}

std::vector<std::uint8_t> GlRenderer::readBakedWaves(const Material& sea, int* width, int* height,
                                                     double* waveTime) {
    const WaveBake* e = wavesOf(sea, false);
    if (!e || !e->texture[0]) return {};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(e->width) * e->height * 4);
    // What the GPU holds, read through a framebuffer made for the purpose.
    GLuint fb = 0;
    gl::GenFramebuffers(1, &fb);
    bindFramebuffer(fb);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                             e->texture[e->current], 0);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, e->width, e->height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    bindFramebuffer(0);
    gl::DeleteFramebuffers(1, &fb);
    if (width) *width = e->width;
    if (height) *height = e->height;
    if (waveTime) *waveTime = e->waveTime;
    return out;
}

void GlRenderer::clearWindow(glm::vec4 c) {
    bindTarget(nullptr);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(c.r, c.g, c.b, c.a);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    windowDepthHalf_ = -1;
}

void GlRenderer::blit(Texture& source, RenderTexture* destination, const Material* material,
                      int pass) {
    if (destination == &source) return;  // reading and writing one image is undefined in GL
    std::vector<std::string> keywords;
    if (material) keywords.assign(material->keywords().begin(), material->keywords().end());
    Program* p = program(material ? material->shader() : "Blit", material ? pass : 0, keywords);
    if (!p) p = program("Blit", 0, {});
    if (!p) return;
    textureName(source);  // make a render texture's image before binding the destination
    bindTarget(destination);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_SCISSOR_TEST);
    gl::DepthMask(GL_FALSE);
    gl::UseProgram(p->id);
    if (material) {
        Material m = *material;
        m.setTexture("_MainTex", nullptr);
        bindMaterial(*p, m, 1);
    } else {
        bindMaterial(*p, Material("Blit"), 1);
    }
    const GLint l = p->loc("_MainTex");
    if (l >= 0) {
        gl::ActiveTexture(GL_TEXTURE0);
        gl::BindTexture(GL_TEXTURE_2D, textureName(source));
        gl::Uniform1i(l, 0);
    }
    const GLint ts = p->loc("_MainTex_TexelSize");
    if (ts >= 0)
        gl::Uniform4f(ts, 1.0f / source.width(), 1.0f / source.height(), float(source.width()),
                      float(source.height()));
    gl::Uniform1f(p->loc("_Time"), static_cast<float>(time_));
    drawFullscreen();
    gl::DepthMask(GL_TRUE);
    gl::BindVertexArray(0);
}

void GlRenderer::renderTitleCard(RenderTexture& target, double t) {
    Program* p = program("TitleCard", 0, {});
    if (!p) return;
    bindTarget(&target);
    gl::Disable(GL_DEPTH_TEST);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_SCISSOR_TEST);
    gl::UseProgram(p->id);
    gl::Uniform1f(p->loc("_Time"), static_cast<float>(t));
    gl::Uniform4f(p->loc("_MainTex_TexelSize"), 1.0f / target.width(), 1.0f / target.height(),
                  float(target.width()), float(target.height()));
    drawFullscreen();
    gl::BindVertexArray(0);
}

bool GlRenderer::beginPainting() {
    if (!program("UI", 0, {})) return false;
    uiVertices_.clear();
    uiDraws_.clear();
    uiClip_ = glm::vec4(0.0f);
    return true;
}

void GlRenderer::setClip(glm::vec4 pixels) {
    uiClip_ = pixels;
}

// The interface's triangles are gathered and sent in one upload at the end: replacing a
// buffer the frame's drawing still reads makes a software renderer finish that drawing first.
void GlRenderer::paintTriangles(const std::vector<ScreenVertex>& vertices, Texture* texture) {
    if (vertices.empty()) return;
    Texture& tex = texture ? *texture : static_cast<Texture&>(*white_);
    const GLuint name = textureName(tex);
    const auto first = static_cast<int>(uiVertices_.size());
    uiVertices_.insert(uiVertices_.end(), vertices.begin(), vertices.end());
    UiDraw* last = uiDraws_.empty() ? nullptr : &uiDraws_.back();
    if (last && last->texture == name && last->clip == uiClip_ &&
        last->first + last->count == first)
        last->count += static_cast<int>(vertices.size());
    else
        uiDraws_.push_back({name, uiClip_, first, static_cast<int>(vertices.size())});
}

void GlRenderer::endPainting() {
    Program* p = program("UI", 0, {});
    if (p && !uiDraws_.empty()) {
        bindTarget(nullptr);
        gl::Disable(GL_DEPTH_TEST);
        gl::Disable(GL_CULL_FACE);
        gl::Enable(GL_BLEND);
        gl::BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        gl::UseProgram(p->id);
        gl::Uniform2f(p->loc("u_screen"), float(screen_.x), float(screen_.y));
        gl::Uniform1i(p->loc("_MainTex"), 0);
        // A buffer of its own each frame, so the upload never waits for a frame in flight.
        uiBuffer_ = (uiBuffer_ + 1) % kUiBuffers;
        gl::BindVertexArray(uiVao_[uiBuffer_]);
        gl::BindBuffer(GL_ARRAY_BUFFER, uiVbo_[uiBuffer_]);
        gl::BufferData(GL_ARRAY_BUFFER,
                       static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(ScreenVertex)),
                       uiVertices_.data(), GL_STREAM_DRAW);
        gl::ActiveTexture(GL_TEXTURE0);
        for (const UiDraw& d : uiDraws_) {
            if (d.clip.z > 0) {
                gl::Enable(GL_SCISSOR_TEST);
                gl::Scissor(static_cast<GLint>(std::floor(d.clip.x)),
                            static_cast<GLint>(std::floor(d.clip.y)),
                            static_cast<GLsizei>(std::ceil(d.clip.z)),
                            static_cast<GLsizei>(std::ceil(d.clip.w)));
            } else {
                gl::Disable(GL_SCISSOR_TEST);
            }
            gl::BindTexture(GL_TEXTURE_2D, d.texture);
            gl::DrawArrays(GL_TRIANGLES, d.first, d.count);
            ++drawCalls_;
            verticesSent_ += d.count;
        }
    }
    uiVertices_.clear();
    uiDraws_.clear();
    gl::Disable(GL_SCISSOR_TEST);
    gl::Disable(GL_BLEND);
    gl::BindVertexArray(0);
}

std::vector<std::uint8_t> GlRenderer::readPixels(RenderTexture* source, int* width, int* height) {
    const int w = source ? source->width() : screen_.x;
    const int h = source ? source->height() : screen_.y;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    if (source) {
        ensureTarget(*source);
        bindFramebuffer(source->gpu().framebuffer);
    } else {
        bindFramebuffer(0);
    }
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    bindFramebuffer(0);
    if (width) *width = w;
    if (height) *height = h;
    return out;
}

}  // namespace kes
