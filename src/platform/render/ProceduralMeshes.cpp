/*
 * Builds meshes from code: jets, a helicopter, ground targets, clouds, terrain tiles and simple
 * primitives. Most makers set a colour on a MeshBuilder, push a transform where a part needs one,
 * add shapes and call build, which turns the gathered loose triangles into a flat-shaded Mesh. A
 * shape takes the colour and transform in force when it is added, so both must be set before it.
 * The winding of most shapes is settled by orient from an outward direction, which lets mirrored
 * parts share one outline formula. Terrain heights depend on nothing but the environment and the
 * place, so separate tiles agree.
 */
#include "platform/render/ProceduralMeshes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

namespace kes {

namespace {

constexpr float kPi = 3.14159265358979f;

// Flips a triangle so that its face points along `outward`.
void orient(glm::vec3& b, glm::vec3& c, const glm::vec3& a, const glm::vec3& outward) {
    // The cross product points to the side from which a, b, c run anticlockwise. For a = (0,0,0),
    // b = (1,0,0), c = (0,0,1) it is (0,-1,0), so with an upward `outward` the dot product is -1
    // and b and c trade places.
    if (glm::dot(glm::cross(b - a, c - a), outward) < 0.0f) std::swap(b, c);
}

// Each channel is clamped, so lightening a bright colour cannot pass 1: 0.9 times 1.2 stays at 1.
// Alpha is kept.
Color shade(Color c, float f) {
    return Color(glm::clamp(glm::vec3(c) * f, 0.0f, 1.0f), c.a);
}

}  // namespace

// ---------------------------------------------------------------- MeshBuilder

void MeshBuilder::push(const glm::mat4& m) {
    // The new matrix goes on the right, so a point passes through m first and then through what
    // was pushed before. Nested parts are therefore placed in their parent's frame.
    stack_.push_back(stack_.back() * m);
}
void MeshBuilder::pop() {
    // The bottom matrix is kept even when there are more pops than pushes, because apply reads the
    // top of the stack without a check.
    if (stack_.size() > 1) stack_.pop_back();
}
glm::vec3 MeshBuilder::apply(glm::vec3 p) const {
    return glm::vec3(stack_.back() * glm::vec4(p, 1.0f));
}

// Corners are moved at once, so later pushes and pops do not touch them. Each triangle gets three
// vertices of its own, which is what lets build give it one flat normal and one colour.
void MeshBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    positions_.push_back(apply(a));
    positions_.push_back(apply(b));
    positions_.push_back(apply(c));
    colors_.insert(colors_.end(), 3, color_);
}

// The corners must follow each other round the edge. The quad is split along a-c, and both halves
// wind the same way as a, b, c, d.
void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d) {
    triangle(a, b, c);
    triangle(a, c, d);
}

void MeshBuilder::box(glm::vec3 c, glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
        for (int sign = -1; sign <= 1; sign += 2) {
            // The next two axes in cyclic order span the face. Since u cross v points along +axis,
            // the corners below wind outward for sign +1 and inward for sign -1.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            glm::vec3 n(0.0f);
            n[axis] = float(sign);
            glm::vec3 corners[4];
            const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i) {
                glm::vec3 p(0.0f);
                p[axis] = h[axis] * sign;
                p[u] = h[u] * su[i];
                p[v] = h[v] * sv[i];
                corners[i] = c + p;
            }
            glm::vec3 b = corners[1], cc = corners[2];
            orient(b, cc, corners[0], n);
            // orient leaves b alone when the winding already faces out. Otherwise the quad is
            // given in reverse order, still starting at corner 0, so that both of its halves turn
            // over together.
            if (b == corners[1]) {
                quad(corners[0], corners[1], corners[2], corners[3]);
            } else {
                quad(corners[0], corners[3], corners[2], corners[1]);
            }
        }
    }
}

// The tube runs along z with radius r0 at z0 and r1 at z1, and squash narrows it in x and y. z1
// may lie below z0, because the walls and caps are oriented by direction and not by the order of
// the ends.
void MeshBuilder::tube(float z0, float z1, float r0, float r1, int sides, glm::vec2 squash) {
    sides = std::max(3, sides);
    auto ring = [&](float z, float r, int i) {
        // The half step turns the ring so that a flat face, not a corner, points along +x. With 8
        // sides the corners lie at 22.5, 67.5 and 112.5 degrees and so on, which also makes the
        // top flat.
        const float a = 2.0f * kPi * float(i) / float(sides) + kPi / float(sides);
        return glm::vec3(std::cos(a) * r * squash.x, std::sin(a) * r * squash.y, z);
    };
    for (int i = 0; i < sides; ++i) {
        const glm::vec3 a0 = ring(z0, r0, i), a1 = ring(z0, r0, i + 1), b0 = ring(z1, r1, i),
                        b1 = ring(z1, r1, i + 1);
        // The middle angle between corners i and i + 1, half step included: with 8 sides and i = 0
        // the corners are at 22.5 and 67.5 degrees and this is 45.
        const float mid = 2.0f * kPi * (float(i) + 1.0f) / float(sides);
        const glm::vec3 out(std::cos(mid), std::sin(mid), 0.0f);
        // An end of radius 0 is a single point, so the wall triangle with its edge on that end
        // would have no area and is left out. An 8-sided cone thus has 8 wall triangles and 8 for
        // its one cap.
        if (r0 > 1e-5f) {
            glm::vec3 b = a1, c = b1;
            orient(b, c, a0, out);
            triangle(a0, b, c);
        }
        if (r1 > 1e-5f) {
            glm::vec3 b = b1, c = b0;
            orient(b, c, a0, out);
            triangle(a0, b, c);
        }
        // End caps.
        if (r0 > 1e-5f) {
            // Each side adds its own wedge of the cap, from the centre to the ring. The cap faces
            // away from the other end, whichever of the two lies higher in z.
            glm::vec3 b = a1, c = a0;
            glm::vec3 centre(0, 0, z0);
            orient(b, c, centre, glm::vec3(0, 0, z0 < z1 ? -1.0f : 1.0f));
            triangle(centre, b, c);
        }
        if (r1 > 1e-5f) {
            glm::vec3 b = b0, c = b1;
            glm::vec3 centre(0, 0, z1);
            orient(b, c, centre, glm::vec3(0, 0, z1 > z0 ? 1.0f : -1.0f));
            triangle(centre, b, c);
        }
    }
}

