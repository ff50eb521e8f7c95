/*
 * Runs one spin of the prize wheel from button press to payout. SpinWith checks the settings,
 * fixes the winning slice and arms the motion; update then turns the wheel through a full-speed
 * phase and a slowing phase, and OnFinishedSpin pays the slice when it comes to rest. The flags
 * isSpinning and isSpinningFianl say which phase is running, and both are false at rest.
 * rotationSpin runs from 0 down towards -360 within each turn, and mirroring is applied only when
 * angles are written to the transforms.
 */
#include "rewards/SpinWheelManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "progress/StoreKeys.h"
#include "rewards/RewardRules.h"
#include "rewards/UiParticles.h"
#include "rewards/Wallet.h"
#include "rewards/spintimer.h"

namespace kes {

SpinWheelManager* SpinWheelManager::instance = nullptr;

SpinWheelManager::~SpinWheelManager() {
    // Another wheel may have taken over the pointer in onEnable, so only the current holder clears
    // it.
    if (instance == this) instance = nullptr;
}

void SpinWheelManager::awake() {
    if (!items.empty()) itemDegree = 360.0f / static_cast<float>(items.size());
}

void SpinWheelManager::onEnable() {
    instance = this;
}

void SpinWheelManager::OnSpinButtonClick() {
    if (IsWheelSpinning()) return;
    if (!Spin()) return;
    if (auto* timer = spintimer::instance) timer->onclick();
}

bool SpinWheelManager::Spin() {
    return SpinWith(Random::range(0, 1000));
}

bool SpinWheelManager::SpinWith(int r) {
    // The checks come before any change, so a refused spin leaves the wheel and the start button
    // as they were.
    if (items.size() < 3) {
        Log::error("Minimum Items Count Is 3.");
        return false;
    }
    // The full-speed phase ends when the turn count, tested after its increment, equals spinRounds
    // - 2. With 2 rounds that target would be 0 and the phase would never end.
    if (spinRounds < 3) {
        Log::error("Minimum Spin Count Is 3.");
        return false;
    }
    // A positive minimum speed keeps the slowing wheel moving until it reaches its stop angle.
    if (spinSpeed <= 0.0f || minSpinSpeed <= 0.0f) {
        Log::error("Negative speed or 0 value will not work.");
        return false;
    }
    // Worked out again here because the items may have changed since awake.
    itemDegree = 360.0f / static_cast<float>(items.size());
    if (auto* b = startButton.get()) b->interactable = false;
    setWheelAngle(0.0f);
    if (auto* h = handle.get()) h->transform().setLocalEulerAngles({0, 0, 0});
    mSpinCount = 0;
    rotationSpin = 0.0f;
    std::vector<int> chances;
    for (const auto& item : items) chances.push_back(item.chance);
    // The outcome is settled here; the frames that follow only animate towards it.
    selectedItem = rewards::pickSlice(chances, r);
    finalRotation = rewards::stopAngle(selectedItem, itemDegree);
    tickSFXPlayed = false;
    isSpinning = true;
    isSpinningFianl = false;
    return true;
}

void SpinWheelManager::setWheelAngle(float degrees) {
    if (auto* w = wheel.get()) w->transform().setLocalEulerAngles({0, 0, degrees});
}

void SpinWheelManager::update() {
    const float dir = reverseWheelRotation ? -1.0f : 1.0f;
    const float dt = Time::deltaTime();
    if (isSpinning) {
        rotationSpin -= spinSpeed * dt;
        if (rotationSpin <= -360.0f) {
            ++mSpinCount;
            rotationSpin += 360.0f;
            if (mSpinCount == spinRounds - 2) {
                // The overshoot past the full turn is dropped so that the slowing phase starts
                // from exactly 0, which its distance formula relies on.
                rotationSpin = 0.0f;
                isSpinning = false;
                isSpinningFianl = true;
                mFinalSpinSpeed = spinSpeed;
            }
        }
        setWheelAngle(dir * rotationSpin);
        AdjustHandleRotation();
    } else if (isSpinningFianl) {
        // Distance covered since slowing began: with 7 rounds the count starts at 5, so this
        // starts at 0 and grows by 360 a turn.
        const float travelled =
            360.0f * static_cast<float>(mSpinCount - spinRounds + 2) - rotationSpin;
        const float whole = 720.0f - finalRotation;
        // For slice 0 of twelve the stop is -15, so whole is 735. Halfway, at 367.5, the default
        // speeds give 40 + 360 x 0.5 = 220 degrees per second.
        mFinalSpinSpeed = minSpinSpeed + (spinSpeed - minSpinSpeed) * (1.0f - travelled / whole);
        rotationSpin -= dt * mFinalSpinSpeed;
        // The stop angle is tested only after the two slowing turns are counted; before that the
        // wheel would pass it too early.
        if (mSpinCount < spinRounds) {
            if (rotationSpin <= -360.0f) {
                ++mSpinCount;
                rotationSpin += 360.0f;
            }
        } else if (rotationSpin <= finalRotation) {
            // Rest exactly on the picked slice's centre.
            rotationSpin = finalRotation;
            // Cleared before the payout, so the wheel already counts as stopped when the timer is
            // called.
            isSpinningFianl = false;
            setWheelAngle(dir * rotationSpin);
            OnFinishedSpin();
            return;
        }
        setWheelAngle(dir * rotationSpin);
        if (handle) AdjustHandleRotation();
    }
}

void SpinWheelManager::AdjustHandleRotation() {
    if (itemDegree <= 0.0f) return;
    const auto pose = rewards::pointerPose(rotationSpin, itemDegree);
    // The second half of a slice rearms the tick and the first quarter plays it, so the beep
    // sounds once per slice however many frames fall in that quarter.
    if (pose.resetTick) tickSFXPlayed = false;
    const float h = reverseHandleRotation ? -1.0f : 1.0f;
    if (auto* p = handle.get()) p->transform().setLocalEulerAngles({0, 0, h * pose.angle});
    if (pose.tickZone && !tickSFXPlayed) {
        if (auto* beep = beepAudio.get()) beep->play();
        tickSFXPlayed = true;
    }
}

void SpinWheelManager::OnFinishedSpin() {
    std::string line = "You have won, item : " + std::to_string(selectedItem);
    if (selectedItem >= 0 && selectedItem < static_cast<int>(items.size()) &&
        !items[static_cast<std::size_t>(selectedItem)].text.empty())
        line += " ( " + items[static_cast<std::size_t>(selectedItem)].text + " )";
    Log::info(line);
    auto* timer = spintimer::instance;
    if (const auto result = rewards::spinResultFor(selectedItem)) {
        auto& store = KeyValueStore::current();
        if (result->coins) wallet::add(keys::kScore, result->coins);
        if (result->extraSpin)
            store.setInt(keys::kMyFreeSpins,
                         store.getInt(keys::kMyFreeSpins, keys::kMyFreeSpinsDefault) + 1);
        if (result->sorry) {
            sorry = true;
            store.setInt(keys::kScore, wallet::coins());
        }
        // Set before the start button is decided below: -1, the extra spin of slices 4 and 7, is
        // the value that makes the button live again.
        spintimer::CoinsToAdd = result->coinsToAdd;
        if (timer) timer->showResult(*result);
    }
    if (timer) timer->nativeSizeRewardImage();
    if (auto* fx = happyParticle.get()) fx->play();
    if (auto* b = startButton.get()) b->interactable = spintimer::CoinsToAdd == -1;
    if (timer) timer->afterSpin(spintimer::CoinsToAdd == -1);
    if (auto* a = winAudio.get()) a->play();
}

}  // namespace kes
