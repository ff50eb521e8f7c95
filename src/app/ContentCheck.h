#pragma once
// The pre-flight check of every content file the game reads, before the first scene.
#include <ostream>

namespace kes {

// Reads levels, jets, rewards, clouds, services and the input map from contentDir();
// reports the first bad file on `err` with its file, JSON path and fault: false then.
bool checkContent(std::ostream& err);

}  // namespace kes
