#pragma once
// A headless engine with device input and the UI system on a 1280 x 720 screen, and a
// canvas whose units equal pixels.
#include <memory>

#include <gtest/gtest.h>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/input/DeviceInput.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiSystem.h"

namespace kes::test {

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        input = engine.addSystem(std::make_unique<DeviceInput>());
        input->setScreenSize({1280, 720});
        ui = engine.addSystem(std::make_unique<UiSystem>());
        engine.buildScope([&] { canvas = ui::canvas(engine, "Canvas", 0); });
    }
    // A button with its rect's bottom-left corner at (x, y) in pixels.
    Button* button(const std::string& name, float x, float y, float w = 200, float h = 60,
                   GameObject* parent = nullptr) {
        Button* b = nullptr;
        engine.buildScope([&] {
            b = ui::button(parent ? parent : canvas, name, ui::at({0, 0}, {x, y}, {w, h}), name);
        });
        return b;
    }
    void frames(int n = 1) { backend.run(n); }
    void mouseClick(glm::vec2 p) {
        input->feedMouseMove(p);
        input->feedMouseButton(MouseButton::Left, true);
        frames();
        input->feedMouseButton(MouseButton::Left, false);
        frames();
    }
    void tap(int id, glm::vec2 p) {
        input->feedTouch(id, p, TouchPhase::Began);
        frames();
        input->feedTouch(id, p, TouchPhase::Ended);
        frames();
    }

    Engine engine;
    HeadlessBackend backend{engine};
    DeviceInput* input = nullptr;
    UiSystem* ui = nullptr;
    GameObject* canvas = nullptr;
};

}  // namespace kes::test
