/*
 * Checks when fetched switches become readable and what a failed fetch leaves behind. A source
 * handed to RemoteSettings supplies the values, FetchAndActivate starts a fetch, and the next step
 * of the headless backend runs the completion. Only after that step do GetBool and the static
 * boolean() give the new values, so the tests step a frame before they look. A fetch that fails
 * reports an error and leaves the values activated earlier in place.
 */
#include "platform/services/RemoteSettings.h"

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/store/TempFolder.h"

namespace kes {
namespace {

TEST(RemoteSettings, ASwitchNeverFetchedReadsFalse) {
    Engine engine;
    EXPECT_FALSE(RemoteSettings::boolean("show_banner")) << "no service at all";
    auto* remote = engine.addSystem(std::make_unique<RemoteSettings>(
        std::make_unique<FixedRemoteSource>(std::map<std::string, bool>{{"show_banner", true}})));
    // The source already holds true for this key, but no fetch has been started, so both the
    // instance and the static reading still give false.
    EXPECT_FALSE(remote->GetBool("show_banner"));
    EXPECT_FALSE(RemoteSettings::boolean("show_banner"));
}

TEST(RemoteSettings, FetchAndActivateCompletesOnTheNextFrame) {
    Engine engine;
    HeadlessBackend backend(engine);
    auto* remote = engine.addSystem(std::make_unique<RemoteSettings>(
        std::make_unique<FixedRemoteSource>(std::map<std::string, bool>{
            {"kestrovane_fail_retry_inter_ad_active", true}, {"show_banner", false}})));
    int calls = 0;
    remote->FetchAndActivate([&](const RemoteSettings::Completion& c) {
        ++calls;
        EXPECT_TRUE(c.activated);
        EXPECT_EQ(c.fetch.status, FetchStatus::Success);
    });
    EXPECT_FALSE(remote->GetBool("kestrovane_fail_retry_inter_ad_active"))
        << "nothing changes until the completion runs";
    EXPECT_TRUE(remote->fetchPending());
    // This frame runs the completion, which counts into a local captured by reference; the second
    // step below shows that the callback is not run again.
    backend.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(RemoteSettings::boolean("kestrovane_fail_retry_inter_ad_active"));
    EXPECT_FALSE(RemoteSettings::boolean("show_banner"));
    backend.step();
    EXPECT_EQ(calls, 1) << "one completion per fetch";
}

TEST(RemoteSettings, TheFileSourceReadsBooleansAndAFailedFetchKeepsTheActiveValues) {
    test::TempFolder dir;
    const auto file = dir / "remote.json";
    test::writeBytes(file, R"({"a": true, "b": "yes", "c": false})");
    Engine engine;
    HeadlessBackend backend(engine);
    auto* remote = engine.addSystem(
        std::make_unique<RemoteSettings>(std::make_unique<JsonFileRemoteSource>(file)));
    remote->FetchAndActivate();
    backend.step();
    EXPECT_TRUE(remote->GetBool("a"));
    EXPECT_FALSE(remote->GetBool("b")) << "a value that is not a boolean is skipped";
    EXPECT_FALSE(remote->GetBool("c"));

    // The file now fails to parse, after a fetch that activated "a" as true, so a failure that
    // cleared the values would show up in GetBool below.
    test::writeBytes(file, "{ not json");
    RemoteSettings::Completion seen;
    remote->FetchAndActivate([&](const RemoteSettings::Completion& c) { seen = c; });
    backend.step();
    EXPECT_EQ(seen.fetch.status, FetchStatus::Failure);
    EXPECT_FALSE(seen.activated);
    EXPECT_FALSE(seen.fetch.error.empty());
    EXPECT_TRUE(remote->GetBool("a")) << "the last activated values stay";

    std::filesystem::remove(file);
    remote->FetchAndActivate([&](const RemoteSettings::Completion& c) { seen = c; });
    backend.step();
    EXPECT_EQ(seen.fetch.status, FetchStatus::Failure) << "no file, as on a first run offline";
}

}  // namespace
}  // namespace kes