void MeshBuilder::slab(const std::vector<glm::vec2>& outline, float thickness) {
    // The outline's second coordinate is z and the thickness runs along y, centred on 0. With
    // fewer than three points there is no area and nothing is added.
    if (outline.size() < 3) return;
    const float h = thickness * 0.5f;
    glm::vec2 centroid(0.0f);
    for (auto p : outline) centroid += p;
    centroid /= float(outline.size());
    const glm::vec3 c3(centroid.x, 0.0f, centroid.y);
    // Convex fan for top and bottom; outlines here are convex.
    for (std::size_t i = 1; i + 1 < outline.size(); ++i) {
        // A fan from corner 0: four points give the triangles 0-1-2 and 0-2-3 on each face. With
        // two more for each of the four sides, a wing is 12 triangles. The outline may run either
        // way round, because orient corrects each triangle; mirrored wings rely on this.
        glm::vec3 a(outline[0].x, h, outline[0].y), b(outline[i].x, h, outline[i].y),
            c(outline[i + 1].x, h, outline[i + 1].y);
        orient(b, c, a, {0, 1, 0});
        triangle(a, b, c);
        glm::vec3 d(outline[0].x, -h, outline[0].y), e(outline[i].x, -h, outline[i].y),
            f(outline[i + 1].x, -h, outline[i + 1].y);
        orient(e, f, d, {0, -1, 0});
        triangle(d, e, f);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const glm::vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
        const glm::vec3 a(p.x, -h, p.y), b(q.x, -h, q.y), c(q.x, h, q.y), d(p.x, h, p.y);
        // Outward is taken from the corners' mean to the middle of the side. This holds because
        // the mean of a convex outline's corners lies inside it.
        const glm::vec3 mid = (a + c) * 0.5f;
        glm::vec3 out = mid - c3;
        out.y = 0.0f;
        glm::vec3 bb = b, cc = c;
        orient(bb, cc, a, out);
        triangle(a, bb, cc);
        glm::vec3 b2 = c, c2 = d;
        orient(b2, c2, a, out);
        triangle(a, b2, c2);
    }
}

