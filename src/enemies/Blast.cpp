/*
 * Builds explosions out of short-lived child objects and gives the flight kit a factory that sets
 * them off. The prefab puts the audio source, the push and the animation on one object. The
 * animation's start() creates the visible parts, and its update() moves, scales and fades them by
 * one shared age. Meshes, base materials and sounds are made on first use and kept for later
 * blasts.
 */
#include "enemies/Blast.h"

#include <algorithm>
#include <cmath>
#include <random>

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
    std::shared_ptr<Mesh> chunk;
    std::shared_ptr<Material> flash, fire, smoke, debris;
};

// Built on the first call and kept until the program ends, so later blasts pay nothing for it.
const BlastLook& look() {
    static const BlastLook made = [] {
        BlastLook l;
        l.sphere = makeSphereMesh(colors::white, 2);
        // Seeds 11, 12 and 13 give three puff shapes, which start() hands out in turn.
        for (std::uint32_t seed = 11; seed < 14; ++seed) l.puffs.push_back(makeCloudPuffMesh(seed));
        l.chunk = makeCubeMesh(rgb(0x2b2620));
        l.flash = std::make_shared<Material>("Unlit");
        l.flash->blend = BlendMode::Additive;
        l.flash->depthWrite = false;
        // The highest queue of the three blended materials: smoke has 3050 and fire 3080.
        l.flash->renderQueue = 3100;
        // Lumpy shaded puffs in fire colours, in front of the smoke, read as a fireball.
        l.fire = std::make_shared<Material>("Cloud");
        l.fire->blend = BlendMode::Alpha;
        l.fire->depthWrite = false;
        l.fire->renderQueue = 3080;
        l.debris = std::make_shared<Material>("Lit");
        l.smoke = std::make_shared<Material>("Cloud");
        l.smoke->blend = BlendMode::Alpha;
        l.smoke->depthWrite = false;
        l.smoke->renderQueue = 3050;
        return l;
    }();
    return made;
}

// Hangs one mesh under the blast. Callers keep the result in a Ref, which update() checks before
// each use.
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
        // The sample rate stays the same, so the length sets the duration: 1000 samples at speed
        // 0.8 become about 1250. The speed must be above zero.
        const auto n = static_cast<std::size_t>(in.size() / speed);
        out.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double at = i * static_cast<double>(speed);
            const auto k = static_cast<std::size_t>(at);
            const float f = static_cast<float>(at - k);
            // Blends the two nearest input samples: at speed 0.8, output 3 falls at 2.4, so it is
            // 60% sample 2 and 40% sample 3. Both indexes are clamped because the last outputs can
            // reach past the end.
            const float a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
            out.push_back(a + (b - a) * f);
        }
    }
    return std::make_shared<AudioClip>(std::move(name), base.sampleRate(), std::move(out));
}

// One generator serves all blasts and moves on with every draw. The fixed seed makes the sequence
// the same in each run.
std::minstd_rand& looks() {
    static std::minstd_rand generator(20261224u);
    return generator;
}

}  // namespace

// The unaltered sound comes first, then the slower and the faster one. The list lives until the
// program ends, so the reference stays valid.
const std::vector<std::shared_ptr<AudioClip>>& explosionSounds() {
    static const std::vector<std::shared_ptr<AudioClip>> clips = [] {
        const auto base = synthClip(Sfx::Explosion);
        return std::vector<std::shared_ptr<AudioClip>>{base,
                                                       resampled(*base, 0.8f, "Explosion deep"),
                                                       resampled(*base, 1.2f, "Explosion sharp")};
    }();
    return clips;
}

