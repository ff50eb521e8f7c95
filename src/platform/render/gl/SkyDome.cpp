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

template <class V>
V sunLightOf(const SkyLook& look, V dir) {
    using T = typename V::value_type;
    const T d = std::max(glm::dot(dir, V(look.sunDirection)), T(0));
    const T d32 = std::pow(d, T(32));
    const T disc = std::pow(d32, T(128));
    return V(look.sun) * (disc * T(2) + d32 * T(0.35));
}

}  // namespace

glm::vec3 skyGradient(const SkyLook& look, glm::vec3 dir) {
    return gradientOf(look, dir);
}

glm::vec3 sunLight(const SkyLook& look, glm::vec3 dir) {
    return sunLightOf(look, dir);
}

glm::vec3 skyColour(const SkyLook& look, glm::vec3 dir) {
    return skyGradient(look, dir) + sunLight(look, dir);
}

namespace {

constexpr double kPi = 3.14159265358979;
// How close the interpolated colours stay to the true ones, in steps of the display. The
// sun's disc turns so fast that matching it as closely as the gradient would take thousands
// more triangles for a few hundred pixels.
constexpr double kDomeTolerance = 0.5 / 255.0, kSunTolerance = 1.0 / 255.0;
// However wild the look, a mesh stays a few thousand triangles.
constexpr std::size_t kMostRings = 64;

using Colouring = std::function<glm::dvec3(glm::dvec3)>;
// A ring's direction: the angle from the ring's axis (or from its equator) and the azimuth.
using RingPoint = std::function<glm::dvec3(double angle, double azimuth)>;

double largestDifference(glm::dvec3 a, glm::dvec3 b) {
    const glm::dvec3 d = glm::abs(a - b);
    return std::max({d.r, d.g, d.b});
}

// The fewest segments round each ring from `from` to `to` for which the colour along the
// straight edge between two corners of a ring strays less than `tolerance`.
int segmentsFor(const Colouring& colour, const RingPoint& at, double from, double to,
                double tolerance) {
    for (const int segments : {24, 32, 48, 64, 96}) {
        const double step = 2.0 * kPi / segments;
        double worst = 0.0;
        for (int k = 0; k <= 400; ++k) {
            const double r = from + (to - from) * k / 400.0;
            const glm::dvec3 mid = glm::normalize(at(r, 0.0) + at(r, step));
            worst = std::max(worst, largestDifference(colour(at(r, 0.0)), colour(mid)));
        }
        if (worst <= tolerance) return segments;
    }
    return 128;
}

// How far the colour interpolated across the two triangles between rings a and b (one
// segment apart) strays from the colour of the direction seen there.
double ringGapError(const Colouring& colour, const RingPoint& at, double a, double b,
                    int segments) {
    const double step = 2.0 * kPi / segments;
    const glm::dvec3 a0 = at(a, 0.0), a1 = at(a, step), b0 = at(b, 0.0), b1 = at(b, step);
    const glm::dvec3 ca = colour(a0), cb = colour(b0);
    double worst = 0.0;
    constexpr int n = 8;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; i + j <= n; ++j) {
            const double u = double(i) / n, v = double(j) / n, w = 1.0 - u - v;
            // Triangles (a0, b0, a1) and (a1, b0, b1); ring a's corners carry ca, ring b's cb.
            const glm::dvec3 p = w * a0 + u * b0 + v * a1, q = w * a1 + u * b0 + v * b1;
            const glm::dvec3 cp = (w + v) * ca + u * cb, cq = w * ca + (u + v) * cb;
            worst = std::max(worst, largestDifference(cp, colour(glm::normalize(p))));
            worst = std::max(worst, largestDifference(cq, colour(glm::normalize(q))));
        }
    return worst;
}

// Ring angles from `from` to `to`, each gap as wide as the tolerance allows.
std::vector<double> placeRings(const Colouring& colour, const RingPoint& at, double from, double to,
                               int segments, double widest, double tolerance) {
    // Never narrower than a few hundredths of a pixel.
    const double narrowest = 1e-5;
    std::vector<double> rings = {from};
    double a = from;
    while (a < to) {
        double hi = std::min(to, a + widest), b = hi;
        if (rings.size() + 1 < kMostRings &&
            ringGapError(colour, at, a, hi, segments) > tolerance) {
            double lo = std::min(to, a + narrowest);
            for (int k = 0; k < 24; ++k) {
                const double mid = 0.5 * (lo + hi);
                (ringGapError(colour, at, a, mid, segments) <= tolerance ? lo : hi) = mid;
            }
            b = lo;
        }
        if (rings.size() + 1 >= kMostRings) b = to;
        rings.push_back(b);
        a = b;
    }
    return rings;
}

