// Constant-velocity movers and spawn-point markers.
#include <gtest/gtest.h>

#include "enemies/Movement.h"
#include "enemies/Spawner.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

using namespace kes;

// The parent is turned by 90 degrees so that world and local motion differ: in local space the 6
// along +Z would end up along +X. One second at (0, 1, 6) adds exactly that to the start. At time
// scale 0, thirty more frames must change nothing at all.
TEST(Movement, MovesAtItsVelocityInWorldSpaceAndStopsWhilePaused) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* parent = engine.createObject("Convoy");
    parent->transform().setEulerAngles({0, 90, 0});
    GameObject* boat = engine.createObject("Boat", &parent->transform());
    boat->transform().setPosition({10, 0, 0});
    boat->addComponent<Movement>()->movementVector = {0, 1, 6};
    backend.run(60);
    const glm::vec3 p = boat->transform().position();
    EXPECT_NEAR(p.x, 10.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-3f);
    EXPECT_NEAR(p.z, 6.0f, 1e-3f);
    Time::setTimeScale(0.0f);
    backend.run(30);
    EXPECT_EQ(boat->transform().position(), p);
}

// The mesh is still visible until the first frame runs. The second spawner has no mesh to hide and
// must get through the same frame.
TEST(Spawner, HidesItsMarkerMeshWhenTheSceneStarts) {
    Engine engine;
    HeadlessBackend backend(engine);
    GameObject* point = engine.createObject("SpawnPoint");
    auto* mesh = point->addComponent<MeshRenderer>(makeCubeMesh(), nullptr);
    point->addComponent<Spawner>();
    engine.createObject("Bare")->addComponent<Spawner>();
    EXPECT_TRUE(mesh->enabled());
    backend.step();
    EXPECT_FALSE(mesh->enabled());
    EXPECT_TRUE(point->activeSelf()) << "the point itself stays";
}
