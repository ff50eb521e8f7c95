#pragma once
// Shortcuts for scene builders: each makes an object with a RectTransform and the widget,
// placed by anchors (fractions of the parent) and an offset and size in canvas units.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace kes {

class Engine;
class GameObject;
class Transform;

namespace ui {

struct Place {
    glm::vec2 anchor{0.5f, 0.5f};  // anchorMin = anchorMax = anchor (and pivot)
    glm::vec2 position{0.0f};
    glm::vec2 size{100.0f, 100.0f};
};
// Anchored at a point of the parent.
inline Place at(glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    return {anchor, position, size};
}

GameObject* canvas(Engine& engine, const std::string& name, int sortingOrder = 0,
                   glm::vec2 referenceResolution = {1280, 720});
// A bare element (a group) with a RectTransform.
GameObject* element(GameObject* parent, const std::string& name, Place place);
// An element filling its parent.
GameObject* fill(GameObject* parent, const std::string& name);
Image* panel(GameObject* parent, const std::string& name, Place place,
             Color color = rgb(0x1e2a38, 0.9f));
Image* image(GameObject* parent, const std::string& name, Place place,
             std::shared_ptr<Sprite> sprite, Color color = colors::white);
Image* icon(GameObject* parent, const std::string& name, Place place, Icon which,
            Color color = colors::white);
Text* label(GameObject* parent, const std::string& name, Place place, const std::string& text,
            float fontSize = 28.0f, Color color = colors::white,
            TextAnchor alignment = TextAnchor::MiddleCenter);
// A rounded button with a centred label (and an icon at its left when given).
Button* button(GameObject* parent, const std::string& name, Place place, const std::string& text,
               Color color = rgb(0x2f80d0), Icon* withIcon = nullptr);
// A button that is only an icon.
Button* iconButton(GameObject* parent, const std::string& name, Place place, Icon which,
                   Color color = rgb(0x2f80d0));
Slider* slider(GameObject* parent, const std::string& name, Place place, float value = 0.5f);
Scrollbar* scrollbar(GameObject* parent, const std::string& name, Place place,
                     ScrollbarDirection direction = ScrollbarDirection::BottomToTop);
// A scroll view with a viewport, a content element of contentSize and a vertical scrollbar.
ScrollRect* scrollView(GameObject* parent, const std::string& name, Place place,
                       glm::vec2 contentSize);
// A filled image (horizontal bar or radial dial).
Image* fillImage(GameObject* parent, const std::string& name, Place place, FillMethod method,
                 float amount, Color color = colors::white,
                 std::shared_ptr<Sprite> sprite = nullptr);
RawImage* rawImage(GameObject* parent, const std::string& name, Place place,
                   std::shared_ptr<Texture> texture);

}  // namespace ui
}  // namespace kes
