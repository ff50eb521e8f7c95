#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/Icons.h"
#include "platform/ui/UiPainter.h"

namespace kes {

namespace {

constexpr float kPi = 3.14159265358979f;

struct UvRect {
    glm::vec2 min{0.0f}, max{1.0f};
    glm::vec2 at(glm::vec2 t) const { return min + (max - min) * t; }
};

UvRect spriteUv(const Sprite* s) {
    if (!s || !s->texture) return {};
    const glm::vec2 size(s->texture->width(), s->texture->height());
    return {glm::vec2(s->rect.x, s->rect.y) / size,
            glm::vec2(s->rect.x + s->rect.z, s->rect.y + s->rect.w) / size};
}

// Where a ray from the centre of the unit square at `angle` leaves it.
glm::vec2 squareEdge(float angle) {
    const glm::vec2 d(std::cos(angle), std::sin(angle));
    const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return glm::vec2(0.5f) + d * t;
}

// Cuts a convex polygon down to the unit square.
std::vector<glm::vec2> clipToSquare(std::vector<glm::vec2> poly) {
    for (int axis = 0; axis < 2; ++axis)
        for (const float side : {0.0f, 1.0f}) {
            auto inside = [&](glm::vec2 p) {
                return side == 0.0f ? p[axis] >= 0.0f : p[axis] <= 1.0f;
            };
            std::vector<glm::vec2> out;
            for (std::size_t k = 0; k < poly.size(); ++k) {
                const glm::vec2 a = poly[k], b = poly[(k + 1) % poly.size()];
                if (inside(a)) out.push_back(a);
                if (inside(a) != inside(b))
                    out.push_back(a + (b - a) * ((side - a[axis]) / (b[axis] - a[axis])));
            }
            poly.swap(out);
        }
    return poly;
}

// How far past a picture's visible texels filtering spreads them, in shares of its width: drawn
// smaller than the picture, a coarser mip level spreads the edge further.
float filterSpill(const UiPainter& painter, const Rect& r, const Sprite& sprite) {
    const float texels = std::max(sprite.rect.z, 1.0f);
    const float pixels = std::min(r.width, r.height) * painter.scale();
    const float texelsPerPixel = std::max(sprite.rect.z, sprite.rect.w) / std::max(pixels, 1e-3f);
    return (2.0f * std::max(1.0f, texelsPerPixel) + 1.0f) / texels;
}

// A box of corner brackets drawn as its four Ls (each two rectangles that do not overlap, with
// what filtering spills from them) instead of the whole square: the same pixels for under a third
// of the area. Returns false, drawing nothing, when the widened Ls would meet, or when the box is
// so small that their extra triangles cost more than the pixels they leave out.
bool paintBrackets(UiPainter& painter, const Rect& r, const Sprite& sprite, const UvRect& uv,
                   Color c, const std::shared_ptr<Texture>& tex) {
    constexpr float kSmallest = 40.0f;  // pixels across
    if (std::min(r.width, r.height) * painter.scale() < kSmallest) return false;
    const float spill = filterSpill(painter, r, sprite);
    const float line = sprite.bracketLine + spill, arm = sprite.bracketArm + spill;
    if (arm >= 0.5f || line >= arm) return false;
    // One corner's L, from the corner at the origin: the upright stroke, then the rest of the
    // flat one.
    const glm::vec2 pieces[2][2] = {{{0.0f, 0.0f}, {line, arm}}, {{line, 0.0f}, {arm, line}}};
    for (const float sx : {0.0f, 1.0f})
        for (const float sy : {0.0f, 1.0f})
            for (const auto& piece : pieces) {
                auto place = [&](glm::vec2 t) {
                    return glm::vec2(sx > 0 ? 1.0f - t.x : t.x, sy > 0 ? 1.0f - t.y : t.y);
                };
                const glm::vec2 a = place(piece[0]), b = place(piece[1]);
                const glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
                painter.quad(r.min() + lo * r.size(), r.min() + hi * r.size(), uv.at(lo), uv.at(hi),
                             c, tex);
            }
    return true;
}

// A round sprite drawn as the band of a 32-sided polygon that holds its visible texels (and
// what filtering spills from them), cut to its square, instead of the whole square: the same
// pixels, since the texture is mapped onto the rect exactly as the quad maps it, for a
// fraction of the area (a ring leaves its hole and corners undrawn).
void paintRound(UiPainter& painter, const Rect& r, const Sprite& sprite, const UvRect& uv, Color c,
                const std::shared_ptr<Texture>& tex) {
    constexpr int kSides = 32;
    const float margin = 2.0f * filterSpill(painter, r, sprite);
    // The outer edge's middles touch its circle; the inner corners sit on the hole's.
    const float outer = (sprite.outerRadius + margin) / std::cos(kPi / kSides);
    const float inner = std::max(sprite.innerRadius - margin, 0.0f);
    auto at = [&](float radius, int i) {
        const float a = (float(i) + 0.5f) * 2.0f * kPi / kSides;
        return glm::vec2(0.5f) + 0.5f * radius * glm::vec2(std::cos(a), std::sin(a));
    };
    auto toRect = [&](glm::vec2 t) { return r.min() + t * r.size(); };
    for (int i = 0; i < kSides; ++i) {
        std::vector<glm::vec2> piece = {at(inner, i), at(outer, i), at(outer, i + 1)};
        if (inner > 0.0f) piece.push_back(at(inner, i + 1));
        piece = clipToSquare(std::move(piece));
        for (std::size_t k = 1; k + 1 < piece.size(); ++k)
            painter.triangle(toRect(piece[0]), toRect(piece[k]), toRect(piece[k + 1]),
                             uv.at(piece[0]), uv.at(piece[k]), uv.at(piece[k + 1]), c, tex);
    }
}

}  // namespace

void Image::setFillAmount(float amount) {
    fillAmount_ = std::clamp(std::isnan(amount) ? 0.0f : amount, 0.0f, 1.0f);
}

void Image::setNativeSize() {
    if (!sprite) return;
    if (auto* rt = rectTransform()) rt->setSize(sprite->size());
}

void Image::paint(UiPainter& painter) const {
    auto* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return;
    const Color c = color * tint;
    // A plain colour draws with the atlas's white patch, so it batches with the pictures.
    const std::shared_ptr<Sprite> plain = sprite ? nullptr : whiteSprite();
    const Sprite* drawn = sprite ? sprite.get() : plain.get();
    std::shared_ptr<Texture> tex = drawn->texture;
    const UvRect uv = spriteUv(drawn);

    if (type == ImageType::Simple || (type == ImageType::Sliced && !sprite)) {
        if (preserveAspect && sprite && sprite->rect.w > 0 && sprite->rect.z > 0) {
            const float aspect = sprite->rect.z / sprite->rect.w;
            glm::vec2 size(r.width, r.width / aspect);
            if (size.y > r.height) size = {r.height * aspect, r.height};
            const glm::vec2 lo = r.center() - size * 0.5f;
            r = {lo.x, lo.y, size.x, size.y};
        }
        if (sprite && sprite->outerRadius > 0.0f) {
            paintRound(painter, r, *sprite, uv, c, tex);
            return;
        }
        if (sprite && sprite->bracketArm > 0.0f && paintBrackets(painter, r, *sprite, uv, c, tex))
            return;
        painter.quad(r.min(), r.max(), uv.min, uv.max, c, tex);
        return;
    }
    if (type == ImageType::Sliced) {
        // Nine quads: the corners keep their size, edges and middle stretch.
        glm::vec4 b = sprite->border;  // left, bottom, right, top
        const float sx = (b.x + b.z) > r.width ? r.width / (b.x + b.z) : 1.0f;
        const float sy = (b.y + b.w) > r.height ? r.height / (b.y + b.w) : 1.0f;
        const float s = std::min(sx, sy);
        const float xs[4] = {r.x, r.x + b.x * s, r.x + r.width - b.z * s, r.x + r.width};
        const float ys[4] = {r.y, r.y + b.y * s, r.y + r.height - b.w * s, r.y + r.height};
        const glm::vec2 px = glm::vec2(sprite->rect.z, sprite->rect.w);
        const float us[4] = {0.0f, b.x / px.x, 1.0f - b.z / px.x, 1.0f};
        const float vs[4] = {0.0f, b.y / px.y, 1.0f - b.w / px.y, 1.0f};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                painter.quad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, uv.at({us[i], vs[j]}),
                             uv.at({us[i + 1], vs[j + 1]}), c, tex);
        return;
    }

