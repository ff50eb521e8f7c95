// The cloud field: a grid read from a height map at scene start, drifting back at 100 u/s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "enemies/CloudFade.h"
#include "enemies/CloudField.h"
#include "enemies/CloudsContent.h"
#include "enemies/CloudsGenerator.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/content/ContentReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"

using namespace kes;

namespace {

// Collects the log while a test runs.
class LogCapture {
public:
    // Sorts the lines into errors and everything else. The sink holds this object's address, so
    // the destructor must take it out.
    LogCapture() {
        Log::setSink([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Error ? errors : infos).push_back(line);
        });
    }
    ~LogCapture() { Log::setSink({}); }
    std::vector<std::string> infos, errors;
};

// With the same colour everywhere, it does not matter which pixel a cloud happens to read.
std::shared_ptr<Texture2D> uniformMap(Color c) {
    return std::make_shared<Texture2D>(8, 8, c);
}

// A template with no mesh or children. The tests that use it look only at the number of clouds and
// their transforms.
Prefab marker() {
    return [](Engine& e) { return e.createObject("Cloud"); };
}

class CloudFieldFixture : public ::testing::Test {
protected:
    // The steps of the walk are random, so a fixed seed gives each test the same field on every
    // run.
    void SetUp() override { Random::seed(7); }
    // Builds a generator whose clouds are not made until the backend steps. Tests use that gap to
    // change Density, StartPos and EndPos on the returned object. With templates at 0 the list of
    // prefabs stays empty.
    CloudsGenerator* generator(std::shared_ptr<Texture2D> map, int templates = 1) {
        CloudsGenerator* g = nullptr;
        engine.buildScope([&] {
            g = engine.createObject("Clouds")->addComponent<CloudsGenerator>();
            g->HeightMap = std::move(map);
            for (int i = 0; i < templates; ++i) g->Prefabs.push_back(marker());
        });
        return g;
    }
    std::vector<Transform*> clouds(CloudsGenerator* g) { return g->transform().children(); }

    // Declared before the engine, so it is constructed first and destroyed last: lines logged
    // while the engine shuts down still reach a live object.
    LogCapture log;
    Engine engine;
    HeadlessBackend backend{engine};
};

TEST_F(CloudFieldFixture, AMapWithNoGreenEnoughPixelMakesNoCloudsAndLogsZero) {
    // Green at 0.74 falls just short of making a cloud, and full blue does not make up for it.
    auto* g = generator(uniformMap(Color(0.2f, 0.74f, 1.0f, 1.0f)));
    backend.step();
    EXPECT_EQ(g->cloudCount(), 0);
    EXPECT_TRUE(clouds(g).empty());
    ASSERT_FALSE(log.infos.empty());
    // The number of clouds is logged even when it is zero, and it is the last line of the step.
    EXPECT_EQ(log.infos.back(), "0");
}

TEST_F(CloudFieldFixture, HalfBlueGivesCloudsOfScale100By10By100AtHeight150) {
    auto* g = generator(uniformMap(Color(0.0f, 1.0f, 0.5f, 1.0f)));
    backend.step();
    ASSERT_GT(g->cloudCount(), 0);
    EXPECT_EQ(log.infos.back(), std::to_string(g->cloudCount()));
    for (Transform* c : clouds(g)) {
        // The map holds 8-bit channels: 0.5 is stored as 128/255.
        EXPECT_NEAR(c->localScale().x, 100.0f, 0.5f);
        EXPECT_EQ(c->localScale().y, 10.0f);
        // 128/255 is about 0.502, which moves a width of 100 to about 100.4, hence the tolerance.
        // The height above is compared exactly because blue has no part in it.
        EXPECT_NEAR(c->localScale().z, 100.0f, 0.5f);
        EXPECT_FLOAT_EQ(c->position().y, 150.0f);
        EXPECT_EQ(c->rotation(), glm::quat(1, 0, 0, 0));
    }
}

TEST_F(CloudFieldFixture, TheWalkCoversTheFieldAndOvershootsByAtMostOneStep) {
    auto* g = generator(uniformMap(colors::white));
    // The bounds below follow from this value. A step along x is at most 5 times the density, here
    // 50, and a step along z lies between 0.5 and 1.5 times it, here 5 to 15.
    g->Density = 10.0f;
    g->EndPos = {200, 0, 300};
    backend.step();
    float maxX = 0, maxZ = 0, minZ = 1e9f;
    for (Transform* c : clouds(g)) {
        const glm::vec3 p = c->localPosition();  // where it was made, before the drift
        EXPECT_GT(p.x, 0.0f);
        EXPECT_LT(p.x, 200.0f + 10.0f * 5.0f);
        maxX = std::max(maxX, p.x);
        maxZ = std::max(maxZ, p.z);
        minZ = std::min(minZ, p.z);
    }
    // A row goes on until a cloud has passed the end, so the field is covered right up to its
    // edge. The check inside the loop keeps that overshoot within one step.
    EXPECT_GE(maxX, 200.0f) << "the last cloud of a row lies past the end";
    EXPECT_GE(maxZ, 300.0f);
    EXPECT_LT(maxZ, 300.0f + 15.0f);
    EXPECT_GE(minZ, 5.0f) << "the first row is a step in";
}

