#pragma once
// Low-poly meshes the program builds from parameters: jets, the attack helicopter, ground
// targets, cloud puffs, ground for the environments and simple primitives. Faces are flat
// (each triangle has its own vertices) and coloured per vertex, so one "Lit" material
// draws a whole model. Models face +Z with +Y up, about one unit = one metre.
#include <cstdint>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Color.h"
#include "platform/render/Environment.h"
#include "platform/render/Mesh.h"

namespace kes {

// Collects flat-shaded coloured triangles; shapes are placed through a transform stack.
class MeshBuilder {
public:
    void setColor(Color c) { color_ = c; }
    // Shapes added next are moved by this matrix (composed with the current one).
    void push(const glm::mat4& m);
    void pop();
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c);
    void quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d);
    // Axis box centred on c.
    void box(glm::vec3 c, glm::vec3 size);
    // Tapered prism along +Z from z0 to z1 with n sides and radii r0, r1 (r = 0 gives a cone).
    void tube(float z0, float z1, float r0, float r1, int sides, glm::vec2 squash = {1, 1});
    // Flat wing-like slab: a polygon in XZ at thickness t (outline anticlockwise seen from +Y).
    void slab(const std::vector<glm::vec2>& outlineXZ, float thickness);
    void sphere(glm::vec3 c, float r, int detail = 1);
    std::shared_ptr<Mesh> build(std::string name) const;
    int triangleCount() const { return static_cast<int>(positions_.size() / 3); }

private:
    glm::vec3 apply(glm::vec3 p) const;
    std::vector<glm::mat4> stack_{glm::mat4(1.0f)};
    Color color_ = colors::white;
    std::vector<glm::vec3> positions_;
    std::vector<Color> colors_;
};

// What makes one jet look unlike another.
struct JetParams {
    float length = 14.0f;  // nose to tail
    float fuselageRadius = 0.9f;
    float wingSpan = 10.0f;
    float wingSweep = 0.45f;     // 0 straight .. 1 strongly swept back
    float wingChord = 4.0f;      // root chord
    float wingTaper = 0.35f;     // tip chord / root chord
    float wingPosition = 0.45f;  // root leading edge, fraction of length from the nose
    bool deltaWing = false;
    bool canards = false;
    bool twinTail = false;
    float tailHeight = 2.8f;
    bool twinEngine = false;
    Color body = rgb(0x8a949e);
    Color accent = rgb(0x3d4650);
    Color canopy = rgb(0x2a6fb0);
    Color stripe = rgb(0xd0382b);
};
// The twelve hangar jets, index 0..11 (clamped).
JetParams jetPreset(int index);
std::shared_ptr<Mesh> makeJetMesh(const JetParams& p);
std::shared_ptr<Mesh> makeHelicopterMesh(Color body = rgb(0x4d5a3a));
// The rotor disc of the helicopter, built apart so it can spin (centre at the origin).
std::shared_ptr<Mesh> makeRotorMesh(float radius = 6.0f);
std::shared_ptr<Mesh> makeTankMesh(Color body = rgb(0x5b6b3c));
std::shared_ptr<Mesh> makeMissileSiteMesh();
std::shared_ptr<Mesh> makeBunkerMesh();
// A lumpy white cloud of about unit radius; the seed varies its shape.
std::shared_ptr<Mesh> makeCloudPuffMesh(std::uint32_t seed = 1);
// A missile along +Z, 3 m long.
std::shared_ptr<Mesh> makeMissileMesh();
// A size x size ground patch: flat water grid, rolling hills or dunes, centred on the origin.
std::shared_ptr<Mesh> makeGroundMesh(Environment e, float size = 4000.0f, int cells = 64);
// One square piece of that ground centred on (centre.x, centre.y) in x and z; the pieces of a
// large ground let cameras skip what lies behind them. With `coarser` above 1 (dividing
// `cells`), only every coarser-th line of the grid is kept inside the piece, for far away;
// along its edges every point is, so it meets a neighbour drawn in full without a crack.
std::shared_ptr<Mesh> makeGroundTile(Environment e, glm::vec2 centre, float size, int cells,
                                     int coarser = 1);
// The highest that ground stands in the cell holding (x, z), for cells `step` wide laid from
// `corner` (the lowest x and z of the tiles): each cell is two flat triangles between its
// corners' heights, so it stands no higher than its highest corner.
float groundCellTop(Environment e, glm::vec2 corner, float step, float x, float z);
// Height of the ground mesh at (x, z) (0 for the sea).
float groundHeight(Environment e, float x, float z);

std::shared_ptr<Mesh> makeCubeMesh(Color c = colors::white);
std::shared_ptr<Mesh> makeSphereMesh(Color c = colors::white, int detail = 2);
std::shared_ptr<Mesh> makePlaneMesh(float size = 10.0f, Color c = colors::white);
// A unit quad in XY facing -Z (toward a camera looking along +Z), with uv 0..1.
std::shared_ptr<Mesh> makeQuadMesh();

}  // namespace kes