    // Filled.
    const float amount = fillAmount_;
    if (amount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        glm::vec2 lo(0.0f), hi(1.0f);
        const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        if (fillOrigin == 0)
            hi[axis] = amount;
        else
            lo[axis] = 1.0f - amount;
        painter.quad(r.min() + lo * r.size(), r.min() + hi * r.size(), uv.at(lo), uv.at(hi), c,
                     tex);
        return;
    }
    // Radial: the sweep is measured on the image's own unit square (so a quarter is a
    // quarter whatever the rect's shape), as a fan through every corner it passes.
    const float startByOrigin[4] = {-kPi / 2, 0.0f, kPi / 2, kPi};
    const float start = startByOrigin[std::clamp(fillOrigin, 0, 3)];
    const float sweep = amount * 2.0f * kPi * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles = {start};
    const float h = kPi / 4;
    const float corners[4] = {h, kPi - h, -kPi + h, -h};
    std::vector<float> inner;
    for (float corner : corners) {
        // Corner angle relative to the start, in the sweep's direction, in (0, |sweep|).
        float rel = (corner - start) * (fillClockwise ? -1.0f : 1.0f);
        rel = std::fmod(rel, 2.0f * kPi);
        if (rel < 0) rel += 2.0f * kPi;
        if (rel > 1e-5f && rel < std::abs(sweep) - 1e-5f) inner.push_back(rel);
    }
    std::sort(inner.begin(), inner.end());
    for (float rel : inner) angles.push_back(start + rel * (fillClockwise ? -1.0f : 1.0f));
    angles.push_back(start + sweep);
    auto toRect = [&](glm::vec2 t) { return r.min() + t * r.size(); };
    const glm::vec2 mid(0.5f);
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        const glm::vec2 a = squareEdge(angles[i]), b = squareEdge(angles[i + 1]);
        painter.triangle(toRect(mid), toRect(a), toRect(b), uv.at(mid), uv.at(a), uv.at(b), c, tex);
    }
}

void RawImage::paint(UiPainter& painter) const {
    auto* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    painter.quad(r.min(), r.max(), {uvRect.x, uvRect.y}, {uvRect.x + uvRect.z, uvRect.y + uvRect.w},
                 color * tint, texture);
}

}  // namespace kes
