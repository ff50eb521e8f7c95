/*
 * Runs a lottery draw from payment to prize. StartLottery takes the price and starts the reels
 * sequence, which waits, settles the pictures, tests them and ends in ShowReward or
 * ShowTryAgainPanel. ShowReward puts the prize into the stored balance at once; CustomClaimButton
 * only plays the coin effects and then closes the panel. counter decides whether a draw is forced
 * to win, and drawing_ marks a draw whose ending is still pending.
 */
#include "rewards/lottery.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progress/StoreKeys.h"
#include "rewards/CoinsIncrement.h"
#include "rewards/RewardRules.h"
#include "rewards/UiParticles.h"
#include "rewards/Wallet.h"

namespace kes {

lottery* lottery::instance = nullptr;

namespace {
void show(const Ref<GameObject>& o, bool on) {
    if (auto* g = o.get()) g->setActive(on);
}
void showSymbol(const Ref<Image>& reel, const std::shared_ptr<Sprite>& sprite) {
    if (auto* r = reel.get()) {
        r->sprite = sprite;
        r->setNativeSize();
    }
}
}  // namespace

lottery::lottery() {
    instance = this;
}

lottery::~lottery() {
    if (instance == this) instance = nullptr;
}

void lottery::start() {
    instance = this;
    totalcoins = wallet::coins();
}

void lottery::onEnable() {
    show(BgMusic, false);
    // Read from the store each time the panel opens, as the balance can change while it is hidden.
    if (auto* t = CoinsText.get()) t->text = std::to_string(wallet::coins());
    for (auto& reel : images)
        if (auto* r = reel.get()) {
            // A draw cut short by hiding the panel leaves the reels as they were.
            r->gameObject().setActive(true);
            r->setNativeSize();
        }
    for (auto& s : scrolercontent) show(s, false);
    // A draw cut short by hiding the panel keeps its price but must not lock the panel.
    if (drawing_) {
        drawing_ = false;
        setButtons(true);
    }
}

void lottery::onDisable() {
    show(BgMusic, true);
}

void lottery::update() {
    // getindex pays by currentIndex, not lastindex. The 3 s wait before ShowReward lets this copy
    // run after the last reel has settled.
    currentIndex = lastindex;
}

void lottery::setButtons(bool live) {
    if (auto* b = spinbuttontwo.get()) b->interactable = live;
    if (auto* b = backbutton.get()) b->interactable = live;
}

void lottery::StartLottery() {
    totalcoins = wallet::coins();
    // A balance equal to the price is enough: 1000 coins pay for a draw at the default price and
    // leave 0.
    if (totalcoins < coinsToSpin) {
        show(notenoughcoinspanel, true);
        return;
    }
    // Raised before the sequence starts, because reels reads it to choose between a forced win and
    // chance.
    ++counter;
    drawing_ = true;
    startSequence(reels());
    totalcoins -= coinsToSpin;
    setButtons(false);
    // The price is stored before the result is known, so the prize is later added to the reduced
    // balance: 3000 - 1000 + 5000 = 7000.
    KeyValueStore::current().setInt(keys::kScore, totalcoins);
    if (auto* t = CoinsText.get()) t->text = std::to_string(totalcoins);
}

Sequence lottery::reels() {
    for (auto& reel : images)
        if (auto* r = reel.get()) r->gameObject().setActive(false);
    for (auto& s : scrolercontent) show(s, true);
    co_await seconds(3);

    for (auto& reel : images)
        if (auto* r = reel.get()) {
            r->gameObject().setActive(true);
            r->setNativeSize();
        }
    for (auto& s : scrolercontent) show(s, false);
    Log::info("Counter Value Here : ", counter);
    const int symbols = static_cast<int>(imageTypes.size());
    // Starting from 1, the counter reads 2, 3 and 4 on the first three draws, all forced; 4 wraps
    // to 0, so the fourth reads 1 and is left to chance.
    if (rewards::isForcedWin(counter)) {
        // One symbol is drawn for all the reels, so the win is certain but the prize still varies.
        const int w = Random::range(0, symbols);
        lastindex = w;
        // The prize picture list may be shorter than the symbol list; the image then keeps its
        // current sprite.
        if (auto* img = lastindeximage.get())
            if (w < static_cast<int>(winImageTypes.size()))
                img->sprite = winImageTypes[static_cast<std::size_t>(w)];
        Log::info("last index no :", w);
        for (auto& reel : images) {
            if (w < symbols) showSymbol(reel, imageTypes[static_cast<std::size_t>(w)]);
            co_await seconds(0.1);
        }
    } else {
        for (auto& reel : images) {
            const int r = Random::range(0, symbols);
            if (r < symbols) showSymbol(reel, imageTypes[static_cast<std::size_t>(r)]);
            // Each reel overwrites this, so it ends as the last reel's symbol. With three reels, a
            // win means it is also the shared symbol that getindex pays.
            lastindex = r;
            co_await seconds(0.1);
        }
    }
    isWin = CheckWinCondition();
    // Wrapped before the waits below, so hiding the panel while the result is on show cannot skip
    // it.
    counter = counter % 4;
    if (isWin) {
        Log::info("Congratulations! You won the lottery!");
        co_await seconds(3);
        ShowReward();
    } else {
        Log::info("Better luck next time!");
        co_await seconds(2);
        ShowTryAgainPanel();
    }
}

// A win is judged by the sprites on the first three reels, so forced and chance draws pass the
// same test. Fewer than three reels, or a missing one among them, counts as a loss.
bool lottery::CheckWinCondition() const {
    if (images.size() < 3) return false;
    auto* a = images[0].get();
    auto* b = images[1].get();
    auto* c = images[2].get();
    return a && b && c && a->sprite == b->sprite && b->sprite == c->sprite;
}

void lottery::getindex() {
    const auto prize = rewards::lotteryPrizeFor(currentIndex);
    if (!prize) return;
    wallet::add(keys::kScore, prize->coins);
    coinsToAdd = prize->coins;
    if (auto* t = wintext.get()) t->text = prize->text;
    Log::info("Current Index: ", currentIndex);
}

void lottery::ShowReward() {
    // The draw is over from here, so reopening the panel no longer treats it as cut short.
    drawing_ = false;
    // Must come before the coin label is set below, which needs both the raised balance and
    // coinsToAdd.
    getindex();
    show(rewardPanel, true);
    if (auto* img = lastindeximage.get()) {
        if (lastindex >= 0 && lastindex < static_cast<int>(winImageTypes.size()))
            img->sprite = winImageTypes[static_cast<std::size_t>(lastindex)];
        img->gameObject().setActive(true);
    }
    setButtons(true);
    if (auto* t = rewardText.get()) t->text = "You won a reward!";
    // Shows the balance without the prize, leaving the claim to count it up: a stored 7000 with a
    // 5000 prize shows 2000.
    if (auto* t = CoinsText.get()) t->text = std::to_string(wallet::coins() - coinsToAdd);
}

void lottery::ShowTryAgainPanel() {
    drawing_ = false;
    show(tryAgainPanel, true);
    setButtons(true);
}

void lottery::CustomClaimButton() {
    auto* countUp = gameObject().getComponent<CoinsIncrement>();
    // Added on the first claim and reused by later ones.
    if (!countUp) countUp = gameObject().addComponent<CoinsIncrement>();
    countUp->label = CoinsText;
    countUp->play(coinsToAdd);
    // The effects get 3 s before the panel closes itself.
    invoke(&lottery::CloseCoinsEffects, 3.0);
    show(CoinsAttraction, true);
    if (auto* fx = CoinsAttraction.get(); fx && fx->transform().childCount() > 0)
        if (auto* p = fx->transform().child(0)->gameObject().getComponent<UiParticles>()) p->play();
}

void lottery::CloseCoinsEffects() {
    getrewardbutt();
    show(CoinsAttraction, false);
    // Comes last because it hides the lottery's own object, and onDisable then brings the
    // background music object back.
    gameObject().setActive(false);
}

void lottery::getrewardbutt() {
    show(rewardPanel, false);
}

void lottery::watchadforfreespin() {
    // A fixed 1000, the default price of one draw; it does not follow a changed coinsToSpin, and
    // no draw is started here.
    wallet::add(keys::kScore, 1000);
    show(notenoughcoinspanel, false);
}

}  // namespace kes