void MeshBuilder::sphere(glm::vec3 c, float r, int detail) {
    // An icosahedron split `detail` times.
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    // The twelve corners of an icosahedron, from rectangles with sides in the golden ratio t. They
    // are not yet at distance 1 from the centre; the normalising below brings them there.
    std::vector<glm::vec3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    std::vector<glm::uvec3> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                 {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                 {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                 {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    for (auto& p : v) p = glm::normalize(p);
    // Each split makes four triangles of one, so detail 0, 1 and 2 give 20, 80 and 320. The limit
    // of 4 holds a sphere to 5120 triangles.
    for (int d = 0; d < std::clamp(detail, 0, 4); ++d) {
        std::vector<glm::uvec3> next;
        for (auto tri : f) {
            glm::uint m[3];
            for (int e = 0; e < 3; ++e) {
                // The middle of an edge is pushed out to the unit sphere; without that the splits
                // would lie flat in the old faces. m[0], m[1] and m[2] sit on the edges 0-1, 1-2
                // and 2-0. Neighbours add their own copy of a shared middle, which costs nothing
                // in the mesh, as triangles do not share vertices there.
                v.push_back(glm::normalize(v[tri[e]] + v[tri[(e + 1) % 3]]));
                m[e] = static_cast<glm::uint>(v.size() - 1);
            }
            next.push_back({tri[0], m[0], m[2]});
            next.push_back({tri[1], m[1], m[0]});
            next.push_back({tri[2], m[2], m[1]});
            next.push_back({m[0], m[1], m[2]});
        }
        f.swap(next);
    }
    for (auto tri : f) {
        glm::vec3 a = c + v[tri[0]] * r, b = c + v[tri[1]] * r, cc = c + v[tri[2]] * r;
        // The direction from the centre to the middle of the face is outward for any triangle of
        // the ball.
        orient(b, cc, a, (a + b + cc) / 3.0f - c);
        triangle(a, b, cc);
    }
}

// Copies the gathered triangles, so the builder can go on being used afterwards. The uv array
// stays empty.
std::shared_ptr<Mesh> MeshBuilder::build(std::string name) const {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->vertices = positions_;
    mesh->colors = colors_;
    mesh->normals.resize(positions_.size());
    mesh->indices.resize(positions_.size());
    for (std::size_t i = 0; i + 2 < positions_.size(); i += 3) {
        glm::vec3 n =
            glm::cross(positions_[i + 1] - positions_[i], positions_[i + 2] - positions_[i]);
        const float len = glm::length(n);
        // A triangle without area has no direction and gets an upward normal, so no division by
        // zero reaches the mesh.
        n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
        mesh->normals[i] = mesh->normals[i + 1] = mesh->normals[i + 2] = n;
    }
    for (std::size_t i = 0; i < positions_.size(); ++i)
        mesh->indices[i] = static_cast<std::uint32_t>(i);
    // Must follow the filling of the arrays, because it works out the bounds from the vertices.
    mesh->markChanged();
    return mesh;
}

// ---------------------------------------------------------------- jets

JetParams jetPreset(int index) {
    JetParams p;
    // Starts from the defaults of JetParams, and each case changes just what differs. An index
    // outside the range takes the nearest preset: -3 gives 0 and 40 gives 11.
    switch (std::clamp(index, 0, 11)) {
        case 0:  // light trainer: straight wings, one engine
            p.length = 11;
            p.fuselageRadius = 0.75f;
            p.wingSpan = 9;
            p.wingSweep = 0.1f;
            p.wingChord = 2.8f;
            p.wingTaper = 0.55f;
            p.body = rgb(0xd7dde3);
            p.accent = rgb(0x24507a);
            p.stripe = rgb(0xe04a2a);
            break;
        case 1:  // swept fighter
            p.body = rgb(0x8d98a3);
            p.accent = rgb(0x4a5561);
            p.stripe = rgb(0xf2c230);
            break;
        case 2:  // twin-tail air superiority
            p.length = 17;
            p.fuselageRadius = 1.05f;
            p.wingSpan = 12;
            p.wingSweep = 0.5f;
            p.wingChord = 5;
            p.twinTail = true;
            p.twinEngine = true;
            p.body = rgb(0x6f7f8f);
            p.accent = rgb(0x3a4552);
            p.stripe = rgb(0x2aa0d8);
            break;
        case 3:  // delta with canards
            p.length = 15;
            p.deltaWing = true;
            p.canards = true;
            p.wingSpan = 8.5f;
            p.wingChord = 7.5f;
            p.wingSweep = 0.8f;
            // The taper is the tip's share of the root chord: 0.08 of 7.5 makes a tip 0.6 deep,
            // close to the point of a true delta.
            p.wingTaper = 0.08f;
            p.body = rgb(0xb7bcc2);
            p.accent = rgb(0x505a66);
            p.stripe = rgb(0x1f6fd1);
            break;
        case 4:  // desert camouflage striker
            p.length = 15;
            p.wingSpan = 11;
            p.wingSweep = 0.35f;
            p.body = rgb(0xc8a874);
            p.accent = rgb(0x7d6440);
            p.stripe = rgb(0x5b4a2f);
            p.twinEngine = true;
            break;
        case 5:  // naval blue
            p.length = 16;
            p.wingSpan = 11.5f;
            p.wingSweep = 0.42f;
            p.twinTail = true;
            p.body = rgb(0x3f5f86);
            p.accent = rgb(0x22354d);
            p.stripe = rgb(0xffffff);
            p.twinEngine = true;
            break;
        case 6:  // pure delta interceptor
            p.length = 16;
            p.deltaWing = true;
            p.wingSpan = 9;
            p.wingChord = 8.5f;
            p.wingSweep = 0.9f;
            p.wingTaper = 0.05f;
            p.tailHeight = 3.4f;
            p.body = rgb(0x9aa6ad);
            p.accent = rgb(0x2c333a);
            p.stripe = rgb(0xc0262d);
            break;
        case 7:  // forest camouflage
            p.length = 14;
            p.wingSpan = 10.5f;
            p.wingSweep = 0.5f;
            p.body = rgb(0x5f7a4a);
            p.accent = rgb(0x3b4d2e);
            p.stripe = rgb(0xd9d3b0);
            break;
        case 8:  // stealthy grey twin-tail
            p.length = 18;
            p.fuselageRadius = 1.15f;
            p.wingSpan = 13;
            p.wingSweep = 0.55f;
            p.wingChord = 6;
            p.wingTaper = 0.25f;
            p.twinTail = true;
            p.twinEngine = true;
            p.tailHeight = 2.4f;
            p.body = rgb(0x4b5057);
            p.accent = rgb(0x2e3236);
            p.stripe = rgb(0x7e868f);
            p.canopy = rgb(0xc9a227);
            break;
        case 9:  // red aerobatic
            p.length = 12.5f;
            p.fuselageRadius = 0.8f;
            p.wingSpan = 9.5f;
            p.wingSweep = 0.25f;
            p.body = rgb(0xc9302c);
            p.accent = rgb(0xf3f3f3);
            p.stripe = rgb(0x1d3f8f);
            break;
        case 10:  // canard delta in black
            p.length = 16.5f;
            p.deltaWing = true;
            p.canards = true;
            p.wingSpan = 10;
            p.wingChord = 8;
            p.wingSweep = 0.75f;
            p.wingTaper = 0.1f;
            p.twinEngine = true;
            p.body = rgb(0x2b2f36);
            p.accent = rgb(0x15171b);
            p.stripe = rgb(0xe5a823);
            break;
        case 11:  // white and gold flagship
            p.length = 19;
            p.fuselageRadius = 1.1f;
            p.wingSpan = 14;
            p.wingSweep = 0.6f;
            p.wingChord = 6.5f;
            p.twinTail = true;
            p.twinEngine = true;
            p.canards = true;
            p.body = rgb(0xeef0f2);
            p.accent = rgb(0xbf9b30);
            p.stripe = rgb(0xbf9b30);
            break;
    }
    return p;
}

std::shared_ptr<Mesh> makeJetMesh(const JetParams& p) {
    MeshBuilder b;
    // The jet points along +z with y up, its length centred on the origin: a length of 11 runs
    // from -5.5 to 5.5. Most parts are fractions of L and r, so the floors keep tiny parameters
    // from collapsing the whole shape.
    const float L = std::max(p.length, 2.0f), r = std::max(p.fuselageRadius, 0.1f);
    const float tail = -L * 0.5f, nose = L * 0.5f;
    const glm::vec2 squash(1.0f, 0.85f);
    // Fuselage from tail to nose.
    b.setColor(p.body);
    // The fuselage pieces join because each starts at the z and radius where the last one ended.
    // With L = 10 they run from -4.6 to -3, to 2, to 4 and, as the nose cone, to 5. Change one end
    // and its neighbour must follow.
    b.tube(tail + L * 0.04f, tail + L * 0.2f, r * 0.75f, r, 8, squash);
    b.tube(tail + L * 0.2f, nose - L * 0.3f, r, r, 8, squash);
    b.tube(nose - L * 0.3f, nose - L * 0.1f, r, r * 0.55f, 8, squash);
    b.setColor(p.accent);
    b.tube(nose - L * 0.1f, nose, r * 0.55f, 0.0f, 8, squash);
    // Nozzles.
    b.setColor(shade(p.accent, 0.6f));
    if (p.twinEngine) {
        for (float s : {-1.0f, 1.0f}) {
            // The two nozzles sit half a radius to each side. At their widest, 0.48r, they reach
            // within 0.02r of the middle, so they stay apart.
            b.push(glm::translate(glm::mat4(1.0f), glm::vec3(s * r * 0.5f, -r * 0.1f, 0.0f)));
            b.tube(tail - L * 0.01f, tail + L * 0.08f, r * 0.42f, r * 0.48f, 8);
            b.pop();
        }
    } else {
        b.tube(tail - L * 0.01f, tail + L * 0.06f, r * 0.6f, r * 0.75f, 8);
    }
    // Canopy.
    b.setColor(p.canopy);
    // Lifted so that the canopy's lower part is sunk in the fuselage. Its top is at 0.62r + 0.5r x
    // 0.8 = 1.02r, above the fuselage's 0.85r.
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, r * 0.62f, 0.0f)));
    b.tube(nose - L * 0.36f, nose - L * 0.16f, r * 0.5f, r * 0.2f, 6, {0.9f, 0.8f});
    b.tube(nose - L * 0.42f, nose - L * 0.36f, r * 0.25f, r * 0.5f, 6, {0.9f, 0.8f});
    b.pop();
    // Intakes.
    b.setColor(shade(p.accent, 0.8f));
    for (float s : {-1.0f, 1.0f})
        b.box({s * r * 0.95f, -r * 0.15f, nose - L * 0.42f}, {r * 0.45f, r * 0.8f, L * 0.16f});
    // Main wings.
    b.setColor(p.body);
    // The wing tip stays outside the fuselage even for a very small span. The tailplanes lean on
    // this too: 0.42 of at least 1.5r is 0.63r, just beyond their root at 0.6r.
    const float halfSpan = std::max(p.wingSpan * 0.5f, r * 1.5f);
    const float rootLead = nose - p.wingPosition * L + (p.deltaWing ? L * 0.12f : 0.0f);
    const float rootTrail = rootLead - p.wingChord;
    // The sweep is how far the leading edge falls back for each unit of span, with a tenth added.
    // With sweep 0.5, half span 6 and radius 1.05 the tip lies 0.5 x 4.95 x 1.1, about 2.7, behind
    // the root.
    const float tipLead = rootLead - p.wingSweep * (halfSpan - r) * 1.1f;
    const float tipChord = std::max(p.wingChord * p.wingTaper, 0.3f);
    for (float s : {-1.0f, 1.0f}) {
        // The root starts at 0.8r, inside the fuselage, so no gap shows at the join. For s = -1
        // the outline runs the other way round, which slab accepts.
        std::vector<glm::vec2> wing = {{s * r * 0.8f, rootLead},
                                       {s * halfSpan, tipLead},
                                       {s * halfSpan, tipLead - tipChord},
                                       {s * r * 0.8f, rootTrail}};
        b.slab(wing, 0.22f);
        // Coloured wing tips.
        b.setColor(p.stripe);
        // Thicker than the wing, 0.3 against 0.22, so the colour stands out above and below it.
        // The body colour must be set again afterwards for the second wing.
        b.box({s * halfSpan, 0.0f, tipLead - tipChord * 0.5f}, {0.16f, 0.3f, tipChord * 0.9f});
        b.setColor(p.body);
    }
    // Tailplanes (deltas fly without them).
    if (!p.deltaWing) {
        const float span = halfSpan * 0.42f, lead = tail + L * 0.2f;
        for (float s : {-1.0f, 1.0f}) {
            std::vector<glm::vec2> tp = {{s * r * 0.6f, lead},
                                         {s * span, lead - L * 0.1f},
                                         {s * span, lead - L * 0.16f},
                                         {s * r * 0.6f, tail + L * 0.02f}};
            b.slab(tp, 0.16f);
        }
    }
    if (p.canards) {
        const float lead = nose - L * 0.3f;
        for (float s : {-1.0f, 1.0f}) {
            // Unlike the tailplanes, the canards have fixed sizes: they reach 1.6 beyond the
            // fuselage's radius on any jet, 1.6 deep at the root and 0.5 at the tip.
            std::vector<glm::vec2> c = {{s * r * 0.8f, lead},
                                        {s * (r + 1.6f), lead - 1.0f},
                                        {s * (r + 1.6f), lead - 1.5f},
                                        {s * r * 0.8f, lead - 1.6f}};
            b.slab(c, 0.12f);
        }
    }
    // Fins: a slab built in XZ stood up on its edge.
    auto fin = [&](float x, float cant) {
        // A point meets the last of these first. The quarter turn sends the outline's x to y,
        // making it the height; the cant then leans the fin, and the move puts its foot at half
        // the fuselage's radius.
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, r * 0.5f, 0.0f));
        m = glm::rotate(m, glm::radians(cant), glm::vec3(0, 0, 1));
        m = glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 0, 1));
        b.push(m);
        const float h = p.tailHeight, lead = tail + L * 0.28f;
        std::vector<glm::vec2> f = {
            {0.0f, lead}, {h, lead - L * 0.16f}, {h, lead - L * 0.24f}, {0.0f, tail + L * 0.03f}};
        b.setColor(p.body);
        b.slab(f, 0.16f);
        b.setColor(p.stripe);
        // Caps the fin: it covers 0.90 to 1.04 of the height, and its length of 0.08L equals the
        // fin's tip chord. At 0.2 it is thicker than the fin's 0.16, so it shows on both sides.
        b.box({h * 0.97f, 0.0f, lead - L * 0.2f}, {h * 0.14f, 0.2f, L * 0.08f});
        b.pop();
    };
    if (p.twinTail) {
        // A positive cant tips the top toward -x, so the left fin takes +14 and the right one -14,
        // and both lean outward.
        fin(-r * 0.7f, 14.0f);
        fin(r * 0.7f, -14.0f);
    } else {
        fin(0.0f, 0.0f);
    }
    // A stripe round the nose reads as the jet's livery.
    b.setColor(p.stripe);
    b.tube(nose - L * 0.26f, nose - L * 0.23f, r * 0.86f * 1.03f, r * 0.8f * 1.03f, 8, squash);
    return b.build("jet");
}

