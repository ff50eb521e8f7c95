#pragma once
// The level's statistics: coins, kills, missiles fired, the countdown and the health label.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class Statistics : public Component {
public:
    int myscore = 0;
    Ref<Text> scores;
    int KillEnemyCount = 0;
    int MissilesCountss = 0;
    int TimerCount = 0;
    float health = 0.0f;
    Ref<Text> HealthText;

    static Statistics* instance;

    Statistics();
    ~Statistics() override;
    void start() override { CoinScore(); }

    void CoinScore();
    void killingEnemies();
    // The health label: "87.5%".
    void Healthh(float life);
    void MissilesCount() { MissilesCountss += 1; }
    void Time(int sec) { TimerCount = sec; }
    void Headshots() {}
    void TotalEnemies(int /*total*/) {}
};

}  // namespace kes
