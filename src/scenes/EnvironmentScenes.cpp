/*
 * Builds three landscapes from code: each builder applies the look and ground through base(), then
 * scatters scenery from its own fixed seed. Shapes are gathered in a MeshBuilder and become meshes
 * under the environment's root, so many small pieces share one object. On land, heights come from
 * groundHeight(), which ties the scenery to the terrain. registerEnvironmentScenes() enters the
 * builders under the names that environmentSceneName() gives.
 */
#include "scenes/EnvironmentScenes.h"

#include <cmath>
#include <random>

#include "enemies/Movement.h"
#include "platform/engine/Engine.h"
#include "platform/render/Environment.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace kes {

namespace {

constexpr float kGroundSize = 9000.0f;

// Scenery is the same on every visit: it has its own generator, apart from the game's.
struct Scatter {
    // Every draw advances this generator, so adding, removing or reordering one shifts all scenery
    // placed after it in the same scene.
    std::mt19937 rng;
    explicit Scatter(std::uint32_t seed) : rng(seed) {}
    float range(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); }
    // A point of the flown area, kept clear of the spawn corridor along x = 0.
    glm::vec2 spot() {
        // Draws again while the point is in the corridor. That strip is 240 of 5200 units wide, so
        // about one draw in twenty is repeated. The braces fix the order, x before z; in a plain
        // function call the order would be open.
        for (;;) {
            glm::vec2 p{range(-2600.0f, 2600.0f), range(-1500.0f, 3800.0f)};
            if (std::abs(p.x) > 120.0f) return p;
        }
    }
};

void addScenery(Engine& engine, GameObject* root, const char* name, const MeshBuilder& b) {
    auto* obj = engine.createObject(name, &root->transform());
    obj->addComponent<MeshRenderer>(b.build(name), std::make_shared<Material>("Lit"));
}

GameObject* base(Engine& engine, Environment e) {
    applyEnvironmentLook(e);
    return buildEnvironment(engine, e, kGroundSize);
}

// A far tree: the crown as a four-sided cone, no trunk.
void distantTree(MeshBuilder& b, glm::vec3 at, float height) {
    // The quarter turn about x points the tube's z axis upwards. For height 20 the crown runs from
    // 5 to 21 with a base radius of 5.6, the same outline as in tree(), so the change of detail is
    // hard to see.
    b.push(glm::rotate(glm::translate(glm::mat4(1.0f), at + glm::vec3(0, height * 0.25f, 0)),
                       -1.5707964f, {1, 0, 0}));
    b.setColor(rgb(0x2f6b2a));
    b.tube(0.0f, height * 0.8f, height * 0.28f, 0.0f, 4);
    b.pop();
}

void tree(MeshBuilder& b, glm::vec3 at, float height) {
    b.push(glm::translate(glm::mat4(1.0f), at));
    b.setColor(rgb(0x5a3d24));
    // For height 20 the trunk reaches from 0 to 6 and the crown starts at 5, so the overlap hides
    // the joint.
    b.box({0, height * 0.15f, 0}, {1.2f, height * 0.3f, 1.2f});
    b.setColor(rgb(0x2f6b2a));
    // Stacks on the translation above, so only the height within the tree is given here; each push
    // needs its own pop.
    b.push(glm::rotate(glm::translate(glm::mat4(1.0f), {0, height * 0.25f, 0}), -1.5707964f,
                       {1, 0, 0}));
    b.tube(0.0f, height * 0.8f, height * 0.28f, 0.0f, 6);
    b.pop();
    b.pop();
}

}  // namespace

void buildSeaScene(Engine& engine) {
    auto* root = base(engine, Environment::Sea);
    Scatter s(101);
    MeshBuilder islands;
    for (int i = 0; i < 26; ++i) {
        const glm::vec2 p = s.spot();
        const float r = s.range(25.0f, 90.0f);
        islands.push(glm::rotate(glm::translate(glm::mat4(1.0f), {p.x, -4.0f, p.y}), -1.5707964f,
                                 {1, 0, 0}));
        islands.setColor(rgb(0xc9b98a));
        // Starting at y = -4, the sandy skirt ends at y = 1, where the rock begins and rises to
        // between 16 and 66.
        islands.tube(0.0f, 5.0f, r * 1.25f, r * 1.1f, 9);
        islands.setColor(rgb(0x6f6a5e));
        islands.tube(5.0f, s.range(20.0f, 70.0f), r, r * 0.25f, 7);
        islands.pop();
    }
    addScenery(engine, root, "Islands", islands);
    // A few ships steam slowly across the area.
    for (int i = 0; i < 4; ++i) {
        auto* ship = engine.createObject("Ship", &root->transform());
        MeshBuilder hull;
        hull.setColor(rgb(0x59606a));
        hull.box({0, 2, 0}, {14, 4, 70});
        hull.setColor(rgb(0x8d949c));
        hull.box({0, 8, -8}, {9, 8, 16});
        ship->addComponent<MeshRenderer>(hull.build("Ship"), std::make_shared<Material>("Lit"));
        const glm::vec2 p = s.spot();
        ship->transform().setPosition({p.x, 0.0f, p.y});
        // The hull is longest along z, the same axis as the movement.
        ship->addComponent<Movement>()->movementVector = {0.0f, 0.0f, s.range(-6.0f, 6.0f)};
    }
}