// ---------------------------------------------------------------- helicopter and targets

std::shared_ptr<Mesh> makeHelicopterMesh(Color body) {
    // The nose points along +z, and all sizes are fixed, so parts that touch must be changed
    // together.
    MeshBuilder b;
    b.setColor(body);
    b.tube(-2.2f, 2.0f, 1.1f, 1.1f, 8, {0.8f, 1.0f});
    b.tube(2.0f, 3.6f, 1.1f, 0.35f, 8, {0.8f, 1.0f});
    // Runs backward from z = -2.2 to -3, narrowing to 0.5, the radius at which the tail boom takes
    // over.
    b.tube(-2.2f, -3.0f, 1.1f, 0.5f, 8, {0.8f, 1.0f});
    // Tail boom and fin.
    b.tube(-9.0f, -3.0f, 0.28f, 0.5f, 6);
    // The quarter turn stands the slab on edge, so the outline's x becomes height. With the lift
    // of 0.3 the fin's top is at 2.5.
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.3f, 0.0f)) *
           glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 0, 1)));
    b.slab({{0.0f, -7.8f}, {2.2f, -8.8f}, {2.2f, -9.6f}, {0.0f, -9.2f}}, 0.14f);
    b.pop();
    b.slab({{0.2f, -8.0f}, {1.6f, -8.3f}, {1.6f, -8.8f}, {0.2f, -8.8f}}, 0.1f);
    b.slab({{-0.2f, -8.0f}, {-1.6f, -8.3f}, {-1.6f, -8.8f}, {-0.2f, -8.8f}}, 0.1f);
    // Tandem canopy.
    b.setColor(rgb(0x1d2a36));
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.75f, 0.0f)));
    // Just the upper part shows: at the back the top is 0.75 + 0.6 x 0.7 = 1.17, a little above
    // the hull.
    b.tube(-0.4f, 2.6f, 0.6f, 0.45f, 6, {0.85f, 0.7f});
    b.pop();
    // Stub wings with rocket pods.
    b.setColor(shade(body, 0.8f));
    b.slab({{0.8f, 0.6f}, {2.8f, 0.4f}, {2.8f, -0.5f}, {0.8f, -0.7f}}, 0.15f);
    b.slab({{-0.8f, 0.6f}, {-2.8f, 0.4f}, {-2.8f, -0.5f}, {-0.8f, -0.7f}}, 0.15f);
    b.setColor(rgb(0x2f3328));
    for (float s : {-1.0f, 1.0f}) {
        b.push(glm::translate(glm::mat4(1.0f), glm::vec3(s * 2.2f, -0.35f, 0.0f)));
        // The pod's top is at -0.35 + 0.3 = -0.05, slightly inside the stub wing, whose underside
        // is at -0.075, so the two join.
        b.tube(-1.0f, 1.1f, 0.3f, 0.3f, 6);
        b.pop();
    }
    // Mast, skids and gun.
    b.setColor(rgb(0x30343a));
    b.box({0.0f, 1.35f, 0.0f}, {0.35f, 0.7f, 0.35f});
    for (float s : {-1.0f, 1.0f}) {
        // The skids' underside, y = -1.62, is the lowest point of the mesh. The struts reach from
        // the skid's middle at -1.55 up to -0.85.
        b.box({s * 0.9f, -1.55f, 0.0f}, {0.14f, 0.14f, 4.2f});
        b.box({s * 0.75f, -1.2f, 1.0f}, {0.1f, 0.7f, 0.1f});
        b.box({s * 0.75f, -1.2f, -1.0f}, {0.1f, 0.7f, 0.1f});
    }
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, -0.9f, 3.0f)));
    b.tube(0.0f, 1.4f, 0.09f, 0.09f, 5);
    b.pop();
    return b.build("helicopter");
}

