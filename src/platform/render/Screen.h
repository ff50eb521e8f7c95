#pragma once
// The size of the window's drawable area in pixels (1280 x 720 when nothing set it).
#include <glm/glm.hpp>

namespace kes {

class Screen {
public:
    static int width();
    static int height();
    static glm::ivec2 size();
};

}  // namespace kes
