#pragma once
// A picture of a jet's 3D model for the interface: the mesh drawn in three-quarter view
// into a texture on the CPU, flat shaded with its own colours, so it shows the same on
// every backend (the headless one included).
#include <memory>

namespace kes {

class Mesh;
class Sprite;

std::shared_ptr<Sprite> jetPortrait(const Mesh& mesh, int size = 256);

}  // namespace kes