std::shared_ptr<Mesh> makeRotorMesh(float radius) {
    MeshBuilder b;
    b.setColor(rgb(0x24272b));
    for (int i = 0; i < 4; ++i) {
        // Blades at 45, 135, 225 and 315 degrees about y. Each box is centred half a radius out
        // and one radius long, so it runs from the hub to the full radius, and the mesh can be
        // spun about its own origin.
        b.push(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f + 90.0f * float(i)),
                           glm::vec3(0, 1, 0)));
        b.box({0.0f, 0.0f, radius * 0.5f}, {0.35f, 0.06f, radius});
        b.pop();
    }
    b.box({0.0f, 0.0f, 0.0f}, {0.5f, 0.25f, 0.5f});
    return b.build("rotor");
}

std::shared_ptr<Mesh> makeTankMesh(Color body) {
    MeshBuilder b;
    b.setColor(rgb(0x2b2b26));
    // The tracks are 1.1 high and centred at 0.55, so the tank stands on y = 0. The front is +z.
    for (float s : {-1.0f, 1.0f}) b.box({s * 1.55f, 0.55f, 0.0f}, {0.8f, 1.1f, 6.6f});
    b.setColor(body);
    b.box({0.0f, 1.2f, 0.0f}, {3.0f, 0.9f, 6.2f});
    b.box({0.0f, 1.2f, 3.35f}, {2.6f, 0.6f, 0.6f});
    b.setColor(shade(body, 1.12f));
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 2.0f, -0.4f)));
    // A tube lying along z and squashed to half height serves as the turret. It spans about 1.35
    // to 2.65 in y, so its foot is sunk in the hull, whose top is at 1.65.
    b.tube(-1.4f, 1.4f, 1.4f, 1.2f, 8, {1.0f, 0.5f});
    b.pop();
    b.setColor(shade(body, 0.8f));
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 2.05f, 0.8f)));
    // Starts at z = 0.8, inside the turret, whose front is at 1.0, and ends at 5.0, beyond the
    // hull. Turret and gun are part of the one mesh and do not turn by themselves.
    b.tube(0.0f, 4.2f, 0.16f, 0.13f, 6);
    b.pop();
    b.box({0.6f, 2.75f, -0.8f}, {0.5f, 0.35f, 0.5f});
    return b.build("tank");
}

