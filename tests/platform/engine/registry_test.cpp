// Parts registered with an engine by type.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"

using namespace kes;

namespace {

// Two unrelated types, to show that a lookup by one never returns the other.
struct Answer {
    int value = 0;
};
struct Other {};

TEST(Registry, ThePartLivesAsLongAsItsRegistrationAndTheLatestOfATypeIsFound) {
    Engine engine;
    Registry& registry = engine.registry();
    EXPECT_EQ(registry.find<Answer>(), nullptr);
    // The registry hands back these very addresses. Declared before the registrations, the parts
    // are destroyed after them.
    Answer first{1}, second{2};
    Other other;
    auto a = registry.add(first);
    auto o = registry.add(other);
    EXPECT_EQ(registry.find<Answer>(), &first);
    EXPECT_EQ(registry.find<Other>(), &other);
    {
        // Leaving this block withdraws second. First was already dropped inside it, so no Answer
        // is left to fall back on.
        auto b = registry.add(second);
        EXPECT_EQ(registry.find<Answer>(), &second);
        a.reset();
        EXPECT_EQ(registry.find<Answer>(), &second) << "dropping an older one keeps the latest";
    }
    EXPECT_EQ(registry.find<Answer>(), nullptr);
    EXPECT_EQ(registry.find<Other>(), &other);

    Registry::Registration moved = std::move(o);
    EXPECT_FALSE(o);
    EXPECT_EQ(registry.find<Other>(), &other);
    moved = Registry::Registration();
    EXPECT_EQ(registry.find<Other>(), nullptr) << "replaced, the old registration is withdrawn";
}

TEST(Registry, EachEngineHasItsOwn) {
    Engine one, two;
    Answer answer;
    // The registration must be kept in a variable; a discarded one would withdraw the part at
    // once.
    auto r = one.registry().add(answer);
    EXPECT_EQ(one.registry().find<Answer>(), &answer);
    EXPECT_EQ(two.registry().find<Answer>(), nullptr);
}

}  // namespace
