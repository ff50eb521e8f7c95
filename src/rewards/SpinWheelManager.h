#pragma once
// The prize wheel: it picks a slice by weighted chance before it moves, turns spinRounds - 2
// turns at full speed, then two turns plus the stop angle with the speed falling linearly to
// minSpinSpeed, stops exactly on the picked slice and pays it.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/render/Color.h"

namespace kes {

class AudioSource;
class Button;
class UiParticles;
struct Sprite;

// One slice of the wheel.
struct SpinItem {
    std::string text;
    std::shared_ptr<Sprite> icon;
    int chance = 1;  // weight
    Color color = colors::white;
};

class SpinWheelManager : public Component {
public:
    std::vector<SpinItem> items;  // in wheel order, counter-clockwise from the pointer
    Ref<GameObject> wheel;
    Ref<GameObject> handle;
    Ref<Button> startButton;
    Ref<UiParticles> happyParticle;
    Ref<AudioSource> beepAudio, winAudio;
    bool reverseWheelRotation = false;
    bool reverseHandleRotation = false;
    float spinSpeed = 400.0f;
    float minSpinSpeed = 40.0f;
    int spinRounds = 7;

    bool isSpinning = false;
    bool isSpinningFianl = false;
    float itemDegree = 0.0f;
    int mSpinCount = 0;
    float rotationSpin = 0.0f;
    bool tickSFXPlayed = false;
    float finalRotation = 0.0f;
    float mFinalSpinSpeed = 0.0f;
    bool sorry = false;
    int selectedItem = 0;

    static SpinWheelManager* instance;

    ~SpinWheelManager() override;
    void awake() override;
    void onEnable() override;
    void update() override;

    // The spin button: ignored while the wheel turns; a spin is spent only when it starts.
    void OnSpinButtonClick();
    bool IsWheelSpinning() const { return isSpinning || isSpinningFianl; }
    // Validates, picks and arms; false (with a logged error) when the wheel cannot spin.
    bool Spin();
    // The same with the draw r in [0, 1000) given.
    bool SpinWith(int r);
    void AdjustHandleRotation();
    void OnFinishedSpin();

private:
    void setWheelAngle(float degrees);
};

}  // namespace kes
