#pragma once
// The coin label of the level, and the coin award for each kill.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class ScoreScript : public Component {
public:
    int score = 0;
    int currentscore = 0;  // the award during Coinsadd, 0 otherwise
    Ref<Text> textScore;

    static ScoreScript* instance;

    ScoreScript();
    ~ScoreScript() override;
    void start() override;
    void update() override;

    // The award for a destroyed enemy unit.
    void NewRandomObject() { Coinsadd(); }
    // 100 to 199 coins into "score".
    void Coinsadd();

private:
    void refresh();
};

}  // namespace kes
