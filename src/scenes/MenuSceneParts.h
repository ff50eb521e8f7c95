#pragma once
// The menu scene's builder, in sections: the 3D backdrop and hangar stage, the main panel
// with its side panels, the hangar, the mode panel and level list, the layout editor.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/ui/UiFactory.h"

namespace kes {

class Engine;
class GameObject;
class MainMenuUI;
class MaterialTintFader;
class MenuFocus;
class jetsLockingUnlocking;

namespace menuscene {

inline const Color kPanel = rgb(0x0f1a26, 0.93f);
inline const Color kCard = rgb(0x1c2b3c, 0.96f);
inline const Color kBlue = rgb(0x2f80d0);
inline const Color kGreen = rgb(0x2e9e4f);
inline const Color kRed = rgb(0xc9473f);
inline const Color kGold = rgb(0xffc83a);
inline const Color kOrange = rgb(0xe58a1f);
inline const Color kMuted = rgb(0x9fb2c6);

struct MenuBuild {
    Engine& engine;
    GameObject* canvas = nullptr;  // the menu's interface
    MainMenuUI* menu = nullptr;
    MenuFocus* focus = nullptr;
    jetsLockingUnlocking* hangar = nullptr;
    std::vector<GameObject*> hangarJets;      // the turntable's models, by jet index
    MaterialTintFader* hangarGlow = nullptr;  // the turntable's highlight, pulsed on a purchase
};

GameObject* obj(Component* c);
// A button wired to `call`.
Button* wired(Button* b, std::function<void()> call);
// A full-screen panel that takes every pointer hit behind its own buttons.
GameObject* screenPanel(GameObject* parent, const std::string& name, Color color);
// A titled card in the middle of the screen.
GameObject* dialog(GameObject* parent, const std::string& name, const std::string& title,
                   glm::vec2 size);
// A coin balance label with its icon, kept up to date.
void coinBadge(GameObject* parent, const std::string& name, ui::Place place);
// The panel's back key.
void backRoute(MenuBuild& b, GameObject* panel, Button* back);

// Sections, in build order.
void buildBackdrop(MenuBuild& b);
void buildHangarStage(MenuBuild& b);
void buildMainPanel(MenuBuild& b);
void buildHangarPanel(MenuBuild& b);
void buildModePanel(MenuBuild& b);
void buildLevelList(MenuBuild& b);
void buildSidePanels(MenuBuild& b);
// The layout editor screen, hidden; returns it.
GameObject* buildLayoutEditor(MenuBuild& b, GameObject* settingsPanel);
// The scene's reward dispatcher, linked to the panels its rows reach; built last so that
// its "no advert" notice lies over every panel.
void buildRewardDispatch(MenuBuild& b);

}  // namespace menuscene

void buildMenuScene(Engine& engine);

}  // namespace kes
