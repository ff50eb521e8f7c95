#pragma once
namespace kes {
class Engine;
// Every mesh, environment, widget kind and icon of the front end in one view, so that
// drawing can be judged from a single screenshot ("showcase").
void buildShowcaseScene(Engine& engine);
}  // namespace kes
