// The control-layout editor, reached from the settings panel: the gameplay scene's
// movable controls over the dimmed sea, each carrying its slot's drag component.
#include <string>
#include <utility>
#include <vector>

#include "aircraft/ControlLayout.h"
#include "menus/MenuFocus.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "scenes/MenuSceneParts.h"

namespace kes::menuscene {

using ui::at;

namespace {

// Puts the editor's controls back at the scene's places after a reset.
class LayoutDefaults : public Component {
public:
    std::vector<std::pair<Ref<RectTransform>, glm::vec2>> places;
    void restore() {
        for (auto& [rt, at] : places)
            if (auto* r = rt.get()) r->anchoredPosition = at;
    }
};

struct Replica {
    const char* name;
    ui::Place place;
    const char* caption;
};

}  // namespace

GameObject* buildLayoutEditor(MenuBuild& b, GameObject* settingsPanel) {
    (void)settingsPanel;
    GameObject* canvas = ui::canvas(b.engine, "LayoutEditorCanvas", 20);
    GameObject* editor = screenPanel(canvas, "LayoutEditor", rgb(0x000000, 0.55f));
    auto* title = ui::label(editor, "Title", at({0.5f, 1}, {0, -44}, {900, 50}),
                            "Drag the controls where you want them", 32, kGold);
    title->bold = true;
    title->outline = true;

    // The gameplay scene's places for these controls (its controls layer, same anchors).
    const Replica replicas[] = {
        {"Joystick", at({0, 0}, {170, 170}, {220, 220}), "Stick"},
        {"FireControls", at({1, 0}, {-170, 150}, {300, 240}), "Gun and missiles"},
        {"RaceControls", at({1, 0}, {-420, 90}, {200, 120}), "Throttle"},
        {"RollControl", at({1, 0}, {-420, 220}, {110, 110}), "Roll"},
        {"AmmoReadout", at({1, 0}, {-40, 100}, {300, 40}), "Ammunition"},
        {"SpeedReadout", at({0, 0}, {170, 120}, {220, 40}), "Speed"},
    };
    GameObject* controls = ui::fill(editor, "Controls");
    auto* defaults = editor->addComponent<LayoutDefaults>();
    for (const auto& r : replicas) {
        auto* img = ui::panel(controls, r.name, r.place, rgb(0x4fa3ff, 0.35f));
        ui::label(obj(img), "Caption", at({0.5f, 0.5f}, {0, 0}, r.place.size), r.caption, 20,
                  colors::white)
            ->outline = true;
        int slot = 0;
        for (const auto& s : kLayoutControls)
            if (std::string(s.control) == r.name) slot = s.slot;
        addControlDrag(*obj(img), slot);
        defaults->places.push_back({img->rectTransform(), r.place.position});
    }

    wired(ui::button(editor, "ResetLayout", at({0.5f, 0.5f}, {-150, 40}, {260, 64}), "Reset layout",
                     kOrange),
          [defaults] {
              resetControlLayout();
              defaults->restore();
          });
    Button* done = wired(ui::button(editor, "closeLayoutEditor",
                                    at({0.5f, 0.5f}, {150, 40}, {260, 64}), "Done", kGreen),
                         [editor] { editor->setActive(false); });
    editor->setActive(false);
    backRoute(b, editor, done);
    return editor;
}

}  // namespace kes::menuscene
