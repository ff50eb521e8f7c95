#include "platform/render/gl/SkyDome.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/render/Material.h"

namespace kes {

SkyLook skyLookOf(const Material& sky) {
    auto rgb = [&](const char* name) { return glm::vec3(sky.getVector(name)); };
    SkyLook look;
    look.top = rgb("_TopColor");
    look.horizon = rgb("_HorizonColor");
    look.bottom = rgb("_BottomColor");
    look.sun = rgb("_SunColor");
    const glm::vec3 d = glm::vec3(sky.getVector("_SunDirection"));
    look.sunDirection = glm::length(d) > 1e-6f ? glm::normalize(d) : glm::vec3(0.0f, 1.0f, 0.0f);
    return look;
}

namespace {

// In double precision for building the meshes, where the sun's disc (the cosine to the power
// 4096) would otherwise drown in rounding.
template <class V>
V gradientOf(const SkyLook& look, V dir) {
    using T = typename V::value_type;
    const T h = dir.y;
    return h > T(0) ? glm::mix(V(look.horizon), V(look.top), std::sqrt(h))
                    : glm::mix(V(look.horizon), V(look.bottom), std::sqrt(-h));
}

// The broad glow round the sun and its disc, together the sun's light.
template <class V>
V glowOf(const SkyLook& look, V dir) {
    using T = typename V::value_type;
    const T d = std::max(glm::dot(dir, V(look.sunDirection)), T(0));
    return V(look.sun) * (std::pow(d, T(32)) * T(0.35));
}

template <class V>
V discOf(const SkyLook& look, V dir) {
    using T = typename V::value_type;
    const T d = std::max(glm::dot(dir, V(look.sunDirection)), T(0));
    return V(look.sun) * (std::pow(std::pow(d, T(32)), T(128)) * T(2));
}

}  // namespace

glm::vec3 skyGradient(const SkyLook& look, glm::vec3 dir) {
    return gradientOf(look, dir);
}

glm::vec3 sunLight(const SkyLook& look, glm::vec3 dir) {
    return glowOf(look, dir) + discOf(look, dir);
}

glm::vec3 skyColour(const SkyLook& look, glm::vec3 dir) {
    return skyGradient(look, dir) + sunLight(look, dir);
}

namespace {

constexpr double kPi = 3.14159265358979;
// How close the interpolated colours stay to the true ones: a step or two of the display,
// too little to see. Closer would cost many more small triangles, and on a software
// renderer each triangle on screen costs more than the pixels it covers.
constexpr double kDomeTolerance = 1.5 / 255.0, kDiscTolerance = 2.0 / 255.0;
// Light fainter than this does not show.
constexpr double kFaint = 0.25 / 255.0;
// However wild the look (colours far past 1, or not numbers at all), a mesh stays bounded.
constexpr std::size_t kMostRings = 96, kMostAzimuths = 96;

using Colouring = std::function<glm::dvec3(glm::dvec3)>;
// A ring's direction: the angle from the ring's axis (or from its equator) and the azimuth.
using RingPoint = std::function<glm::dvec3(double angle, double azimuth)>;

double largestDifference(glm::dvec3 a, glm::dvec3 b) {
    const glm::dvec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

// Where the rings' corners stand round the axis, in order, the first again 2 pi on.
struct Azimuths {
    std::vector<double> at;  // the last is the first plus 2 pi
    std::size_t cells() const { return at.size() - 1; }
};

Azimuths evenAzimuths(int segments) {
    Azimuths a;
    for (int s = 0; s <= segments; ++s) a.at.push_back(2.0 * kPi * s / segments);
    return a;
}

// How far the colour interpolated across the cell between rings a and b and azimuths z0 and
// z1 (two triangles) strays from the colour of the directions seen there.
double cellError(const Colouring& colour, const RingPoint& at, double a, double b, double z0,
                 double z1) {
    const glm::dvec3 a0 = at(a, z0), a1 = at(a, z1), b0 = at(b, z0), b1 = at(b, z1);
    const glm::dvec3 ca0 = colour(a0), ca1 = colour(a1), cb0 = colour(b0), cb1 = colour(b1);
    double worst = 0.0;
    constexpr int n = 5;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
            const double u = double(i) / n, v = double(j) / n, w = 1.0 - u - v;
            // Triangles (a0, b0, a1) and (a1, b0, b1).
            const glm::dvec3 p = w * a0 + u * b0 + v * a1, q = w * a1 + u * b0 + v * b1;
            const glm::dvec3 cp = w * ca0 + u * cb0 + v * ca1, cq = w * ca1 + u * cb0 + v * cb1;
            worst = std::max(worst, largestDifference(cp, colour(glm::normalize(p))));
            worst = std::max(worst, largestDifference(cq, colour(glm::normalize(q))));
        }
    return worst;
}

// How far the colour along the straight edge between azimuths z0 and z1 of the ring at each
// angle strays.
double edgeError(const Colouring& colour, const RingPoint& at, const std::vector<double>& angles,
                 double z0, double z1) {
    double worst = 0.0;
    for (const double r : angles) {
        const glm::dvec3 p0 = at(r, z0), p1 = at(r, z1), c0 = colour(p0), c1 = colour(p1);
        for (const double s : {0.25, 0.5, 0.75})
            worst = std::max(worst, largestDifference(glm::mix(c0, c1, s),
                                                      colour(glm::normalize(glm::mix(p0, p1, s)))));
    }
    return worst;
}

// The largest step from `from` toward `to` (at most `widest`) whose error stays within the
// tolerance.
template <class Error>
double widestStep(const Error& error, double from, double to, double widest, double tolerance) {
    double hi = std::min(to, from + widest);
    if (error(hi) <= tolerance) return hi;
    double lo = std::min(to, from + 1e-5);  // a few hundredths of a pixel
    for (int k = 0; k < 16; ++k) {
        const double mid = 0.5 * (lo + hi);
        (error(mid) <= tolerance ? lo : hi) = mid;
    }
    return lo;
}

// Azimuths from `start` once round, each gap as wide as the tolerance allows along the rings
// at the given angles.
Azimuths placeAzimuths(const Colouring& colour, const RingPoint& at,
                       const std::vector<double>& angles, double start, double widest,
                       double tolerance) {
    Azimuths a;
    a.at.push_back(start);
    const double end = start + 2.0 * kPi;
    while (a.at.back() < end) {
        const double z0 = a.at.back();
        double z1 = a.at.size() + 1 >= kMostAzimuths
                        ? end
                        : widestStep([&](double z) { return edgeError(colour, at, angles, z0, z); },
                                     z0, end, widest, tolerance);
        if (end - z1 < 1e-6) z1 = end;
        a.at.push_back(z1);
    }
    return a;
}

// Ring angles from `from` to `to`, each gap as wide as the tolerance allows in every cell
// `cellsFor` names for it.
template <class Cells>
std::vector<double> placeRings(const Colouring& colour, const RingPoint& at,
                               const Azimuths& azimuths, const Cells& cellsFor, double from,
                               double to, double widest, double tolerance) {
    std::vector<double> rings = {from};
    while (rings.back() < to) {
        const double a = rings.back();
        const double b =
            rings.size() + 1 >= kMostRings
                ? to
                : widestStep(
                      [&](double b) {
                          double worst = 0.0;
                          for (const std::size_t c : cellsFor(a, b))
                              worst = std::max(worst, cellError(colour, at, a, b, azimuths.at[c],
                                                                azimuths.at[c + 1]));
                          return worst;
                      },
                      a, to, widest, tolerance);
        rings.push_back(b);
    }
    return rings;
}

// Joins rings into triangles, band by band, noting where each band begins. A ring at a pole is
// one vertex.
SkyMesh joinRings(const Colouring& colour, const RingPoint& at, const std::vector<double>& rings,
                  const Azimuths& azimuths, bool firstIsPole, bool lastIsPole,
                  std::vector<std::uint32_t>* bandStarts = nullptr) {
    SkyMesh mesh;
    const std::size_t cells = azimuths.cells();
    std::vector<std::uint32_t> previous;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const bool pole = (r == 0 && firstIsPole) || (r + 1 == rings.size() && lastIsPole);
        std::vector<std::uint32_t> ring;
        for (std::size_t z = 0; z < (pole ? 1 : cells); ++z) {
            const glm::dvec3 d = at(rings[r], azimuths.at[z]);
            ring.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({glm::vec3(d), glm::vec3(colour(d))});
        }
        if (!previous.empty()) {
            if (bandStarts) bandStarts->push_back(static_cast<std::uint32_t>(mesh.indices.size()));
            for (std::size_t z = 0; z < cells; ++z) {
                const std::size_t t = (z + 1) % cells;
                auto corner = [&](const std::vector<std::uint32_t>& v, std::size_t i) {
                    return v.size() == 1 ? v[0] : v[i];
                };
                const std::uint32_t a0 = corner(previous, z), a1 = corner(previous, t),
                                    b0 = corner(ring, z), b1 = corner(ring, t);
                if (a0 != a1) mesh.indices.insert(mesh.indices.end(), {a0, b0, a1});
                if (b0 != b1) mesh.indices.insert(mesh.indices.end(), {a1, b0, b1});
            }
        }
        previous = std::move(ring);
    }
    return mesh;
}

}  // namespace

