#include "enemies/Blast.h"

#include <algorithm>
#include <cmath>

#include "enemies/explosionForce.h"
#include "kits/flightkit/Blast.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SynthClips.h"
#include "platform/engine/Random.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralMeshes.h"

namespace kes {

namespace {

struct BlastLook {
    std::shared_ptr<Mesh> sphere;
    std::vector<std::shared_ptr<Mesh>> puffs;
    std::shared_ptr<Material> fire, smoke;
};

const BlastLook& look() {
    static const BlastLook made = [] {
        BlastLook l;
        l.sphere = makeSphereMesh(colors::white, 2);
        for (std::uint32_t seed = 11; seed < 14; ++seed) l.puffs.push_back(makeCloudPuffMesh(seed));
        l.fire = std::make_shared<Material>("Unlit");
        l.fire->blend = BlendMode::Additive;
        l.fire->depthWrite = false;
        l.fire->renderQueue = 3100;
        l.smoke = std::make_shared<Material>("Cloud");
        l.smoke->blend = BlendMode::Alpha;
        l.smoke->depthWrite = false;
        l.smoke->renderQueue = 3050;
        return l;
    }();
    return made;
}

MeshRenderer* part(Engine& engine, Transform& parent, const char* name, std::shared_ptr<Mesh> mesh,
                   std::shared_ptr<Material> material) {
    GameObject* o = engine.createObject(name, &parent);
    return o->addComponent<MeshRenderer>(std::move(mesh), std::move(material));
}

// The base explosion played at another speed: slower is deeper and longer.
std::shared_ptr<AudioClip> resampled(const AudioClip& base, float speed, std::string name) {
    const auto& in = base.samples();
    std::vector<float> out;
    if (!in.empty()) {
        const auto n = static_cast<std::size_t>(in.size() / speed);
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double at = i * static_cast<double>(speed);
            const auto k = static_cast<std::size_t>(at);
            const float f = static_cast<float>(at - k);
            const float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
            out.push_back(a + (b - a) * f);
        }
    }
    return std::make_shared<AudioClip>(std::move(name), base.sampleRate(), std::move(out));
}

}  // namespace

const std::vector<std::shared_ptr<AudioClip>>& explosionSounds() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
        const auto base = synthClip(Sfx::Explosion);
        return std::vector<std::shared_ptr<AudioClip>>{base,
                                                       resampled(*base, 0.8f, "Explosion deep"),
                                                       resampled(*base, 1.2f, "Explosion sharp")};
    }();
    return clips;
}

void BlastEffect::start() {
    Engine& e = engine();
    const BlastLook& l = look();
    flash_ = part(e, transform(), "Flash", l.sphere, l.fire);
    flash_->material().setColor(Color(1.0f, 0.85f, 0.45f, 1.0f));
    core_ = part(e, transform(), "Fireball", l.sphere, l.fire);
    core_->material().setColor(Color(1.0f, 0.45f, 0.1f, 1.0f));
    GameObject* glow = e.createObject("Glow", &transform());
    light_ = glow->addComponent<Light>();
    light_->type = LightType::Point;
    light_->color = Color(1.0f, 0.7f, 0.35f, 1.0f);
    light_->range = 60.0f * size;
    light_->intensity = 4.0f;
    for (int i = 0; i < smokePuffs; ++i) {
        Puff p;
        p.renderer = part(e, transform(), "Smoke",
                          l.puffs[static_cast<std::size_t>(i) % l.puffs.size()], l.smoke);
        const glm::vec2 side = Random::insideUnitCircle() * 3.0f;
        p.velocity = glm::vec3(side.x, Random::range(2.5f, 6.0f), side.y) * size;
        p.startScale = Random::range(1.2f, 2.2f) * size;
        p.endScale = p.startScale * Random::range(2.5f, 3.5f);
        p.renderer->transform().setLocalPosition(glm::vec3(side.x, 0.0f, side.y) * 0.5f * size);
        puffs_.push_back(p);
    }
    update();
}

void BlastEffect::update() {
    const float dt = Time::deltaTime();
    const float flashT = std::clamp(age_ / flashTime, 0.0f, 1.0f);
    const float smokeT = std::clamp(age_ / smokeTime, 0.0f, 1.0f);
    if (MeshRenderer* f = flash_.get()) {
        f->gameObject().setActive(flashT < 1.0f);
        f->transform().setLocalScale(glm::vec3(size * (6.0f + 14.0f * std::sqrt(flashT))));
        f->material().setColor(Color(1.0f, 0.85f, 0.45f, 1.0f - flashT));
    }
    if (MeshRenderer* c = core_.get()) {
        const float coreT = std::clamp(age_ / (flashTime * 2.5f), 0.0f, 1.0f);
        c->gameObject().setActive(coreT < 1.0f);
        c->transform().setLocalScale(glm::vec3(size * (4.0f + 6.0f * coreT)));
        c->material().setColor(Color(1.0f, 0.45f + 0.2f * coreT, 0.1f, (1.0f - coreT) * 0.9f));
    }
    if (Light* glow = light_.get()) glow->intensity = 4.0f * (1.0f - flashT);
    for (Puff& p : puffs_) {
        MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        Transform& t = r->transform();
        t.setLocalPosition(t.localPosition() + p.velocity * dt);
        t.setLocalScale(glm::vec3(glm::mix(p.startScale, p.endScale, std::sqrt(smokeT))));
        const float shade = glm::mix(0.18f, 0.45f, smokeT);
        r->material().setColor(Color(shade, shade * 0.95f, shade * 0.9f, 0.85f * (1.0f - smokeT)));
        r->gameObject().setActive(smokeT < 1.0f);
    }
    age_ += dt;
}

Prefab blastPrefab(float size) {
    return [size](Engine& e) {
        GameObject* o = e.createObject("Blast");
        auto* audio = o->addComponent<AudioSource>();
        audio->spatialBlend = 1.0f;
        audio->minDistance = 40.0f;
        audio->maxDistance = 3000.0f;
        auto* force = o->addComponent<explosionForce>();
        force->explodeSounds = explosionSounds();
        force->radius = 5.0f * size;
        o->addComponent<BlastEffect>()->size = size;
        return o;
    };
}

GameObject* spawnBlast(Engine& engine, glm::vec3 position, float size) {
    return engine.instantiate(blastPrefab(size), position, glm::quat(1, 0, 0, 0));
}

void installBlasts() {
    Blast::setFactory([](Engine& engine, glm::vec3 position, float size) {
        if (size >= kSparkSize) {
            spawnBlast(engine, position, size);
            return;
        }
        GameObject* spark = engine.createObject("Spark");
        spark->transform().setPosition(position);
        spark->addComponent<BlastFlash>()->size = size;
    });
}

}  // namespace kes
