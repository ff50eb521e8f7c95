#pragma once
// Stand-ins for the menu scene "DidivarovuDoda" and the loading scene "Loading" until the
// real ones exist: the menu picks an open level and an owned jet and starts play; the
// loading scene shows a 5 s bar and opens the gameplay scene.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Engine;
class Image;
class Text;

class PlaceholderMenu : public Component {
public:
    Ref<Text> levelLabel, jetLabel, coinsLabel, noteLabel;

    void start() override;
    void update() override;
    // Stores the level and loads "Loading".
    void play();
    void changeLevel(int step);
    void changeJet(int step);

    int level() const { return level_; }
    int jet() const { return jet_; }

private:
    int level_ = 1;
    int jet_ = 0;
};

class PlaceholderLoading : public Component {
public:
    Ref<Image> bar;
    float duration = 5.0f;

    void start() override;
    void update() override;

private:
    float elapsed_ = 0.0f;
    bool loading_ = false;
};

void buildPlaceholderMenuScene(Engine& engine);
void buildPlaceholderLoadingScene(Engine& engine);
// Registers the two stand-ins, leaving alone any real scene already registered by name.
void registerPlaceholderScenes(Engine& engine);

}  // namespace kes