// A short white-hot flash, a few fire puffs that swell, darken and rise, smoke that
// outlives them, and dark chunks thrown out and falling. Few, small blended parts: the
// software renderer is bound by blended pixels.
void BlastEffect::start() {
    Engine& e = engine();
    const BlastLook& l = look();
    flash_ = part(e, transform(), "Flash", l.sphere, l.flash);
    GameObject* glow = e.createObject("Glow", &transform());
    light_ = glow->addComponent<Light>();
    light_->type = LightType::Point;
    light_->color = Color(1.0f, 0.7f, 0.35f, 1.0f);
    light_->range = 60.0f * size;
    // The same value update() fades from, so the light does not jump on its first frame.
    light_->intensity = 4.0f;
    // The smoke draws on the game's random stream as it always has; the fire and the debris
    // have a stream of their own, so their looks change nothing that plays out.
    struct Draw {
        bool own;
        float range(float lo, float hi) const {
            if (!own) return Random::range(lo, hi);
            return std::uniform_real_distribution<float>(lo, hi)(looks());
        }
        glm::vec2 inCircle() const {
            if (!own) return Random::insideUnitCircle();
            // The square root spreads the points evenly over the disc; a plain radius would crowd
            // them at the centre, since area grows with the radius squared.
            const float angle = range(0.0f, 6.2831853f), r = std::sqrt(range(0.0f, 1.0f));
            return {std::cos(angle) * r, std::sin(angle) * r};
        }
    };
    // Makes one puff. Each vec2 range holds a low and a high bound, and `grow` multiplies the
    // start scale: a puff that starts at 2 with a growth of 3 ends at 6.
    auto puff = [&](const char* name, int i, const std::shared_ptr<Material>& material,
                    const Draw& draw, float spread, glm::vec2 rise, glm::vec2 scale,
                    glm::vec2 grow) {
        Puff p;
        p.renderer = part(e, transform(), name,
                          l.puffs[static_cast<std::size_t>(i) % l.puffs.size()], material);
        // A smoke puff makes four calls on the game's random stream, here and below. Changing
        // their number or order, or the number of smoke puffs, shifts every later result drawn
        // from that stream.
        const glm::vec2 side = draw.inCircle() * spread;
        p.velocity = glm::vec3(side.x, draw.range(rise.x, rise.y), side.y) * size;
        p.startScale = draw.range(scale.x, scale.y) * size;
        p.endScale = p.startScale * draw.range(grow.x, grow.y);
        // The offset uses the same sideways draw as the velocity, so a puff drifts away from the
        // centre and never across it.
        p.renderer->transform().setLocalPosition(glm::vec3(side.x, 0.0f, side.y) * 0.5f * size);
        return p;
    };
    const Draw own{true}, game{false};
    // Counting from 1 gives the first fire puff a different shape from the first smoke puff.
    for (int i = 0; i < firePuffs; ++i)
        fire_.push_back(
            puff("Fireball", i + 1, l.fire, own, 2.0f, {1.0f, 3.0f}, {1.4f, 2.2f}, {1.8f, 2.4f}));
    for (int i = 0; i < smokePuffs; ++i)
        puffs_.push_back(
            puff("Smoke", i, l.smoke, game, 3.0f, {2.5f, 6.0f}, {1.2f, 2.2f}, {2.5f, 3.5f}));
    for (int i = 0; i < debris; ++i) {
        GameObject* o = e.createObject("Debris", &transform());
        o->addComponent<MeshRenderer>(l.chunk, l.debris);
        o->transform().setLocalScale(glm::vec3(own.range(0.35f, 0.8f) * size));
        const glm::vec2 flat = own.inCircle();
        // The upward part is at least 0.3, so the vector never has zero length and every chunk
        // starts out rising.
        const glm::vec3 out = glm::normalize(glm::vec3(flat.x, own.range(0.3f, 1.2f), flat.y));
        Chunk c{o, out * own.range(12.0f, 22.0f) * size,
                glm::vec3(own.range(-400.0f, 400.0f), own.range(-400.0f, 400.0f),
                          own.range(-400.0f, 400.0f))};
        debris_.push_back(c);
    }
    // Poses and colours the parts before they are first drawn. It counts as a step of its own: the
    // parts move by one frame time and the age advances.
    update();
}