std::shared_ptr<Mesh> makeMissileSiteMesh() {
    MeshBuilder b;
    b.setColor(rgb(0x7c7f78));
    b.box({0.0f, 0.25f, 0.0f}, {8.0f, 0.5f, 8.0f});
    b.setColor(rgb(0x556045));
    b.box({0.0f, 1.1f, -0.5f}, {3.2f, 1.2f, 4.0f});
    // Launch rails, raised toward the sky.
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.9f, -0.5f)) *
           glm::rotate(glm::mat4(1.0f), glm::radians(-35.0f), glm::vec3(1, 0, 0)));
    for (int i = 0; i < 4; ++i) {
        // Four rails 0.7 apart, centred on x: -1.05, -0.35, 0.35 and 1.05. At 0.55 wide they leave
        // gaps of 0.15.
        const float x = -1.05f + 0.7f * float(i);
        b.setColor(rgb(0x4a5340));
        b.box({x, 0.0f, 0.8f}, {0.55f, 0.5f, 4.6f});
        b.setColor(rgb(0xe9e6dc));
        // Pushed on top of the launcher's tilt, so the 0.4 is measured square to the sloping rail
        // and the missile lies along it.
        b.push(glm::translate(glm::mat4(1.0f), glm::vec3(x, 0.4f, 0.0f)));
        b.tube(-1.2f, 2.6f, 0.2f, 0.2f, 6);
        b.setColor(rgb(0xc8332b));
        b.tube(2.6f, 3.3f, 0.2f, 0.0f, 6);
        b.pop();
    }
    // Ends the tilt of the rails; without this the radar mast would lean with them.
    b.pop();
    // Radar mast and dish.
    b.setColor(rgb(0x6b6f66));
    b.box({3.0f, 1.8f, 3.0f}, {0.3f, 3.0f, 0.3f});
    b.setColor(rgb(0xd8d8d0));
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 3.4f, 3.0f)) *
           glm::rotate(glm::mat4(1.0f), glm::radians(-30.0f), glm::vec3(1, 0, 0)));
    b.tube(0.0f, 0.5f, 1.3f, 0.2f, 10);
    b.pop();
    return b.build("missile site");
}

std::shared_ptr<Mesh> makeBunkerMesh() {
    MeshBuilder b;
    b.setColor(rgb(0x9a968a));
    // A low block with sloped sides: a slab outline seen from the side, stood up.
    b.push(glm::rotate(glm::mat4(1.0f), glm::radians(-90.0f), glm::vec3(1, 0, 0)));
    b.pop();
    b.box({0.0f, 0.9f, 0.0f}, {7.0f, 1.8f, 5.0f});
    b.setColor(rgb(0x8a867b));
    // The roof slab spans 1.75 to 2.25 and so overlaps the block, which ends at 1.8, leaving no
    // gap between them.
    b.box({0.0f, 2.0f, 0.0f}, {5.6f, 0.5f, 3.8f});
    b.setColor(rgb(0x1b1b1b));
    // The front wall ends at z = 2.5 and this thin box at 2.535. Standing slightly proud keeps the
    // dark opening from flickering against the wall in the same plane.
    b.box({0.0f, 1.2f, 2.51f}, {4.0f, 0.35f, 0.05f});
    b.box({2.6f, 0.6f, 2.51f}, {1.0f, 1.2f, 0.05f});
    b.setColor(rgb(0xa89b73));
    // Six bags from x = -3 to 3 in steps of 1.2, each 1.05 wide, which leaves gaps of 0.15. They
    // stand on the ground in front of the wall.
    for (int i = 0; i < 6; ++i) b.box({-3.0f + 1.2f * float(i), 0.3f, 3.4f}, {1.05f, 0.6f, 0.7f});
    return b.build("bunker");
}

std::shared_ptr<Mesh> makeMissileMesh() {
    MeshBuilder b;
    b.setColor(rgb(0xe6e6e0));
    // The missile points along +z and is 3 long, centred on the origin. The flat fins below start
    // on its axis, so their roots are hidden in the body.
    b.tube(-1.5f, 1.1f, 0.13f, 0.13f, 6);
    b.setColor(rgb(0xc4302b));
    b.tube(1.1f, 1.5f, 0.13f, 0.0f, 6);
    b.setColor(rgb(0x8a8f96));
    b.slab({{0.0f, -1.0f}, {0.45f, -1.4f}, {0.45f, -1.55f}, {0.0f, -1.5f}}, 0.03f);
    b.slab({{0.0f, -1.0f}, {-0.45f, -1.4f}, {-0.45f, -1.55f}, {0.0f, -1.5f}}, 0.03f);
    return b.build("missile");
}

namespace {
// A rough ball for far puffs: an octahedron a little larger than the sphere it stands for,
// so that its narrower outline covers about as much.
void octaBall(MeshBuilder& b, float r) {
    const float R = r * 1.15f;
    const glm::vec3 axes[6] = {{R, 0, 0}, {-R, 0, 0}, {0, R, 0}, {0, -R, 0}, {0, 0, R}, {0, 0, -R}};
    // Taking one end of each axis gives the 2 x 2 x 2 = 8 faces. The sum of a face's corners
    // points away from the centre, which is what orient needs.
    for (int x = 0; x < 2; ++x)
        for (int y = 2; y < 4; ++y)
            for (int z = 4; z < 6; ++z) {
                glm::vec3 a = axes[x], bb = axes[y], c = axes[z];
                orient(bb, c, a, a + bb + c);
                b.triangle(a, bb, c);
            }
}

// detail -1: octahedra, for puffs a few pixels tall.
std::shared_ptr<Mesh> cloudPuff(std::uint32_t seed, int detail) {
    MeshBuilder b;
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    const int blobs = 5 + static_cast<int>(seed % 3);
    for (int i = 0; i < blobs; ++i) {
        // Spreads the balls evenly from -0.5 to 0.5: five of them lie at -0.5, -0.25, 0, 0.25 and
        // 0.5. There are 5 to 7 balls, so the divisor is never 0.
        const float t = float(i) / float(blobs - 1) - 0.5f;
        const glm::vec3 c(t * 1.8f + u(rng) * 0.15f, std::abs(u(rng)) * 0.25f, u(rng) * 0.35f);
        // The middle ball is the largest, about 0.85 against 0.55 at the ends, each give or take
        // 0.08. The heights above are not negative, so the puff bulges upward from a fairly level
        // base.
        const float r = 0.55f + (0.5f - std::abs(t)) * 0.6f + u(rng) * 0.08f;
        b.setColor(Color(0.97f, 0.98f, 1.0f, 1.0f));
        // The scale acts before the move, so it flattens the ball to 0.72 of its height without
        // lowering its centre.
        b.push(glm::translate(glm::mat4(1.0f), c) *
               glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 0.72f, 1.0f)));
        if (detail < 0)
            octaBall(b, r);
        else
            b.sphere({0, 0, 0}, r, detail);
        b.pop();
    }
    return b.build("cloud");
}
}  // namespace