TEST_F(CloudFieldFixture, TheMapSpansTheFieldWhereverTheFieldLies) {
    // Green only in the left half of the map.
    auto map = std::make_shared<Texture2D>(2, 2, Color(0, 0, 0, 1));
    // These two pixels are the whole column x = 0, so green covers the left half at every z.
    map->setPixel(0, 0, Color(0, 1, 1, 1));
    map->setPixel(0, 1, Color(0, 1, 1, 1));
    auto* g = generator(map);
    // A field away from the origin shows that the map is read relative to StartPos. Measured from
    // the origin instead, x would not fall on the left half for the first 200 units.
    g->StartPos = {1000, 0, 5000};
    g->EndPos = {1400, 0, 5400};
    g->Density = 8.0f;
    backend.step();
    ASSERT_GT(g->cloudCount(), 0);
    // 1200 is halfway from 1000 to 1400, where the map turns from green to black. The drift moves
    // clouds along z only, so world x still tells where each was made.
    for (Transform* c : clouds(g)) EXPECT_LT(c->position().x, 1200.0f);
}

TEST_F(CloudFieldFixture, TheFieldDriftsBackAtAHundredUnitsASecond) {
    auto* g = generator(uniformMap(colors::white));
    backend.step();
    ASSERT_GT(g->cloudCount(), 0);
    Transform* first = clouds(g).front();
    // Taken after the first step, so the 60 frames that follow are exactly one second of drift.
    // The small tolerance in z allows for rounding over 60 additions; x and y must not change at
    // all.
    const glm::vec3 before = first->position();
    backend.run(60);
    EXPECT_NEAR(first->position().z, before.z - 100.0f, 1e-2f);
    EXPECT_EQ(first->position().x, before.x);
    EXPECT_EQ(first->position().y, before.y);
}

TEST_F(CloudFieldFixture, BadSettingsAreRefusedWithoutHangingOrCrashing) {
    auto* flat = generator(uniformMap(colors::white));
    // A density of zero makes every step zero long, so a walk that accepted it would never reach
    // the end.
    flat->Density = 0.0f;
    auto* empty = generator(uniformMap(colors::white), 0);
    auto* noMap = generator(nullptr);
    backend.step();
    EXPECT_EQ(flat->cloudCount(), 0);
    EXPECT_EQ(empty->cloudCount(), 0);
    EXPECT_EQ(noMap->cloudCount(), 0);
    // One error for each bad generator: zero density, no prefabs and no map. The three share one
    // scene, so a refusal does not stop the others from being handled.
    EXPECT_EQ(log.errors.size(), 3u);
}

