#pragma once
// A coin label that follows the stored balance every frame.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class ShowTotalQuantitesLeft : public Component {
public:
    Ref<Text> TotalScore;
    // Labels the scene may carry; nothing fills them.
    Ref<Text> TotalScore1, TotalScore2, TotalScore3, TotalScore4, TotalScore5, TotalScore6,
        TotalScore7, TotalScore8, TotalBullets, TotalMissiles, TotalDiamond, TotalDiamond1,
        TotalDiamond2, TotalDiamond3, TotalDiamond4, TotalDiamond5, TotalDiamond6, TotalDiamond7,
        TotalDiamond8;

    void update() override;
};

}  // namespace kes