std::shared_ptr<Mesh> makeCloudPuffMesh(std::uint32_t seed) {
    auto puff = cloudPuff(seed, 1);
    // Past 4 times its size a puff is a few dozen pixels across, fogged and soft; past 10
    // it is a few pixels tall, and its balls' facets no longer show.
    puff->distant = cloudPuff(seed, 0);
    puff->distantFrom = 4.0f;
    puff->distant->distant = cloudPuff(seed, -1);
    puff->distant->distantFrom = 10.0f;
    return puff;
}

// ---------------------------------------------------------------- ground

namespace {

float hash2(int x, int y) {
    // Unsigned arithmetic wraps round, so negative and large cells are as good as small ones. The
    // result depends on x and y alone and lies in 0..1.
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float(h ^ (h >> 16)) / 4294967295.0f;
}

float valueNoise(float x, float y) {
    // floor, not a plain cast, keeps the fraction in 0..1 for negative places: -0.3 gives cell -1
    // and fraction 0.7.
    const int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    const float tx = x - xi, ty = y - yi;
    // Eases the blend so that its slope is 0 at the cell borders, which would otherwise show as
    // creases: 0.25 becomes about 0.16, while 0.5 stays 0.5. At a whole-numbered place the result
    // is that corner's hash itself.
    const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
    const float a = hash2(xi, yi), b = hash2(xi + 1, yi), c = hash2(xi, yi + 1),
                d = hash2(xi + 1, yi + 1);
    return glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sy);
}

}  // namespace

float groundHeight(Environment e, float x, float z) {
    switch (e) {
        case Environment::Sea:
            return 0.0f;
        case Environment::Green: {
            float h = 0.0f, amp = 60.0f, freq = 1.0f / 420.0f;
            for (int o = 0; o < 4; ++o) {
                // Four layers of noise: the heights shrink from 60 to 27 to about 12 and 5.5,
                // while the features shrink from 420 to 200 and less. The shift by o keeps the
                // layers' grids from sharing a corner at the origin. Subtracting 0.35 and not 0.5
                // raises the land on average.
                h += (valueNoise(x * freq + 17.0f * o, z * freq - 9.0f * o) - 0.35f) * amp;
                amp *= 0.45f;
                freq *= 2.1f;
            }
            // Deep valleys are levelled at -5, the height from which the green colours start.
            return std::max(h, -5.0f);
        }
        case Environment::Desert: {
            // Long dune crests across the wind, softened by noise.
            const float ridge = 1.0f - std::abs(std::sin(x * 0.006f + std::sin(z * 0.003f) * 1.5f));
            // ridge is 1 where the sine crosses 0, giving a crest about every 524 units in x, bent
            // along z by the inner sine. Squaring it narrows the crests and widens the hollows.
            // With the noise, heights stay between -12 and 44.
            return ridge * ridge * 32.0f + (valueNoise(x / 300.0f, z / 300.0f) - 0.5f) * 24.0f;
        }
    }
    return 0.0f;
}

std::shared_ptr<Mesh> makeGroundMesh(Environment e, float size, int cells) {
    return makeGroundTile(e, {0.0f, 0.0f}, size, cells);
}

namespace {

// A corner of the ground's grid: i and j cells of `step` from `corner`.
glm::vec3 groundGridPoint(Environment e, glm::vec2 corner, float step, float i, float j) {
    // i and j need not be whole, so a point between grid lines can be asked for. makeGroundTile
    // and groundCellTop both come through here, which makes their heights match exactly for the
    // same corner and step.
    const float x = corner.x + step * i, z = corner.y + step * j;
    return {x, groundHeight(e, x, z), z};
}

}  // namespace

float groundCellTop(Environment e, glm::vec2 corner, float step, float x, float z) {
    // A flat triangle rises no higher than its highest corner, so the largest of the cell's four
    // corners bounds the ground drawn there as two triangles. With corner (0, 0) and step 10, the
    // place (25, 7) falls in cell (2, 0), between x 20 and 30. corner and step must be those of
    // the drawn grid.
    const float i = std::floor((x - corner.x) / step), j = std::floor((z - corner.y) / step);
    return std::max({groundGridPoint(e, corner, step, i, j).y,
                     groundGridPoint(e, corner, step, i + 1.0f, j).y,
                     groundGridPoint(e, corner, step, i, j + 1.0f).y,
                     groundGridPoint(e, corner, step, i + 1.0f, j + 1.0f).y});
}

