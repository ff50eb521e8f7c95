#pragma once
// Pulses a material's colour toward a target and back, twice, then leaves it on the
// target; the colour goes back to the start colour when the game quits, so a shared
// material is never left tinted.
#include <memory>

#include "platform/engine/Component.h"
#include "platform/render/Color.h"

namespace kes {

class Material;

class MaterialTintFader : public Component {
public:
    static MaterialTintFader* instance;

    std::shared_ptr<Material> targetMaterial;
    Color startColor = colors::white;
    Color targetColor{1, 1, 1, 0.5f};
    float fadeInDuration = 2.0f;
    float fadeOutDuration = 2.0f;
    Color currentColor = colors::white;
    int fadeCount = 0;

    MaterialTintFader();
    ~MaterialTintFader() override;
    void start() override;
    void onApplicationQuit() override;
    // Begins the pulse (a scene event calls it).
    void fader();
    Sequence FadeInOut();

private:
    void paint(Color c);
};

}  // namespace kes