// Scales and colours are worked out afresh from the age, while positions add up frame by frame.
// Progress values are clamped at 1, where their parts are switched off; the objects themselves
// stay until the whole blast is removed.
void BlastEffect::update() {
    const float dt = Time::deltaTime();
    // The durations divide the age, so they must be above zero.
    const float flashT = std::clamp(age_ / flashTime, 0.0f, 1.0f);
    const float smokeT = std::clamp(age_ / smokeTime, 0.0f, 1.0f);
    if (MeshRenderer* f = flash_.get()) {
        f->gameObject().setActive(flashT < 1.0f);
        // The square root makes the flash burst open and then slow down: at size 1 it is 3 at the
        // start, 5.5 after a quarter of its time and 8 at the end.
        f->transform().setLocalScale(glm::vec3(size * (3.0f + 5.0f * std::sqrt(flashT))));
        f->material().setColor(Color(1.0f, 0.9f, 0.6f, 1.0f - flashT));
    }
    // The fire burns about three flashes long, from yellow through orange to soot.
    const float fireT = std::clamp(age_ / (flashTime * 3.0f), 0.0f, 1.0f);
    for (Puff& p : fire_) {
        MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        Transform& t = r->transform();
        t.setLocalPosition(t.localPosition() + p.velocity * dt);
        t.setLocalScale(glm::vec3(glm::mix(p.startScale, p.endScale, std::sqrt(fireT))));
        const Color hot(1.0f, 0.85f, 0.35f, 1.0f), soot(0.35f, 0.12f, 0.04f, 1.0f);
        const float k = fireT;
        // Opacity falls with the square of progress, so the fire stays dense early on: halfway
        // through it still has three quarters of its opacity.
        r->material().setColor(Color(glm::mix(hot.r, soot.r, k), glm::mix(hot.g, soot.g, k),
                                     glm::mix(hot.b, soot.b, k), 0.95f * (1.0f - fireT * fireT)));
        r->gameObject().setActive(fireT < 1.0f);
    }
    if (Light* glow = light_.get()) glow->intensity = 4.0f * (1.0f - flashT);
    for (Puff& p : puffs_) {
        MeshRenderer* r = p.renderer.get();
        if (!r) continue;
        Transform& t = r->transform();
        t.setLocalPosition(t.localPosition() + p.velocity * dt);
        t.setLocalScale(glm::vec3(glm::mix(p.startScale, p.endScale, std::sqrt(smokeT))));
        // The smoke turns lighter as it thins out.
        const float shade = glm::mix(0.18f, 0.45f, smokeT);
        r->material().setColor(Color(shade, shade * 0.95f, shade * 0.9f, 0.85f * (1.0f - smokeT)));
        r->gameObject().setActive(smokeT < 1.0f);
    }
    const bool flying = age_ < debrisTime;
    for (Chunk& c : debris_) {
        GameObject* o = c.object.get();
        if (!o) continue;
        o->setActive(flying);
        // Launch speed grows with the blast's size but gravity does not, so chunks of a bigger
        // blast stay up longer.
        c.velocity.y -= 9.81f * dt;
        Transform& t = o->transform();
        t.setLocalPosition(t.localPosition() + c.velocity * dt);
        t.rotate(c.spin * dt);
    }
    // Advancing the age last lets the first call show every part at progress 0.
    age_ += dt;
}

Prefab blastPrefab(float size) {
    // The size is captured by value, so the prefab can be kept and used after this call returns.
    return [size](Engine& e) {
        GameObject* o = e.createObject("Blast");
        auto* audio = o->addComponent<AudioSource>();
        audio->spatialBlend = 1.0f;
        audio->minDistance = 40.0f;
        audio->maxDistance = 3000.0f;
        auto* force = o->addComponent<explosionForce>();
        force->explodeSounds = explosionSounds();
        force->radius = 5.0f * size;
        // BlastEffect's start() reads the size, so it has to be set before start() runs.
        o->addComponent<BlastEffect>()->size = size;
        return o;
    };
}

GameObject* spawnBlast(Engine& engine, glm::vec3 position, float size) {
    // glm takes w first, so this quaternion means no rotation.
    return engine.instantiate(blastPrefab(size), position, glm::quat(1, 0, 0, 0));
}

void installBlasts() {
    Blast::setFactory([](Engine& engine, glm::vec3 position, float size) {
        // A size of exactly 0.5 still gets the full blast.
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
