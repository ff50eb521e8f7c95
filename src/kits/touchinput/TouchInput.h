#pragma once
// The touch-input kit: the named axes ("Mouse X", "Mouse Y", "Horizontal") and buttons
// ("Fire1", "Fire4", "Roll") the game reads. On-screen sticks and buttons feed them by
// touch or mouse, the desktop's keys, mouse and gamepad feed the same names through the
// input map (content/input.json), and scripts hold buttons and set axes the same way.
//
// A button is held while any source holds it; it is "down" in the frame its hold began
// and "up" in the frame it ended. A change fed between frames counts for the next frame.
// An axis is the sum of its sources.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/InputMap.h"

namespace kes {

class TouchInput : public System {
public:
    // Who holds a button or sets an axis: each on-screen control uses its own address.
    using SourceId = std::uintptr_t;
    static constexpr SourceId kScriptSource = 1;

    // Starts with the built-in map; the game loads content/input.json over it.
    TouchInput();
    // The engine's kit, added the first time something needs one (with the map file
    // loaded; a bad file is reported to the error log and the built-in map is used).
    static TouchInput& of(Engine& engine);
    static TouchInput* find(const Engine& engine);
    // The current engine's kit (added when missing).
    static TouchInput& current();

    void setMap(InputMap map) { map_ = std::move(map); }
    const InputMap& map() const { return map_; }

    // --- Reading, this frame ---
    float axis(std::string_view name) const;
    bool button(std::string_view name) const;
    bool buttonDown(std::string_view name) const;
    bool buttonUp(std::string_view name) const;
    // The first touch, else the mouse; screen pixels from the bottom-left corner.
    glm::vec2 pointerPosition() const;
    bool pointerHeld() const;
    int touchCount() const;
    const std::vector<Touch>& touches() const;
    // Device tilt in g (zero where there is no accelerometer).
    glm::vec3 acceleration() const;

    // --- Feeding ---
    void holdButton(std::string_view name, SourceId source, bool down);
    // A value of 0 removes the source.
    void setAxis(std::string_view name, SourceId source, float value);
    // Lets go of everything the source holds.
    void releaseAll(SourceId source);
    // Scripts: the same paths as a player's finger.
    void scriptHold(std::string_view name, bool down) { holdButton(name, kScriptSource, down); }
    void scriptAxis(std::string_view name, float value) { setAxis(name, kScriptSource, value); }

    void beginFrame(double realDt) override;
    void render() override { inFrame_ = false; }

private:
    struct ButtonState {
        std::vector<SourceId> holders;
        bool desktop = false;
        bool held = false;
        std::int64_t downFrame = -1, upFrame = -1;
    };
    struct AxisState {
        std::map<SourceId, float> sources;
        float desktop = 0.0f;
        float keyValue = 0.0f;
    };
    // Reads the desktop devices once a frame, on first use.
    void poll() const;
    std::int64_t frame() const;
    std::int64_t stamp() const { return inFrame_ ? frame() : frame() + 1; }
    static void settle(ButtonState& b, std::int64_t stamp);
    ButtonState& buttonState(std::string_view name) const;
    AxisState& axisState(std::string_view name) const;

    InputMap map_;
    mutable std::map<std::string, ButtonState, std::less<>> buttons_;
    mutable std::map<std::string, AxisState, std::less<>> axes_;
    mutable std::int64_t polledFrame_ = -1;
    mutable double polledAt_ = 0.0;
    bool inFrame_ = false;
};

}  // namespace kes
