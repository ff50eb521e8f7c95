// The control-layout editor, reached from the settings panel: the gameplay scene's
// movable controls over the dimmed sea, each carrying its slot's drag component.
#include <string>
#include <utility>
#include <vector>

#include "aircraft/ControlLayout.h"
#include "menus/MenuBits.h"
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
    // Each control with its default anchored position, filled while the editor is built. Ref is
    // used because a control may be gone by the time of a reset; restore then skips that entry.
    std::vector<std::pair<Ref<RectTransform>, glm::vec2>> places;
    void restore() {
        for (auto& [rt, at] : places)
            if (auto* r = rt.get()) r->anchoredPosition = at;
    }
};

// The control as the player sees it in a level, drawn without its workings.
void look(GameObject* o, const std::string& name, glm::vec2 size) {
    const Color white = rgb(0xffffff, 0.7f);
    auto disc = [&](const char* n, glm::vec2 pos, float d, Icon icon, Color c) {
        auto* img = ui::image(o, n, at({0.5f, 0.5f}, pos, {d, d}), circleSprite(), c);
        // The drawn parts let presses through to the panel behind them, which is the object that
        // carries the drag component.
        img->raycastTarget = false;
        ui::icon(obj(img), "Icon", at({0.5f, 0.5f}, {0, 0}, {d * 0.58f, d * 0.58f}), icon);
    };
    // The names are those of the replica table in buildLayoutEditor. A name not handled here falls
    // to the last branch, where anything but AmmoReadout gets the speed text, so a new control
    // needs its own branch.
    if (name == "Joystick") {
        ui::image(o, "Ring", at({0.5f, 0.5f}, {0, 0}, size), ringSprite(), white)->raycastTarget =
            false;
        ui::image(o, "Knob", at({0.5f, 0.5f}, {0, 0}, {90, 90}), circleSprite(), white)
            ->raycastTarget = false;
    } else if (name == "FireControls") {
        disc("Gun", {50, -20}, 120, Icon::Crosshair, kRed);
        disc("Missile", {-80, 60}, 90, Icon::Arrow, kBlue);
    } else if (name == "RaceControls") {
        disc("Boost", {-50, 0}, 70, Icon::Plus, kGreen);
        disc("Brake", {50, 0}, 70, Icon::Back, kRed);
    } else if (name == "RollControl") {
        disc("Roll", {0, 0}, 90, Icon::Replay, kOrange);
    } else {
        // Fixed sample text: it shows how much room the read-out takes and is not updated.
        ui::label(o, "Text", at({0.5f, 0.5f}, {0, 0}, size),
                  name == "AmmoReadout" ? "GUN 500   MISSILES 4" : "SPEED 240", 20, rgb(0xdddddd));
    }
}

// The name selects both the drawing in look and the slot; place is the starting position as well
// as the one a reset returns to.
struct Replica {
    const char* name;
    ui::Place place;
    const char* caption;
};

}  // namespace

GameObject* buildLayoutEditor(MenuBuild& b, GameObject* settingsPanel) {
    (void)settingsPanel;
    // A canvas of its own, because the menu's canvas is switched off while the editor is open and
    // would take the editor with it.
    GameObject* canvas = ui::canvas(b.engine, "LayoutEditorCanvas", 20);
    GameObject* editor = screenPanel(canvas, "LayoutEditor", rgb(0x000000, 0.35f));
    auto* title = ui::label(editor, "Title", at({0.5f, 1}, {0, -18}, {900, 50}),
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
        auto* img = ui::panel(controls, r.name, r.place, rgb(0x4fa3ff, 0.18f));
        GameObject* o = obj(img);
        look(o, r.name, r.place.size);
        auto* caption = ui::label(o, "Caption", at({0.5f, 1}, {0, 26}, {r.place.size.x + 60, 24}),
                                  r.caption, 18, rgb(0xffe08a));
        caption->outline = true;
        // The slot is looked up by control name. A replica's name therefore has to be spelled as
        // in kLayoutControls; otherwise the slot stays 0.
        int slot = 0;
        for (const auto& s : kLayoutControls)
            if (std::string(s.control) == r.name) slot = s.slot;
        addControlDrag(*o, slot);
        // Stores the table's position and not the control's present one, so a position applied by
        // the drag component just added cannot be taken for the default.
        defaults->places.push_back({img->rectTransform(), r.place.position});
    }

    // While the editor is open the menu's own panels make way for the level view.
    GameObject* menuCanvas = b.canvas;
    // Captures the canvas pointer by value, because b is only a reference to the build state and
    // this runs later, when the editor is shown.
    editor->addComponent<OnShown>()->call = [menuCanvas] { menuCanvas->setActive(false); };
    wired(ui::button(editor, "ResetLayout", at({0.5f, 1}, {-150, -84}, {260, 60}), "Reset layout",
                     kOrange),
          [defaults] {
              // The replicas are moved last, so the screen ends at the table's places whatever the
              // first call does to them.
              resetControlLayout();
              defaults->restore();
          });
    // Reverses what opening did: hiding the editor alone would leave the menu's canvas off and
    // nothing of either on screen.
    Button* done = wired(ui::button(editor, "closeLayoutEditor",
                                    at({0.5f, 1}, {150, -84}, {260, 60}), "Done", kGreen),
                         [editor, menuCanvas] {
                             editor->setActive(false);
                             menuCanvas->setActive(true);
                         });
    editor->setActive(false);
    // Done is passed as the way back because its handler also brings the menu's canvas back.
    backRoute(b, editor, done);
    return editor;
}

}  // namespace kes::menuscene