SkyMesh skyDomeMesh(const SkyLook& look) {
    // The gradient and the sun's glow; the disc is drawn over them (see sunMesh).
    const Colouring colour = [&](glm::dvec3 d) { return gradientOf(look, d) + glowOf(look, d); };
    const Colouring glow = [&](glm::dvec3 d) { return glowOf(look, d); };
    // Elevation above the horizon (below it when negative).
    const RingPoint at = [](double elevation, double azimuth) {
        const double c = std::cos(elevation);
        return glm::dvec3(c * std::sin(azimuth), std::sin(elevation), c * std::cos(azimuth));
    };
    const RingPoint below = [&](double depth, double azimuth) { return at(-depth, azimuth); };
    const glm::dvec3 sun = glm::dvec3(look.sunDirection);
    const double sunElevation = std::asin(std::clamp(sun.y, -1.0, 1.0));
    const double sunAzimuth = std::atan2(sun.x, sun.z);
    // Azimuths close where the glow curves, judged along the rings it lights; even elsewhere,
    // where the gradient is the same all round.
    std::vector<double> lit;
    for (double e = -0.5 * kPi + 0.01; e < 0.5 * kPi; e += glm::radians(0.5))
        if (largestDifference(glow(at(e, sunAzimuth)), glm::dvec3(0)) > kFaint) lit.push_back(e);
    for (const double e : {-1e-3, 0.0, 1e-3, sunElevation}) lit.push_back(e);
    const double tolerance = kDomeTolerance;
    const Azimuths azimuths =
        placeAzimuths(colour, at, lit, sunAzimuth, glm::radians(11.25), 0.5 * tolerance);
    // A gap between rings is judged in the widest cell and in every cell the glow reaches.
    std::size_t widest = 0;
    for (std::size_t c = 0; c < azimuths.cells(); ++c)
        if (azimuths.at[c + 1] - azimuths.at[c] > azimuths.at[widest + 1] - azimuths.at[widest])
            widest = c;
    auto cellsFor = [&](const RingPoint& ringAt) {
        return [&, ringAt](double a, double b) {
            std::vector<std::size_t> cells = {widest};
            for (std::size_t c = 0; c < azimuths.cells(); ++c) {
                const double z0 = azimuths.at[c], z1 = azimuths.at[c + 1];
                for (const glm::dvec3 d : {ringAt(a, z0), ringAt(a, z1), ringAt(b, z0),
                                           ringAt(b, z1), ringAt(0.5 * (a + b), 0.5 * (z0 + z1))})
                    if (largestDifference(glow(d), glm::dvec3(0)) > kFaint) {
                        cells.push_back(c);
                        break;
                    }
            }
            return cells;
        };
    };
    const double tallest = glm::radians(15.0);
    const std::vector<double> up =
        placeRings(colour, at, azimuths, cellsFor(at), 0.0, 0.5 * kPi, tallest, tolerance);
    const std::vector<double> down =
        placeRings(colour, below, azimuths, cellsFor(below), 0.0, 0.5 * kPi, tallest, tolerance);
    // From the nadir up through the horizon to the zenith.
    std::vector<double> rings;
    for (auto it = down.rbegin(); it != down.rend(); ++it) rings.push_back(-*it);
    rings.insert(rings.end(), up.begin() + 1, up.end());
    std::vector<std::uint32_t> starts;
    SkyMesh mesh = joinRings(colour, at, rings, azimuths, true, true, &starts);
    for (std::size_t b = 0; b < starts.size(); ++b)
        mesh.bands.push_back({static_cast<float>(std::sin(rings[b + 1])), starts[b]});
    return mesh;
}

