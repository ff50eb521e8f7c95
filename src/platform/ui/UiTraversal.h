#pragma once
// Walks a canvas's graphics in draw order (later ones on top), with the clip rect (screen
// pixels, width 0 = none) of the masks above each. Nested canvases are left to their own walk.
#include <functional>

#include "platform/ui/RectTransform.h"

namespace kes {

class Canvas;
class Graphic;

void forEachGraphic(Canvas& canvas, const std::function<void(Graphic&, const Rect& clip)>& visit);
Rect intersect(const Rect& a, const Rect& b);

}  // namespace kes