void buildGreenScene(Engine& engine) {
    auto* root = base(engine, Environment::Green);
    Scatter s(202);
    // A wood a mesh, so that those out of view are skipped and far ones drawn coarse.
    auto* woods = engine.createObject("Woods", &root->transform());
    // One material serves all thirty woods.
    auto woodsMaterial = std::make_shared<Material>("Lit");
    for (int cluster = 0; cluster < 30; ++cluster) {
        const glm::vec2 c = s.spot();
        MeshBuilder wood, far;
        for (int i = 0; i < 14; ++i) {
            // Wood centres keep 120 units from x = 0 and trees stray at most 70, so at least 50
            // units stay clear on each side.
            const float x = c.x + s.range(-70.0f, 70.0f), z = c.y + s.range(-70.0f, 70.0f);
            const glm::vec3 at{x, groundHeight(Environment::Green, x, z), z};
            const float height = s.range(14.0f, 26.0f);
            tree(wood, at, height);
            // Same place and height as the full tree, so the coarse mesh can stand in for the wood
            // without trees jumping.
            distantTree(far, at, height);
        }
        auto mesh = wood.build("Wood");
        mesh->distant = far.build("Far wood");
        mesh->distantFrom = 9.0f;
        engine.createObject("Wood", &woods->transform())
            ->addComponent<MeshRenderer>(mesh, woodsMaterial);
    }
    MeshBuilder farms;
    for (int i = 0; i < 18; ++i) {
        const glm::vec2 p = s.spot();
        const float y = groundHeight(Environment::Green, p.x, p.y);
        farms.setColor(rgb(0xd8cfc0));
        farms.box({p.x, y + 4.0f, p.y}, {16, 8, 10});
        farms.setColor(rgb(0x9c3b2e));
        // The roof spans y + 7.75 to y + 10.25, dipping a little into the walls, which end at y +
        // 8, and jutting out half a unit all round.
        farms.box({p.x, y + 9.0f, p.y}, {17, 2.5f, 11});
    }
    addScenery(engine, root, "Farms", farms);
}

void buildDesertScene(Engine& engine) {
    auto* root = base(engine, Environment::Desert);
    Scatter s(303);
    MeshBuilder mesas;
    for (int i = 0; i < 16; ++i) {
        const glm::vec2 p = s.spot();
        const float y = groundHeight(Environment::Desert, p.x, p.y);
        const float w = s.range(60.0f, 160.0f), h = s.range(40.0f, 120.0f);
        mesas.setColor(rgb(0xb0683a));
        // Sunk 5 units so that uneven ground leaves no gap below. With h = 100 the body ends at y
        // + 95, exactly where the cap begins.
        mesas.box({p.x, y + h * 0.5f - 5.0f, p.y}, {w, h, w * s.range(0.6f, 1.2f)});
        mesas.setColor(rgb(0xc98d5a));
        // The cap's depth of 0.6 w equals the shallowest body possible, so it never overhangs.
        mesas.box({p.x, y + h - 2.0f, p.y}, {w * 0.92f, 6.0f, w * 0.6f});
    }
    addScenery(engine, root, "Mesas", mesas);
    MeshBuilder oasis;
    // A fixed centre instead of spot(); with trees up to 60 units away it stays well outside the
    // corridor.
    const glm::vec2 o{-700.0f, 1300.0f};
    for (int i = 0; i < 20; ++i) {
        const float x = o.x + s.range(-60.0f, 60.0f), z = o.y + s.range(-60.0f, 60.0f);
        tree(oasis, {x, groundHeight(Environment::Desert, x, z), z}, s.range(10.0f, 16.0f));
    }
    addScenery(engine, root, "Oasis", oasis);
}

void registerEnvironmentScenes(Engine& engine) {
    auto& scenes = engine.scenes();
    scenes.registerScene(environmentSceneName(Environment::Sea), buildSeaScene);
    scenes.registerScene(environmentSceneName(Environment::Green), buildGreenScene);
    scenes.registerScene(environmentSceneName(Environment::Desert), buildDesertScene);
}

}  // namespace kes