// Joins rings into triangles. A ring at a pole is one vertex.
SkyMesh joinRings(const Colouring& colour, const RingPoint& at, const std::vector<double>& rings,
                  int segments, bool firstIsPole, bool lastIsPole) {
    SkyMesh mesh;
    std::vector<std::uint32_t> previous;
    for (std::size_t r = 0; r < rings.size(); ++r) {
        const bool pole = (r == 0 && firstIsPole) || (r + 1 == rings.size() && lastIsPole);
        std::vector<std::uint32_t> ring;
        for (int s = 0; s < (pole ? 1 : segments); ++s) {
            const glm::dvec3 d = at(rings[r], 2.0 * kPi * s / segments);
            ring.push_back(static_cast<std::uint32_t>(mesh.vertices.size()));
            mesh.vertices.push_back({glm::vec3(d), glm::vec3(colour(d))});
        }
        if (!previous.empty())
            for (int s = 0; s < segments; ++s) {
                const int t = (s + 1) % segments;
                auto corner = [&](const std::vector<std::uint32_t>& v, int i) {
                    return v.size() == 1 ? v[0] : v[static_cast<std::size_t>(i)];
                };
                const std::uint32_t a0 = corner(previous, s), a1 = corner(previous, t),
                                    b0 = corner(ring, s), b1 = corner(ring, t);
                if (a0 != a1) mesh.indices.insert(mesh.indices.end(), {a0, b0, a1});
                if (b0 != b1) mesh.indices.insert(mesh.indices.end(), {a1, b0, b1});
            }
        previous = std::move(ring);
    }
    return mesh;
}

}  // namespace

SkyMesh skyDomeMesh(const SkyLook& look) {
    const Colouring colour = [&](glm::dvec3 d) { return gradientOf(look, d); };
    // Elevation above the horizon (below it when negative).
    const RingPoint at = [](double elevation, double azimuth) {
        const double c = std::cos(elevation);
        return glm::dvec3(c * std::sin(azimuth), std::sin(elevation), c * std::cos(azimuth));
    };
    const RingPoint below = [&](double depth, double azimuth) { return at(-depth, azimuth); };
    const double tolerance = kDomeTolerance, widest = glm::radians(15.0);
    const int segments = segmentsFor(colour, at, -0.5 * kPi, 0.5 * kPi, 0.5 * tolerance);
    const std::vector<double> up =
        placeRings(colour, at, 0.0, 0.5 * kPi, segments, widest, tolerance);
    const std::vector<double> down =
        placeRings(colour, below, 0.0, 0.5 * kPi, segments, widest, tolerance);
    // From the nadir up through the horizon to the zenith.
    std::vector<double> rings;
    for (auto it = down.rbegin(); it != down.rend(); ++it) rings.push_back(-*it);
    rings.insert(rings.end(), up.begin() + 1, up.end());
    return joinRings(colour, at, rings, segments, true, true);
}

SkyMesh sunMesh(const SkyLook& look) {
    const Colouring colour = [&](glm::dvec3 d) { return sunLightOf(look, d); };
    const glm::dvec3 s = glm::normalize(glm::dvec3(look.sunDirection));
    const glm::dvec3 u = glm::normalize(
        glm::cross(s, std::abs(s.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(1, 0, 0)));
    const glm::dvec3 v = glm::cross(s, u);
    // The angle from the sun.
    const RingPoint at = [=](double angle, double azimuth) {
        return std::cos(angle) * s +
               std::sin(angle) * (std::cos(azimuth) * u + std::sin(azimuth) * v);
    };
    // Out to where the light no longer shows; beyond it nothing is drawn.
    constexpr double kFaint = 0.25 / 255.0;
    const double step = glm::radians(0.1);
    double reach = 0.0;
    while (reach < 0.5 * kPi && largestDifference(colour(at(reach, 0.0)), glm::dvec3(0)) > kFaint)
        reach += step;
    if (reach == 0.0) return {};
    const double tolerance = kSunTolerance;
    const int segments = segmentsFor(colour, at, 0.0, reach, 0.5 * tolerance);
    const std::vector<double> rings =
        placeRings(colour, at, 0.0, reach, segments, glm::radians(6.0), tolerance);
    return joinRings(colour, at, rings, segments, true, false);
}

}  // namespace kes
