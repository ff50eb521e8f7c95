/*
 * Sets off blasts through one shared factory: spawn counts the request, then passes it to the
 * installed factory or, when that is empty, builds a flash object of its own. The flash starts
 * small, swells with age and destroys its object at the end of its life. Factory and count are
 * static, so they are common to all engines.
 */
#include "kits/flightkit/Blast.h"

#include <algorithm>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace kes {

namespace {

Blast::Factory& factory() {
    static Blast::Factory f;
    return f;
}
int g_count = 0;

void kitFlash(Engine& engine, glm::vec3 position, float size) {
    GameObject* o = engine.createObject("Blast");
    o->transform().setPosition(position);
    o->addComponent<BlastFlash>()->size = size;
}

}  // namespace

void Blast::setFactory(Factory f) {
    factory() = std::move(f);
}

void Blast::spawn(Engine& engine, glm::vec3 position, float size) {
    ++g_count;
    if (factory())
        factory()(engine, position, size);
    else
        kitFlash(engine, position, size);
}

int Blast::count() {
    return g_count;
}

void BlastFlash::start() {
    static std::shared_ptr<Mesh> ball = makeSphereMesh(rgb(0xffb347), 1);
    static std::shared_ptr<Material> glow = [] {
        auto m = std::make_shared<Material>("Unlit");
        m->blend = BlendMode::Additive;
        m->depthWrite = false;
        m->renderQueue = 3000;
        return m;
    }();
    gameObject().addComponent<MeshRenderer>(ball, glow);
    transform().setLocalScale(glm::vec3(0.2f * size));
}

void BlastFlash::update() {
    age_ += Time::deltaTime();
    // The 0.01 floor keeps a zero life from dividing by zero. With life 0.6, an age of 0.3 gives t
    // = 0.5 and a scale of 2.2 × size.
    const float t = std::clamp(age_ / std::max(0.01f, life), 0.0f, 1.0f);
    transform().setLocalScale(glm::vec3(size * (0.2f + 4.0f * t)));
    if (age_ >= life) engine().destroy(&gameObject());
}

}  // namespace kes