// The walk is bounded by the steps it really takes, not by a worst case 25 times larger.
TEST_F(CloudFieldFixture, AFieldTheWalkCanFillIsFilledAndOneTooFineIsGivenUp) {
    const auto map = uniformMap(colors::white);
    const glm::vec3 start(0.0f), end(1000.0f, 0.0f, 1000.0f);
    // Calls the walk directly, without a scene, so a field this dense costs no game objects.
    const auto spots = cloudField(2.0f, start, end, *map, 1);
    EXPECT_GT(spots.size(), 50'000u) << "about a hundred thousand steps fill it";
    EXPECT_TRUE(log.errors.empty());
    // The last argument caps the number of steps. Past the cap the result is empty, not a field
    // filled part of the way.
    EXPECT_TRUE(cloudField(2.0f, start, end, *map, 1, 20'000).empty());
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("too fine"), std::string::npos);
}

TEST(CloudsContent, TheShippedFieldGivesEveryLevelAFewHundredClouds) {
    Random::seed(1);
    const CloudsContent& content = cloudsContent();
    auto map = makeCloudHeightMap(content.heightMap);
    int present = 0;
    // kCloudCoverage is the green level from which a pixel counts as cloud, while the coverage in
    // the content is the share of such pixels. The map has to be made so that the two agree to
    // within one percent.
    for (int y = 0; y < map->height(); ++y)
        for (int x = 0; x < map->width(); ++x) present += map->getPixel(x, y).g >= kCloudCoverage;
    EXPECT_NEAR(present / float(map->width() * map->height()), content.heightMap.coverage, 0.01f);

    const auto spots =
        cloudField(content.density, content.startPos, content.endPos, *map, content.puffVariants);
    // The spots depend on random steps, so a range is checked and not an exact number. A change to
    // the content's density or coverage can push the count out of it.
    EXPECT_GT(spots.size(), 150u);
    EXPECT_LT(spots.size(), 800u);
}

// Flattened to a tenth of their height by the field, the clouds still billow: a puff stands
// more than half as tall as a slab would.
TEST_F(CloudFieldFixture, TheShippedCloudsBillowInsteadOfLyingFlat) {
    Random::seed(1);
    GameObject* field = makeCloudField(engine, cloudsContent());
    backend.step();
    auto* generator = field->getComponent<CloudsGenerator>();
    ASSERT_GT(generator->cloudCount(), 0);
    const Transform* cloud = field->transform().children().front();
    ASSERT_FALSE(cloud->children().empty());
    const glm::vec3 slab = cloud->localScale();
    // Scales multiply down the hierarchy, component by component, which gives the puff's size in
    // the world.
    const glm::vec3 puff = slab * cloud->children().front()->localScale();
    EXPECT_EQ(slab.y, 10.0f) << "the field's own scale rule";
    // The cloud squashes y to 10, so a puff has to carry a y scale of at least 5 of its own to
    // stand 50 high.
    EXPECT_GE(puff.y, 5.0f * slab.y);
}

TEST(CloudsContent, TheHeightMapIsTheSameForTheSameParameters) {
    CloudMapParams p;
    p.width = 32;
    p.height = 16;
    CloudMapParams q = p;
    q.seed = 2;
    // Random is not seeded again between the two calls with the same parameters, so equal data
    // shows that the map depends on its parameters alone.
    const auto a = makeCloudHeightMap(p), again = makeCloudHeightMap(p),
               other = makeCloudHeightMap(q);
    EXPECT_EQ(a->data(), again->data());
    EXPECT_NE(a->data(), other->data());
}

// A faulty file and the place where the parser should report it. The path is a JSON pointer such
// as /field/end/0, and an empty one means the document itself.
struct BadClouds {
    const char* name;
    const char* json;
    const char* path;
};

class BadCloudsFile : public ::testing::TestWithParam<BadClouds> {};

TEST_P(BadCloudsFile, NamesTheFileThePathAndTheFault) {
    try {
        parseClouds(nlohmann::json::parse(GetParam().json), "clouds.json");
        // FAIL returns from the test instead of throwing, so the handler below does not see it. An
        // exception of another type is not caught here and fails the test as well.
        FAIL() << "accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "clouds.json");
        EXPECT_EQ(e.jsonPath(), GetParam().path);
        EXPECT_FALSE(e.fault().empty());
    }
}

// A correct height map member, joined to the text around it as adjacent string literals, so that
// those cases have just the one fault each is named for.
#define MAP R"("heightMap": {"width": 8, "height": 8, "seed": 1, "coverage": 0.3})"
// A missing member is reported at the object that should hold it, a bad vector at the element at
// fault: end x of -10 before start x of 0 gives /field/end/0. The huge seed is 2^64 - 1, which
// fits only an unsigned 64-bit integer and would turn into -1 in a signed one. The names become
// part of the test names, so they may hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadCloudsFile,
    ::testing::Values(
        BadClouds{"noField", "{" MAP "}", ""},
        BadClouds{"textDensity",
                  R"({"field": {"density": "thick", "start": [0,0,0], "end": [10,0,10]}, )" MAP "}",
                  "/field/density"},
        BadClouds{"endBeforeStart",
                  R"({"field": {"density": 5, "start": [0,0,0], "end": [-10,0,10]}, )" MAP "}",
                  "/field/end/0"},
        BadClouds{"tooFine",
                  R"({"field": {"density": 1, "start": [0,0,0], "end": [1e5,0,1e5]}, )" MAP "}",
                  "/field/density"},
        BadClouds{"coverageAboveOne",
                  R"({"field": {"density": 5, "start": [0,0,0], "end": [10,0,10]},
                      "heightMap": {"width": 8, "height": 8, "seed": 1, "coverage": 1.5}})",
                  "/heightMap/coverage"},
        BadClouds{"misspeltMember",
                  R"({"field": {"density": 5, "start": [0,0,0], "end": [10,0,10]}, )" MAP
                  R"(, "puffVariant": 3})",
                  "/puffVariant"},
        BadClouds{"seedBeyondEveryInteger",
                  R"({"field": {"density": 5, "start": [0,0,0], "end": [10,0,10]},
                      "heightMap": {"width": 8, "height": 8, "seed": 18446744073709551615,
                                    "coverage": 0.3}})",
                  "/heightMap/seed"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef MAP

}  // namespace

