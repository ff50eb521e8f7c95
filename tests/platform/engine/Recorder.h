/*
 * Each hook override appends a "label:hook" entry to a journal owned by the test, so the entries
 * of several recorders show the order of the engine's calls across objects.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace kes::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal_(journal), label_(std::move(label)) {}
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void onDisable() override { note("onDisable"); }
    void start() override { note("start"); }
    void update() override {
        if (recordFrames) note("update");
    }
    void fixedUpdate() override {
        if (recordFrames) note("fixedUpdate");
    }
    void lateUpdate() override {
        if (recordFrames) note("lateUpdate");
    }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationQuit() override { note("onApplicationQuit"); }

    // When false, only the three per-frame hooks go quiet; start and the others are still noted.
    bool recordFrames = true;

private:
    void note(const char* hook) { journal_.push_back(label_ + ":" + hook); }
    // Must outlive the recorder, because onDestroy still writes to it.
    Journal& journal_;
    std::string label_;
};

}  // namespace kes::test
