#pragma once
// The "n/N" enemies label of the heads-up display. It shows the count it was authored
// with; the live count of the level is LevelManager's enemy counter.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class EnemyLeft : public Component {
public:
    int enemiesLeft = 0;
    std::vector<Ref<GameObject>> enemies;
    int enterTotalEnimes = 0;
    Ref<Text> finalEnemyShowText;
    int myenemiesleft = 0;

    static EnemyLeft* instance;

    EnemyLeft();
    ~EnemyLeft() override;
    void start() override;
    void update() override;
};

}  // namespace kes
