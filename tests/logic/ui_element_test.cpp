// UI elements: their place, hit shape, copy, visibility, and what a click on each action does.
#include <gtest/gtest.h>

#include "framework/Input.h"
#include "framework/InputSource.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/Spawner.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"
#include "render/DrawFrame.h"
#include "ui/Hud.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"
#include "ui/ScoreDisplay.h"
#include "ui/UI.h"
#include "ui/UiActions.h"
#include "ui/UiVisibility.h"

namespace {

TEST(UiElement, CreatePlacesTheElementAndItsHitShapeOnTheScreen)
{
    ClearAllObjects();
    renderer.camera.position = Vector(1000.0f, 500.0f, 1.0f);
    GameObject* element =
        CreateUIElement(UiAction::MainMenu, TextureSlot::ButtonCreditsNormal, 560.0f, -140.0f, 6.0f, 2.0f);
    const UI* ui = element->Find<UI>();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->action, UiAction::MainMenu);
    EXPECT_EQ(element->textureId, TextureSlot::ButtonCreditsNormal);
    EXPECT_EQ(ui->hoverTexture, TextureSlot::ButtonCreditsHover);
    EXPECT_EQ(ui->pressedTexture, TextureSlot::ButtonCreditsPressed);
    EXPECT_TRUE(ui->visible);
    const Transform* transform = element->Find<Transform>();
    EXPECT_EQ(transform->position.x, 1560.0f);
    EXPECT_EQ(transform->position.y, 360.0f);
    EXPECT_EQ(transform->scale.x, 6.0f);

