#pragma once
// The mode panel between the hangar and the level list: three modes of eight levels, each
// mode's progress, the second and third modes locked until opened; and the mission cards
// that record which of three missions the player picked.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Slider;

class modeSelection : public Component {
public:
    static modeSelection* instance;

    Ref<GameObject> levelSelection;
    Ref<GameObject> modeSelectionPanel;
    std::array<Ref<GameObject>, 3> bigModes;
    std::array<Ref<GameObject>, 3> modeSelected;
    int selectedModeId = 0;
    Ref<Slider> progressSlider;
    float currentModeProgress = 0.0f;
    Ref<GameObject> startBtn;
    Ref<GameObject> unlockWithAdsBtn;
    Ref<GameObject> modetut;
    Ref<GameObject> mode2Lock, mode3Lock;
    Ref<GameObject> modeCompleted;

    modeSelection();
    ~modeSelection() override;
    void start() override;
    void onEnable() override;

    void modeBtn(int btnId);
    void PlayMode();
    void unlockMode();
    void checkModePogress();
    void setLocks();
};

class MissionsSelect : public Component {
public:
    Ref<GameObject> Missions1, Missions2, Missions3;
    Ref<GameObject> lvlSelTut;

    void Miss1();
    void Miss2();
    void Miss3();
    void BacktoMission();

private:
    void pick(int mission);
};

}  // namespace kes
