#pragma once
// The coin-balance label of a scene, with its coin animation objects.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace kes {

class Text;

class updatecoins : public Component {
public:
    Ref<Text> coins;
    Ref<GameObject> coinAnim;
    Ref<GameObject> XCoinAnim;
    Ref<GameObject> Sound;

    // The most recently started one; cleared when that one is destroyed.
    static updatecoins* Instance;

    ~updatecoins() override;
    void start() override;
    // Writes the stored coin balance into the label.
    void Coinsset();
    // After 2 s: the balance into the label and the Sound object shown.
    Sequence CoinsUpdate();
};

}  // namespace kes