std::uint32_t firstIndexAbove(const std::vector<SkyMesh::Band>& bands, float y) {
    if (!(y < 0.0f)) return 0;
    for (const SkyMesh::Band& b : bands)
        if (b.top > y) return b.firstIndex;
    return 0;
}

SkyWithSun skyWithSun(const SkyLook& look) {
    SkyWithSun all{skyDomeMesh(look), 0};
    all.domeIndices = all.mesh.indices.size();
    const SkyMesh sun = sunMesh(look);
    const auto base = static_cast<std::uint32_t>(all.mesh.vertices.size());
    all.mesh.vertices.insert(all.mesh.vertices.end(), sun.vertices.begin(), sun.vertices.end());
    for (const std::uint32_t i : sun.indices) all.mesh.indices.push_back(base + i);
    return all;
}

SkyInView::SkyInView(const std::vector<SkyVertex>& vertices, const glm::mat4& viewProj,
                     float below) {
    // -w <= x, y <= w in clip space, judged with a margin far under half a pixel, so that
    // rounding here and in the renderer never leaves out a triangle reaching a pixel's centre;
    // and the cut, worked out as the sky's vertex stage does.
    auto past = [](float inside, float a, float b) {
        return inside < -1e-5f * (std::abs(a) + std::abs(b));
    };
    past_.reserve(vertices.size());
    for (const SkyVertex& v : vertices) {
        const glm::vec4 c = viewProj * glm::vec4(v.direction, 0.0f);
        unsigned bits = 0;
        if (past(c.w + c.x, c.w, c.x)) bits |= 1u;
        if (past(c.w - c.x, c.w, c.x)) bits |= 2u;
        if (past(c.w + c.y, c.w, c.y)) bits |= 4u;
        if (past(c.w - c.y, c.w, c.y)) bits |= 8u;
        if (v.direction.y - below < 0.0f) bits |= 16u;
        past_.push_back(static_cast<std::uint8_t>(bits));
    }
}

