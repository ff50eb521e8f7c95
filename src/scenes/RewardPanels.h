#pragma once
// The reward panels of the menu: the daily calendar, the lottery and the spin wheel, each
// built hidden under a canvas and returned, for the menu's entry buttons to show; the
// dispatcher of rewarded adverts for a scene; and the development scene "rewards".
namespace kes {

class Engine;
class GameManager;
class GameObject;
class RewardManager;

GameObject* buildDailyRewardPanel(GameObject* canvasRoot);
GameObject* buildLotteryPanel(GameObject* canvasRoot);
GameObject* buildSpinWheelPanel(GameObject* canvasRoot);
// A scene's RewardManager, with its "no advert available" notice on the canvas.
RewardManager* buildRewardDispatcher(GameObject* canvasRoot);
// The gameplay scene's dispatcher: the level-complete panel's double-reward button names
// reward 1 and asks for an advert; the completed advert pays through the dispatcher.
RewardManager* addGamePlayRewardDispatcher(Engine& engine, GameManager& gm);

// A canvas with the three entry buttons (DailyRewardButton, LotteryButton, SpinWheelButton).
void buildRewardsScene(Engine& engine);

}  // namespace kes
