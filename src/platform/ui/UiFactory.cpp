/*
 * Builds ready-wired widgets out of engine objects. The builders stack on each other: element
 * makes a placed child, image adds a sprite to it, panel turns that into a sliced background, and
 * button, slider, scrollbar and scrollView start from a panel and attach their controlling
 * component to the same object. Icons, fills and handles have raycastTarget off, so pointer hits
 * land on the background that carries the controller. Each builder returns a plain pointer to
 * something its object holds, so callers do not delete it.
 */
#include "platform/ui/UiFactory.h"

#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"

namespace kes::ui {

namespace {

// Pins the element to one point of the parent. The pivot equals the anchor, so the offset runs
// between matching points: anchor {1, 0.5} with position {-6, 0} leaves the element's right edge 6
// units inside the parent's right edge. Both anchors coincide, which makes sizeDelta the actual
// size.
RectTransform* place(GameObject* o, const Place& p) {
    auto* rt = o->getComponent<RectTransform>();
    if (!rt) rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = p.anchor;
    rt->anchoredPosition = p.position;
    rt->sizeDelta = p.size;
    return rt;
}

GameObject* child(GameObject* parent, const std::string& name) {
    return parent->engine().createObject(name, &parent->transform());
}

}  // namespace

// Makes a root object with no parent. It is returned as a GameObject so that it can be passed
// straight on as the `parent` of the other builders.
GameObject* canvas(Engine& engine, const std::string& name, int sortingOrder,
                   glm::vec2 referenceResolution) {
    GameObject* o = engine.createObject(name);
    o->addComponent<RectTransform>();
    auto* c = o->addComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->referenceResolution = referenceResolution;
    return o;
}

GameObject* element(GameObject* parent, const std::string& name, Place p) {
    GameObject* o = child(parent, name);
    place(o, p);
    return o;
}

GameObject* fill(GameObject* parent, const std::string& name) {
    GameObject* o = child(parent, name);
    // With stretched anchors sizeDelta is no longer a size but a difference from the parent's
    // size, which is why button and scrollView later give it negative values to make insets.
    o->addComponent<RectTransform>()->stretchToParent();
    return o;
}

Image* panel(GameObject* parent, const std::string& name, Place p, Color color) {
    Image* img = image(parent, name, p, roundedRectSprite(), color);
    // Sliced drawing keeps the rounded corners from being stretched along with the panel.
    img->type = ImageType::Sliced;
    return img;
}

Image* image(GameObject* parent, const std::string& name, Place p, std::shared_ptr<Sprite> sprite,
             Color color) {
    GameObject* o = element(parent, name, p);
    auto* img = o->addComponent<Image>();
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

Image* icon(GameObject* parent, const std::string& name, Place p, Icon which, Color color) {
    Image* img = image(parent, name, p, iconSprite(which), color);
    img->preserveAspect = true;
    // Lets hits pass through to whatever the icon decorates.
    img->raycastTarget = false;
    return img;
}

Text* label(GameObject* parent, const std::string& name, Place p, const std::string& text,
            float fontSize, Color color, TextAnchor alignment) {
    GameObject* o = element(parent, name, p);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// `withIcon` may be null for a text-only button. It is read during the call and not kept.
Button* button(GameObject* parent, const std::string& name, Place p, const std::string& text,
               Color color, Icon* withIcon) {
    Image* bg = panel(parent, name, p, color);
    GameObject* o = &bg->gameObject();
    auto* b = o->addComponent<Button>();
    b->targetGraphic = bg;
    const float h = p.size.y;
    float textLeft = 0.0f;
    if (withIcon) {
        // Sizes follow the button's height: at 60 high the icon is 42 square and begins 9 units
        // from the left edge, ending at 51.
        icon(o, "Icon", at({0.0f, 0.5f}, {h * 0.15f, 0.0f}, {h * 0.7f, h * 0.7f}), *withIcon);
        o->transform().find("Icon")->gameObject().getComponent<RectTransform>()->pivot = {0.0f,
                                                                                          0.5f};
        textLeft = h * 0.8f;
    }
    GameObject* lo = fill(o, "Label");
    auto* lrt = lo->getComponent<RectTransform>();
    // Shrinks the label and shifts it right by half of textLeft, which moves only its left edge
    // past the icon. With a centred pivot and height 60, textLeft is 48, the label is 56 narrower
    // than the button, and the margins come to 52 on the left and 4 on the right. Without an icon
    // both margins are 4.
    lrt->sizeDelta = {-textLeft - 8.0f, 0.0f};
    lrt->anchoredPosition = {textLeft * 0.5f, 0.0f};
    auto* t = lo->addComponent<Text>();
    t->text = text;
    // Grows with the button up to a cap: height 60 gives 27, and anything from about 67 up gives
    // 30.
    t->fontSize = std::min(30.0f, h * 0.45f);
    t->bold = true;
    t->bestFit = true;
    t->wrap = false;
    return b;
}

Button* iconButton(GameObject* parent, const std::string& name, Place p, Icon which, Color color) {
    Image* bg = image(parent, name, p, circleSprite(), color);
    auto* b = bg->gameObject().addComponent<Button>();
    b->targetGraphic = bg;
    // The icon takes 58% of the circle in each direction, so a 100 unit button holds a 58 unit
    // icon.
    icon(&bg->gameObject(), "Icon", at({0.5f, 0.5f}, {0, 0}, p.size * 0.58f), which);
    return b;
}

Slider* slider(GameObject* parent, const std::string& name, Place p, float value) {
    Image* track = panel(parent, name, p, rgb(0x0f1720, 0.85f));
    GameObject* o = &track->gameObject();
    GameObject* fillObj = fill(o, "Fill");
    auto* fillImg = fillObj->addComponent<Image>();
    fillImg->sprite = roundedRectSprite();
    fillImg->type = ImageType::Sliced;
    fillImg->color = rgb(0x3fa7f0);
    fillImg->raycastTarget = false;
    GameObject* handleObj =
        element(o, "Handle", at({0.5f, 0.5f}, {0, 0}, {p.size.y * 1.5f, p.size.y * 0.5f}));
    auto* handleImg = handleObj->addComponent<Image>();
    handleImg->sprite = circleSprite();
    // Keeps the circle round although the handle's rect is three times as wide as it is high.
    handleImg->preserveAspect = true;
    handleImg->raycastTarget = false;
    auto* s = o->addComponent<Slider>();
    // The tint target is the handle, while the slider itself sits on the track, whose graphic is
    // the one that takes the hits.
    s->targetGraphic = handleImg;
    s->fillRect = fillObj->getComponent<RectTransform>();
    s->handleRect = handleObj->getComponent<RectTransform>();
    // Set last, once the fill and handle rects are connected.
    s->setValueWithoutNotify(value);
    return s;
}

Scrollbar* scrollbar(GameObject* parent, const std::string& name, Place p,
                     ScrollbarDirection direction) {
    Image* track = panel(parent, name, p, rgb(0x0f1720, 0.7f));
    GameObject* o = &track->gameObject();
    GameObject* handleObj = fill(o, "Handle");
    auto* handleImg = handleObj->addComponent<Image>();
    handleImg->sprite = roundedRectSprite();
    handleImg->type = ImageType::Sliced;
    handleImg->color = rgb(0xb9c4cf);
    handleImg->raycastTarget = false;
    auto* s = o->addComponent<Scrollbar>();
    s->direction = direction;
    s->targetGraphic = handleImg;
    s->handleRect = handleObj->getComponent<RectTransform>();
    // Begins at the 1 end of the range, again only after the handle is connected.
    s->setValueWithoutNotify(1.0f);
    return s;
}

ScrollRect* scrollView(GameObject* parent, const std::string& name, Place p,
                       glm::vec2 contentSize) {
    Image* bg = panel(parent, name, p, rgb(0x14202c, 0.85f));
    GameObject* o = &bg->gameObject();
    GameObject* view = fill(o, "Viewport");
    auto* vrt = view->getComponent<RectTransform>();
    // Insets the viewport to leave room for the bar. With a centred pivot, 36 less width and a
    // shift of -12 give margins of 6 on the left and 30 on the right, and 12 less height gives 6
    // above and below. The bar below is 18 wide and 6 from the right edge, so 6 units stay free
    // between it and the viewport.
    vrt->sizeDelta = {-36.0f, -12.0f};
    vrt->anchoredPosition = {-12.0f, 0.0f};
    // The mask clips this object's own graphics and everything beneath it, for painting and for
    // hit tests alike.
    view->addComponent<RectMask>();
    // An invisible graphic so drags on empty parts of the list still reach the view.
    view->addComponent<Image>()->color = Color(0, 0, 0, 0);
    GameObject* content = child(view, "Content");
    auto* crt = content->addComponent<RectTransform>();
    // Both anchors lie on the viewport's top edge, so the content takes the viewport's width and
    // has its height from contentSize.y. The pivot at the top makes a later height change extend
    // it downwards and leaves the first row in place.
    crt->anchorMin = {0.0f, 1.0f};
    crt->anchorMax = {1.0f, 1.0f};
    crt->pivot = {0.5f, 1.0f};
    crt->sizeDelta = {0.0f, contentSize.y};
    Scrollbar* bar =
        scrollbar(o, "Scrollbar", at({1.0f, 0.5f}, {-6.0f, 0.0f}, {18.0f, p.size.y - 12.0f}));
    bar->gameObject().getComponent<RectTransform>()->pivot = {1.0f, 0.5f};
    auto* sr = o->addComponent<ScrollRect>();
    sr->content = crt;
    sr->viewport = vrt;
    sr->verticalScrollbar = bar;
    return sr;
}

Image* fillImage(GameObject* parent, const std::string& name, Place p, FillMethod method,
                 float amount, Color color, std::shared_ptr<Sprite> sprite) {
    Image* img = image(parent, name, p, std::move(sprite), color);
    img->type = ImageType::Filled;
    // The method and type are in place before the amount is set.
    img->fillMethod = method;
    img->setFillAmount(amount);
    img->raycastTarget = false;
    return img;
}

RawImage* rawImage(GameObject* parent, const std::string& name, Place p,
                   std::shared_ptr<Texture> texture) {
    GameObject* o = element(parent, name, p);
    auto* r = o->addComponent<RawImage>();
    r->texture = std::move(texture);
    r->raycastTarget = false;
    return r;
}

}  // namespace kes::ui