void SkyInView::append(const std::vector<std::uint32_t>& indices, std::size_t first,
                       std::size_t end, std::vector<std::uint32_t>& out) const {
    end = std::min(end, indices.size());
    for (std::size_t i = first; i + 2 < end; i += 3) {
        const std::uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if ((past_[a] & past_[b] & past_[c]) == 0) out.insert(out.end(), {a, b, c});
    }
}

SkyMesh sunMesh(const SkyLook& look) {
    const Colouring colour = [&](glm::dvec3 d) { return discOf(look, d); };
    const glm::dvec3 s = glm::normalize(glm::dvec3(look.sunDirection));
    const glm::dvec3 u = glm::normalize(
        glm::cross(s, std::abs(s.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0)));
    const glm::dvec3 v = glm::cross(s, u);
    // The angle from the sun.
    const RingPoint at = [=](double angle, double azimuth) {
        return std::cos(angle) * s +
               std::sin(angle) * (std::cos(azimuth) * u + std::sin(azimuth) * v);
    };
    // Out to where the disc no longer shows; beyond it nothing is drawn.
    double reach = 0.0;
    while (reach < 0.5 * kPi && largestDifference(colour(at(reach, 0.0)), glm::dvec3(0)) > kFaint)
        reach += glm::radians(0.1);
    if (reach == 0.0) return {};
    const double tolerance = kDiscTolerance;
    // The fewest even segments whose edges keep within half the tolerance.
    std::vector<double> angles;
    for (int k = 0; k <= 200; ++k) angles.push_back(reach * k / 200.0);
    Azimuths azimuths = evenAzimuths(96);
    for (const int segments : {24, 32, 48, 64})
        if (edgeError(colour, at, angles, 0.0, 2.0 * kPi / segments) <= 0.5 * tolerance) {
            azimuths = evenAzimuths(segments);
            break;
        }
    // Round the sun every cell is alike.
    auto firstCell = [](double, double) { return std::vector<std::size_t>{0}; };
    const std::vector<double> rings =
        placeRings(colour, at, azimuths, firstCell, 0.0, reach, glm::radians(6.0), tolerance);
    return joinRings(colour, at, rings, azimuths, true, false);
}

}  // namespace kes
