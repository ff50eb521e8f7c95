#pragma once
// The development advert card: a labelled panel over everything, with a countdown and a
// close button (a rewarded card closed early pays nothing). Kept across scene loads.
#include "platform/engine/Object.h"
#include "platform/services/AdsManager.h"

namespace kes {

class GameObject;
class Text;

class AdCardUi : public AdCardPresenter {
public:
    explicit AdCardUi(Engine& engine) : engine_(engine) {}
    void show(AdKind kind, const std::string& label) override;
    void countdown(int secondsLeft) override;
    void hide() override;

    // The card's root, once it has been shown.
    GameObject* card() const { return card_.get(); }

private:
    void build();
    Engine& engine_;
    Ref<GameObject> card_;
    Ref<Text> label_, count_;
    AdKind kind_ = AdKind::Interstitial;
};

}  // namespace kes