// ---------------------------------------------------------------- near clouds thin out

TEST(CloudFade, APuffFadesSmoothlyBetweenInsideItAndTwiceItsSizeAway) {
    // Nothing is drawn up to kGone, everything from kFull on, with half at 1.8. A distance that is
    // not a number counts as gone, so it never reaches a material as its alpha.
    const struct {
        float distance, alpha;
    } cases[] = {
        {0.0f, 0.0f},
        {1.0f, 0.0f},
        {CloudFade::kGone, 0.0f},
        {1.8f, 0.5f},
        {CloudFade::kFull, 1.0f},
        {5.0f, 1.0f},
        {std::nanf(""), 0.0f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CloudFade::fadeAt(c.distance), c.alpha, 1e-5f) << c.distance;
    EXPECT_LT(CloudFade::fadeAt(1.5f), CloudFade::fadeAt(2.1f));

    // The distance is measured on the puff's own box: its faces are at 1 whatever its shape.
    const Bounds flat{{-300, 140, -200}, {300, 160, 200}};
    EXPECT_NEAR(CloudFade::ellipsoidDistance(flat, {0, 170, 0}), 2.0f, 1e-5f);
    EXPECT_NEAR(CloudFade::ellipsoidDistance(flat, {600, 150, 0}), 2.0f, 1e-5f);
    EXPECT_NEAR(CloudFade::ellipsoidDistance(flat, {0, 150, -200}), 1.0f, 1e-5f);
}

TEST_F(CloudFieldFixture, TheCameraFlyingIntoACloudSeesItThinOutThenNotAtAll) {
    Random::seed(1);
    GameObject* field = makeCloudField(engine, cloudsContent());
    Camera* camera = nullptr;
    // The camera is in place before the first step, tagged as the main one; the fade is never
    // given it directly.
    engine.buildScope([&] {
        GameObject* o = engine.createObject("Camera");
        o->setTag("MainCamera");
        camera = o->addComponent<Camera>();
    });
    backend.step();
    auto* fade = field->getComponent<CloudFade>();
    ASSERT_NE(fade, nullptr);
    auto* puff = field->transform()
                     .children()
                     .front()
                     ->children()
                     .front()
                     ->gameObject()
                     .getComponent<MeshRenderer>();
    ASSERT_NE(puff, nullptr);
    // Measured once and used for every position below. That holds because the loop calls
    // lateUpdate itself and does not step the backend, so the field does not drift away from this
    // box.
    const Bounds box = puff->worldBounds();
    const glm::vec3 centre = box.center(), half = box.size() * 0.5f;

    // Walking in along the cloud's long axis, then back out: the drawn alpha follows.
    const float steps[] = {6.0f, 2.0f, 1.6f, 0.5f, 2.0f, 6.0f};
    for (float k : steps) {
        // An offset along x alone of k half widths puts the camera at an ellipsoid distance of k,
        // so fadeAt(k) is the fade to expect.
        camera->transform().setPosition(centre + glm::vec3(half.x * k, 0, 0));
        fade->lateUpdate();
        // 0.8 is the alpha of a cloud that is not faded at all.
        const float want = 0.8f * CloudFade::fadeAt(k);
        // A puff faded to nothing has its renderer switched off, not drawn with zero alpha, so
        // there is no alpha to compare.
        if (want <= 0.0f) {
            EXPECT_FALSE(puff->enabled()) << "inside the cloud at " << k;
            continue;
        }
        ASSERT_TRUE(puff->enabled()) << k;
        EXPECT_NEAR(puff->drawnMaterial()->color().a, want, 1e-4f) << k;
        // A puff that is partly faded needs an alpha of its own, as changing the shared material
        // would fade every cloud. Once back at full it must hold the shared one again.
        if (want >= 0.8f) {
            EXPECT_EQ(puff->sharedMaterial, fade->CloudMaterial) << "far clouds share one material";
        }
    }
    // The neighbours far away were never touched.
    auto* last = field->transform()
                     .children()
                     .back()
                     ->children()
                     .front()
                     ->gameObject()
                     .getComponent<MeshRenderer>();
    EXPECT_TRUE(last->enabled());
    EXPECT_EQ(last->sharedMaterial, fade->CloudMaterial);
}
