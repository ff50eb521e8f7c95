#pragma once
// A general loader: loads a scene in the background with its activation held back, shows
// the time it has been on screen as a bar and a percentage, and lets the scene in once
// the load is ready, the minimum time has passed and it is allowed to continue.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Slider;
class Text;

class SceneLoader : public Component {
public:
    std::string sceneName_s;
    Ref<Slider> loadingBar_I;
    Ref<Text> loadingVal;
    bool executeInStart = false;
    bool autoLoadNextSceneOnComplete = false;
    float waitTimeToLoad = 5.0f;
    float sceneLoaderEnabledTime = 0.0f;  // seconds (scaled) since the loader was shown

    void onEnable() override;
    void start() override;
    void update() override;

    void LoadScene();
    void LoadScene(const std::string& sceneName);
    void TapToContinue();

private:
    Sequence load(std::string scene);
    void show(float fraction);
};

// The percentage the loader shows for a fraction: "0%" .. "100%", no decimals.
std::string loaderPercent(float fraction);

}  // namespace kes
