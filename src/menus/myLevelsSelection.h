#pragma once
// The level list: the eight levels of the chosen mode with their locks, the picked
// level's highlight, the objective panel, the rewarded unlock of the first locked level
// and the start button that loads "Loading".
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Scrollbar;
class Text;

class myLevelsSelection : public Component {
public:
    static myLevelsSelection* instance;

    // Entry i is level i+1 of the mode: child 0 the highlight, child 2 the anchor of the
    // rewarded-unlock button.
    std::vector<Ref<GameObject>> levels;
    Ref<GameObject> startmission;
    Ref<GameObject> rewardedButton;
    Ref<GameObject> scrollView;
    int levelToUnlock = 0;
    std::array<Ref<Text>, 3> levelObj;
    Ref<GameObject> objectivePanel;
    std::vector<std::string> levelObj1, levelObj2, levelObj3;
    int mlevelNum = 0;
    Ref<GameObject> levelseltut;
    Ref<Text> sliderVal;
    Ref<Scrollbar> bar;
    std::array<Ref<GameObject>, 3> modeName;

    myLevelsSelection();
    ~myLevelsSelection() override;
    void start() override;
    void onEnable() override;
    void update() override;

    void btnSelectLevel(int levelNum);
    void playbutton();
    void unlockLevl();
    void setRewardedButton();
    void setLevelObjective();
    void setLevlStExt();

private:
    Sequence loadLoading();
};

// One level button: interactable with its lock hidden when its level is open.
class checkBtnLock : public Component {
public:
    int myId = 1;  // the level number within the mode, 1..8

    void awake() override;
    void onEnable() override;
};

}  // namespace kes