std::shared_ptr<Mesh> makeGroundTile(Environment e, glm::vec2 centre, float size, int cells,
                                     int coarser) {
    cells = std::clamp(cells, 1, 512);
    // The coarser grid is used if it divides the tile evenly: 64 cells with 4 make 16 coarse cells
    // a side, while 64 with 5 fall back to the full grid.
    const int k = coarser > 1 && cells % coarser == 0 ? coarser : 1;
    MeshBuilder b;
    const float step = size / float(cells), half = size * 0.5f;
    const glm::vec2 corner = centre - half;
    // Cell colours are keyed on the cell's place in the world so that tiles join up.
    const int baseI = static_cast<int>(std::lround(corner.x / step));
    // Rounded, because the division may land just off a whole number and truncation would then
    // shift the colours by a cell. With step 10, a tile starting at -320 has base -32 and its last
    // cell is 31; the next tile, starting at 320, goes on with 32.
    const int baseJ = static_cast<int>(std::lround(corner.y / step));
    auto point = [&](float i, float j) { return groundGridPoint(e, corner, step, i, j); };
    // A triangle coloured by its mean height, lightened or darkened by `tone` (0..1).
    auto triangle = [&](glm::vec3 a, glm::vec3 bb, glm::vec3 c, float tone) {
        const float h = (a.y + bb.y + c.y) / 3.0f;
        Color col;
        switch (e) {
            case Environment::Sea:
                col = colors::white;
                break;
            case Environment::Green: {
                // Blends from dark to light green between heights -5 and 65; a height of 30 is
                // halfway.
                const float m = glm::clamp((h + 5.0f) / 70.0f, 0.0f, 1.0f);
                col = glm::mix(rgb(0x2f6a26), rgb(0x7fa843), m);
                if (h > 70.0f)
                    col = glm::mix(col, rgb(0x7d806a), glm::clamp((h - 70.0f) / 25.0f, 0.0f, 1.0f));
                col = shade(col, 0.9f + 0.18f * tone);
                break;
            }
            case Environment::Desert: {
                const float m = glm::clamp(h / 40.0f, 0.0f, 1.0f);
                col = glm::mix(rgb(0xc39552), rgb(0xf0d49a), m);
                col = shade(col, 0.94f + 0.1f * tone);
                break;
            }
        }
        b.setColor(col);
        // The callers pass corners in whatever order suits them; this makes the triangle face up.
        orient(bb, c, a, {0, 1, 0});
        b.triangle(a, bb, c);
    };
    for (int j = 0; j < cells; j += k) {
        for (int i = 0; i < cells; i += k) {
            // One hash per cell gives its halves opposite tones: n = 0.2 means 0.8 and 0.2, which
            // on green ground scales them by 1.044 and 0.936. The cell's average brightness thus
            // stays level.
            const float n = hash2(baseI + i, baseJ + j);
            const float fi = float(i), fj = float(j), fk = float(k);
            const bool onEdge = i == 0 || j == 0 || i + k == cells || j + k == cells;
            if (k == 1 || !onEdge) {
                const glm::vec3 p00 = point(fi, fj), p10 = point(fi + fk, fj),
                                p01 = point(fi, fj + fk), p11 = point(fi + fk, fj + fk);
                triangle(p00, p10, p11, 1.0f - n);
                triangle(p00, p11, p01, n);
                continue;
            }
            // A coarse cell on the tile's edge keeps every point along that edge, so that a
            // neighbour drawn in full meets it without a crack: a fan from its middle round
            // its outline.
            std::vector<glm::vec3> outline;
            // Walks one side of the cell and stops before its far corner, since the next side
            // begins there; otherwise that corner would come twice. A full side adds k points, a
            // plain one just its start.
            auto side = [&](int i0, int j0, int di, int dj, bool full) {
                for (int s = 0; s < k; s += full ? 1 : k)
                    outline.push_back(point(float(i0 + di * s), float(j0 + dj * s)));
            };
            // Sides within the tile stay plain, so that they match the long edges of the coarse
            // cells next to them. With k = 4, a cell on one edge has 4 + 1 + 1 + 1 = 7 outline
            // points, and so 7 triangles; one in the tile's corner has 10.
            side(i, j, 1, 0, j == 0);
            side(i + k, j, 0, 1, i + k == cells);
            side(i + k, j + k, -1, 0, j + k == cells);
            side(i, j + k, 0, -1, i == 0);
            // The middle takes the true ground height there, not the mean of the outline.
            const glm::vec3 middle = point(fi + 0.5f * fk, fj + 0.5f * fk);
            for (std::size_t s = 0; s < outline.size(); ++s)
                triangle(middle, outline[s], outline[(s + 1) % outline.size()],
                         s % 2 ? n : 1.0f - n);
        }
    }
    return b.build(std::string("ground ") + environmentSceneName(e));
}

// ---------------------------------------------------------------- primitives

std::shared_ptr<Mesh> makeCubeMesh(Color c) {
    MeshBuilder b;
    b.setColor(c);
    b.box({0, 0, 0}, {1, 1, 1});
    return b.build("cube");
}

std::shared_ptr<Mesh> makeSphereMesh(Color c, int detail) {
    MeshBuilder b;
    b.setColor(c);
    // Radius 0.5 makes the sphere one unit across, like the cube.
    b.sphere({0, 0, 0}, 0.5f, detail);
    auto m = b.build("sphere");
    // Smooth shading suits a sphere better than facets.
    for (std::size_t i = 0; i < m->vertices.size(); ++i)
        m->normals[i] = glm::normalize(m->vertices[i]);
    // build has already marked the mesh once, but the normals were replaced after that.
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> makePlaneMesh(float size, Color c) {
    auto m = std::make_shared<Mesh>();
    m->name = "plane";
    const float h = size * 0.5f;
    // Written straight into the mesh, because the builder makes neither shared vertices nor
    // texture coordinates.
    m->vertices = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
    m->normals.assign(4, {0, 1, 0});
    m->colors.assign(4, c);
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // 0, 2, 1 winds anticlockwise seen from above, in keeping with the upward normals; 0, 1, 2
    // would face down.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->markChanged();
    return m;
}

std::shared_ptr<Mesh> makeQuadMesh() {
    auto m = std::make_shared<Mesh>();
    m->name = "quad";
    m->vertices = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
    m->normals.assign(4, {0, 0, -1});
    m->colors.assign(4, colors::white);
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Facing -Z: wound anticlockwise as seen from there.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->markChanged();
    return m;
}

}  // namespace kes