    // The drawn quad is 80 units per scale unit (480 by 160); a menu button's plate fills 90 % of its
    // width and 56 % of its height, so the hit area is 216 by 44.8 either side of the element, in screen units.
    struct Probe {
        const GameObject* element;
        float x, y;
        bool inside;
    };
    // A picture counts whole.
    const GameObject* plain = CreateUIElement(UiAction::None, TextureSlot::ScreenControls, 0.0f, 0.0f, 1.0f, 1.0f);
    const Probe probes[] = {
        {element, 560, -140, true},  {element, 775, -96, true},  {element, 345, -184, true},
        {element, 777, -140, false}, {element, 560, -95, false}, {element, 1560, 360, false},
        {plain, 39, -39, true},      {plain, 41, 0, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(p.element->Find<UI>()->hitShape.Contains(Vector(p.x, p.y, 1.0f)), p.inside) << p.x << ", " << p.y;

    EXPECT_TRUE(HitShape{}.Contains(Vector(1e6f, -1e6f, 1.0f))) << "a shape without corners holds every point";

    SetButtonTextures(element, TextureSlot::ButtonOptionsNormal);
    EXPECT_EQ(ui->normalTexture, TextureSlot::ButtonOptionsNormal);
    EXPECT_EQ(ui->hoverTexture, TextureSlot::ButtonOptionsHover);
    EXPECT_EQ(ui->pressedTexture, TextureSlot::ButtonOptionsPressed);
    renderer.camera.position = Vector(0.0f, 0.0f, 1.0f);
    ClearAllObjects();
}

TEST(UiElement, CloneKeepsTheLookOnly)
{
    UI ui;
    ui.action = UiAction::Quit;
    ui.visible = false;
    ui.normalTexture = 1;
    ui.hoverTexture = 2;
    ui.pressedTexture = 3;
    ui.offset = Vector(5.0f, 6.0f, 1.0f);
    ui.hitShape.corners.push_back(Vector(1.0f, 1.0f, 1.0f));
    auto copy = ui.Clone();
    const UI& c = static_cast<const UI&>(*copy);
    EXPECT_EQ(c.type, ComponentType::UI);
    EXPECT_EQ(c.action, 0);
    EXPECT_FALSE(c.visible);
    EXPECT_EQ(c.normalTexture, 1);
    EXPECT_EQ(c.hoverTexture, 2);
    EXPECT_EQ(c.pressedTexture, 3);
    EXPECT_EQ(c.offset.x, 0.0f);
    EXPECT_EQ(c.offset.z, 1.0f);
    EXPECT_TRUE(c.hitShape.corners.empty());
}

TEST(UiElement, HiddenOnlyWithAUiComponentSwitchedOff)
{
    ClearAllObjects();
    GameObject* element = CreateUIElement(UiAction::Resume, TextureSlot::ButtonResumeNormal, 0, 0, 1, 1);
    EXPECT_FALSE(UiElementHidden(*element));
    element->Find<UI>()->visible = false;
    EXPECT_TRUE(UiElementHidden(*element));
    element->RemoveComponent(ComponentType::UI);
    EXPECT_FALSE(UiElementHidden(*element));
    ClearAllObjects();
}

// What the draw pass reads of an element is on its record: written when the element is made, by its
// Update, and at once by the menus whenever they show, hide or raise one.
TEST(UiElement, DrawFlagsFollowTheComponentAndTheMenus)
{
    AllocateArchetypeTable();
    LoadArchetypes();  // typed templates: "UI Element" and "Spawner" records as the game makes them
    ClearAllObjects();
    GameObject* element = CreateUIElement(0, 36, 0, 0, 1, 1);
    EXPECT_FALSE(element->drawHidden);
    EXPECT_FALSE(element->drawOnTop);
    EXPECT_EQ(element->drawOutline, DrawOutline::Square) << "before its first Update";
    element->Find<UI>()->visible = false;
    element->Find<UI>()->Update();
    EXPECT_TRUE(element->drawHidden);
    element->RemoveComponent(ComponentType::UI);
    EXPECT_FALSE(element->drawHidden) << "no UI component, nothing to hide";
    EXPECT_EQ(element->drawOutline, DrawOutline::None);
    // Another type with a UI component is drawn as any record.
    GameObject* other = CreateObject(ObjectType::BGO);
    other->Get<UI>()->visible = false;
    other->Find<UI>()->Update();
    EXPECT_FALSE(other->drawHidden);
    EXPECT_EQ(other->drawOutline, DrawOutline::None);

    // A level's pause menu: the confirmation always over everything, the menu while its backdrop is up.
    const int state = currentState;
    currentState = StateId::SimpleHallway;
    CreatePauseMenu(0.0f, 80.0f);
    EXPECT_TRUE(ConfirmElement(0)->drawOnTop && ConfirmElement(2)->drawOnTop);
    EXPECT_TRUE(ConfirmElement(2)->drawHidden);
    EXPECT_TRUE(PauseBackground()->drawOnTop && PauseButton(3)->drawOnTop && OptionsElement(5)->drawOnTop);
    HidePauseMenu();
    EXPECT_TRUE(PauseButton(3)->drawHidden);
    EXPECT_FALSE(PauseBackground()->drawOnTop || PauseButton(3)->drawOnTop || OptionsElement(5)->drawOnTop);
    EXPECT_TRUE(ConfirmElement(1)->drawOnTop);
    TogglePauseMenu();
    EXPECT_FALSE(PauseButton(3)->drawHidden);
    EXPECT_TRUE(PauseButton(3)->drawOnTop && ControlsElement(1)->drawOnTop);
    SetConfirmVisible(true);
    EXPECT_FALSE(ConfirmElement(2)->drawHidden);
    GameObject* button = PauseButton(3);
    ForgetPauseMenu();
    EXPECT_FALSE(button->drawOnTop) << "no longer the menu's";
    currentState = state;

    // A spawner asks for its spawn area, from its making on; a freed record asks for nothing.
    GameObject* spawner = CreateObject(ObjectType::Spawner);
    ASSERT_TRUE(spawner && spawner->Find<Spawner>());
    EXPECT_EQ(spawner->drawOutline, DrawOutline::SpawnArea);
    spawner->RemoveComponent(ComponentType::Spawner);
    EXPECT_EQ(spawner->drawOutline, DrawOutline::None);
    GameObject* again = CreateObject(ObjectType::Spawner);
    DestroyObject(again);
    FlushDestroyedObjects();
    EXPECT_EQ(again->drawOutline, DrawOutline::None);
    ClearAllObjects();
    FreeArchetypeTable();
}

// Clicks through input as the game sees it: a release of the left button over the element.
class ButtonClick : public testing::Test {
protected:
    void SetUp() override
    {
        SetInputSource(&input);
        ClearAllObjects();
        CreatePauseMenu(0.0f, 150.0f);
        menuMode = true;
    }
    void TearDown() override
    {
        ClearAllObjects();
        ForgetPauseMenu();
        // The source is a member of this fixture, so the global pointer has to be dropped before
        // the fixture is destroyed.
        SetInputSource(nullptr);
        gamePaused = menuMode = confirmOpen = false;
        nextState = currentState = StateId::Intro;
    }
    // Holds and releases the button; input sees each change in the update after the event.
    void Release()
    {
        // The hold must have been seen before the button goes up, or there would be no change from
        // down to up to report as a release.
        input.HoldButton(SDL_BUTTON_LEFT);
        InputUpdate();
        InputUpdate();
        input.ReleaseButton(SDL_BUTTON_LEFT);
        InputUpdate();
        InputUpdate();
    }
    void ClickElement(GameObject* element)
    {
        // The offset is in screen units, like the mouse, so no camera position is added.
        // UpdateButton has to follow Release with no further InputUpdate, since one more update
        // ends the release.
        renderer.mouseScreen = element->Find<UI>()->offset;
        Release();
        UpdateButton(element);
    }
    ScriptedInput input;
};

TEST_F(ButtonClick, EachActionDoesWhatItSays)
{
    struct Case {
        const char* name;
        int action;
        int nextBefore;
        int nextAfter;
        bool pausedAfter;
        bool menuAfter;
    };
    const Case cases[] = {
        {"resume", UiAction::Resume, StateId::Tutorial, StateId::Tutorial, false, false},
        {"new game from the new menu", UiAction::NewGameOrNewMenu, StateId::Intro, StateId::Tutorial, false, true},
        {"back to the new menu", UiAction::NewGameOrNewMenu, StateId::Death, StateId::Intro, false, true},
        {"main-menu screen", UiAction::MainMenu, StateId::Intro, StateId::MainMenu, true, true},
        {"quit", UiAction::Quit, StateId::Reception, StateId::Quit, true, true},
        {"nothing", 6, StateId::Reception, StateId::Reception, true, true},
        {"restart in the simple hallway", UiAction::RestartFromHallway, StateId::SimpleHallway, StateId::Restart, true,
         true},
        {"restart elsewhere", UiAction::RestartFromHallway, StateId::FinalHall, StateId::SimpleHallway, true, true},
        {"out of range", 9, StateId::Reception, StateId::Reception, true, true},
        {"the backgrounds' action", UiAction::Backdrop, StateId::Reception, StateId::Reception, true, true},
        {"negative", UiAction::None, StateId::Reception, StateId::Reception, true, true},
    };
    // Carried out by the confirmation's yes-button, the one element that answers while it is open.
    GameObject* button = ConfirmElement(2);
    for (const Case& c : cases) {
        button->Find<UI>()->action = c.action;
        nextState = c.nextBefore;
        gamePaused = true;
        confirmOpen = true;
        ClickElement(button);
        EXPECT_EQ(nextState, c.nextAfter) << c.name;
        EXPECT_EQ(gamePaused, c.pausedAfter) << c.name;
        EXPECT_EQ(menuMode, c.menuAfter) << c.name;
        if (c.action == UiAction::NewGameOrNewMenu) {
            EXPECT_FALSE(confirmOpen) << c.name;
        }
        menuMode = true;
    }
}

TEST_F(ButtonClick, ConfirmationTakesItsActionFromTheOpeningButtonsHoverTexture)
{
    struct Case {
        int first;
        int confirmAction;
    };
    using namespace TextureSlot;
    const Case cases[] = {{ButtonCreditsNormal, UiAction::MainMenu},
                          {ButtonMainMenuNormal, UiAction::NewGameOrNewMenu},
                          {ButtonQuitNormal, UiAction::Quit},
                          {ButtonRestartNormal, UiAction::RestartFromHallway},
                          {ButtonControlsNormal, UiAction::None}};
    for (const Case& c : cases) {
        GameObject* opener = CreateUIElement(UiAction::Confirm, c.first, 0.0f, -300.0f, 6.0f, 2.0f);
        confirmOpen = false;
        ClickElement(opener);
        EXPECT_TRUE(confirmOpen) << c.first;
        EXPECT_TRUE(ConfirmElement(2)->Find<UI>()->visible);
        EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, c.confirmAction) << c.first;
        // The same action on the cancel element closes the panel and keeps the choice.
        ClickElement(ConfirmElement(1));
        EXPECT_FALSE(confirmOpen);
        EXPECT_FALSE(ConfirmElement(0)->Find<UI>()->visible);
        EXPECT_EQ(ConfirmElement(2)->Find<UI>()->action, c.confirmAction);
        DestroyObject(opener);
        FlushDestroyedObjects();
    }
}

TEST_F(ButtonClick, NoClickWithoutAReleaseOverTheElement)
{
    GameObject* quit = CreateUIElement(UiAction::Quit, TextureSlot::ButtonQuitNormal, 0.0f, -300.0f, 6.0f, 2.0f);
    nextState = StateId::Reception;
    renderer.mouseScreen = Vector(0.0f, -200.0f, 1.0f);
    Release();
    UpdateButton(quit);
    EXPECT_EQ(nextState, StateId::Reception) << "released beside it";
    EXPECT_EQ(quit->textureId, TextureSlot::ButtonQuitNormal);
    renderer.mouseScreen = Vector(0.0f, -300.0f, 1.0f);
    InputUpdate();
    UpdateButton(quit);
    EXPECT_EQ(nextState, StateId::Reception) << "hovering is no click";
    EXPECT_EQ(quit->textureId, TextureSlot::ButtonQuitHover);
}

TEST_F(ButtonClick, PanelsTakeTheirTurnsByPriority)
{
    // Options open: a click on a pause button's place reaches nothing but the options.
    ClickElement(PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    nextState = StateId::Reception;
    renderer.mouseScreen = PauseButton(6)->Find<UI>()->offset;
    Release();
    UpdateMenus();
    EXPECT_EQ(nextState, StateId::Reception);
    EXPECT_FALSE(confirmOpen);

    // The confirmation comes before the options.
    SetConfirmVisible(true);
    confirmOpen = true;
    renderer.mouseScreen = OptionsElement(1)->Find<UI>()->offset;
    Release();
    UpdateMenus();
    EXPECT_TRUE(OptionsOpen()) << "the options' back element waits under the confirmation";
}

TEST(FramePacingRules, RefreshPeriodAndSwapPace)
{
    EXPECT_DOUBLE_EQ(RefreshPeriodMs(60), 1000.0 / 60);
    EXPECT_DOUBLE_EQ(RefreshPeriodMs(144), 1000.0 / 144);
    EXPECT_DOUBLE_EQ(RefreshPeriodMs(0), 1000.0 / 60) << "unknown rates count as 60 Hz";
    EXPECT_DOUBLE_EQ(RefreshPeriodMs(-3), 1000.0 / 60);

    struct Case {
        std::vector<double> intervals;
        double period;
        bool keeps;
    };
    const Case cases[] = {
        {{16.6, 16.7, 16.7, 16.6, 16.8}, 16.667, true},
        {{1.2, 0.9, 1.1, 1.0, 1.3}, 16.667, false},
        {{1.0, 1.1, 250.0, 300.0, 1.0}, 16.667, false},  // two loading hitches do not make a sync
        {{16.7, 16.6, 0.4, 16.7, 16.7}, 16.667, true},
        {{33.3, 33.4, 33.2}, 16.667, true},  // a slow game still paces itself
        {{}, 16.667, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SwapKeepsPace(c.intervals, c.period), c.keeps) << c.intervals.size();
}

}  // namespace

namespace {

TEST(UiElementLifetime, ClearingThePoolLeavesNoMenuHudOrScorePointer)
{
    ClearAllObjects();
    CreatePauseMenu(0.0f, 150.0f);
    CreateHealthHud();
    CreatePowerUpHud(0);
    CreateScoreDisplay(0.0f, 0.0f, 0);
    ASSERT_TRUE(PauseButton(6) && ConfirmElement(2) && OptionsElement(7) && ControlsElement(1));
    ASSERT_TRUE(HealthPip(9) && DamageOverlay() && PowerUpIcon() && AmmoDigit(1) && ScoreDigit(5));

    // One element alone, as a removed component or a destroyed object.
    GameObject* confirm = ConfirmElement(2);
    DestroyObject(confirm);
    FlushDestroyedObjects();
    EXPECT_FALSE(ConfirmElement(2));
    EXPECT_TRUE(ConfirmElement(1));
    SetConfirmAction(UiAction::Quit);  // nothing to reach, and nothing else is touched

    ClearAllObjects();
    EXPECT_FALSE(PauseBackground());
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(PauseButton(i)) << i;
    for (int i = 0; i < 8; ++i)
        EXPECT_FALSE(OptionsElement(i)) << i;
    EXPECT_FALSE(ControlsElement(0));
    EXPECT_FALSE(HealthPip(0));
    EXPECT_FALSE(HealthFrame());
    EXPECT_FALSE(DamageOverlay());
    EXPECT_FALSE(PowerUpIcon());
    EXPECT_FALSE(AmmoDigit(0));
    EXPECT_FALSE(ScoreDigit(0));

    // A new level's objects in the same records are left alone by the old menu's calls.
    GameObject* other = CreateUIElement(UiAction::Resume, TextureSlot::ButtonResumeNormal, 0.0f, 0.0f, 1.0f, 1.0f);
    SetConfirmVisible(false);
    HidePauseMenu();
    EXPECT_TRUE(other->Find<UI>()->visible);
    ClearAllObjects();
}

}  // namespace
