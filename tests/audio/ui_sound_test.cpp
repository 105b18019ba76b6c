// Menu sounds through the real loop: the hover sound per arrival and the options' buses, heard on a loopback mix.
#include <string>

#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "audio/audio_test_kit.h"
#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/StateIds.h"
#include "objects/TextureSlots.h"
#include "play/play_test_support.h"
#include "play/ui_test_support.h"
#include "ui/MenuFocus.h"
#include "ui/MenuState.h"
#include "ui/PauseMenu.h"

using namespace AudioTestKit;

namespace {

// The new menu of a later entry, with the game's banks on a loopback device so nothing plays unless the
// test mixes it: a one-shot stays alive until the test renders it.
class MenuAudio : public testing::Test {
protected:
    void SetUp() override
    {
        driver.Start(StateId::MainMenu);
        Audio_Exit();
        for (Sound* sound : {&MenuSound, &IntroSound, &SplashSound, &MusicSound}) {
            sound->events.clear();
            sound->heldInstance = Studio::EventInstance{};
        }
        Audio_Initialize(Loopback());
        nextState = StateId::Intro;
        driver.Frames(2);
        ASSERT_EQ(currentState, StateId::Intro);
    }

    int Instances(const char* path)
    {
        Studio::EventDescription event;
        int count = -1;
        StudioSystem.getEvent(path, &event);
        event.getInstanceCount(&count);
        return count;
    }

    // The mix after the changes of the last frame have settled and the buttons' one-shots (0.15 s at
    // most) have played out.
    Mix Settled(double seconds)
    {
        Render(StudioSystem, 0.25);
        return Render(StudioSystem, seconds);
    }

    double ClickLoudness()
    {
        Render(StudioSystem, 0.25);
        MenuSound.Play_Sound("event:/SFX/MenuClick", false);
        Render(StudioSystem, kTwoBuffers / 2);
        return Peak(Render(StudioSystem, 0.1));
    }

    PlayDriver driver;
};

TEST_F(MenuAudio, HoverSoundPlaysOncePerArrival)
{
    Log::SetVerbose(true);  // reads progress lines
    GameObject* start = PauseButton(2);
    // Every element carries the hover and click events of its archetype.
    ASSERT_TRUE(start->Find<Sound>());
    ASSERT_EQ(start->Find<Sound>()->events.size(), 2u);
    ASSERT_EQ(Instances("event:/SFX/MenuHover"), 0);
    // The new menu greets a later entry with a click of its own.
    const int clicks = Instances("event:/SFX/MenuClick");

    struct Step {
        float x, y;
        int frames;
        int hovers;
        const char* what;
    };
    const Step steps[] = {
        {ElementX(start), ElementY(start), 1, 1, "arriving"},
        {ElementX(start), ElementY(start), 20, 1, "staying"},
        {ElementX(start) + 20.0f, ElementY(start) + 10.0f, 5, 1, "moving on the button"},
        {-600.0f, 0.0f, 5, 1, "leaving"},
        {ElementX(start), ElementY(start), 3, 2, "coming back"},
    };
    for (const Step& s : steps) {
        PointAt(driver, s.x, s.y);
        driver.Frames(s.frames);
        EXPECT_EQ(Instances("event:/SFX/MenuHover"), s.hovers) << s.what;
    }
    EXPECT_EQ(Instances("event:/SFX/MenuClick"), clicks) << "no click without a release";
    // The click starts the tutorial, whose pause menu silences its own elements and with them every
    // click instance: the start of the sound is counted on its line instead.
    testing::internal::CaptureStdout();
    ClickOn(driver, start);
    const std::string out = testing::internal::GetCapturedStdout();
    int started = 0;
    for (size_t at = out.find("event:/SFX/MenuClick:"); at != std::string::npos;
         at = out.find("event:/SFX/MenuClick:", at + 1))
        ++started;
    EXPECT_EQ(started, 1);
}

TEST_F(MenuAudio, PicturesBackgroundsAndCheckboxesAreSilent)
{
    struct Case {
        const char* name;
        GameObject* element;
        size_t events;
    };
    const Case cases[] = {
        {"pause background", PauseBackground(), 1},  {"confirmation background", ConfirmElement(0), 1},
        {"controls picture", ControlsElement(0), 0}, {"controls back", ControlsElement(1), 2},
        {"options back", OptionsElement(1), 2},      {"music box", OptionsElement(2), 0},
        {"full-screen label", OptionsElement(5), 0}, {"music label", OptionsElement(7), 0},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.element && c.element->Find<Sound>()) << c.name;
        EXPECT_EQ(c.element->Find<Sound>()->events.size(), c.events) << c.name;
    }
    // What is left on the two backgrounds is the hover sound, which the button logic never plays for them.
    EXPECT_TRUE(PauseBackground()->Find<Sound>()->events.count("event:/SFX/MenuHover"));

    ClickOn(driver, PauseButton(6));
    const int hovers = Instances("event:/SFX/MenuHover");
    PointAt(driver, ElementX(ConfirmElement(0)), ElementY(ConfirmElement(0)) + 40.0f);
    driver.Frames(5);
    EXPECT_EQ(Instances("event:/SFX/MenuHover"), hovers) << "pointing at the panel's background";
}

TEST_F(MenuAudio, OptionsMuteTheMusicAndEverything)
{
    ASSERT_GT(Rms(Settled(0.3)), kAudible) << "the new-menu music plays";
    ClickOn(driver, PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    ASSERT_FALSE(MusicMuted());
    ASSERT_FALSE(AllMuted());

    ClickOn(driver, OptionsElement(2));
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxEmpty);
    EXPECT_LT(Peak(Settled(0.3)), kSilence) << "music box cleared: the music is silent";
    EXPECT_GT(ClickLoudness(), kAudible) << "other sounds still play";

    ClickOn(driver, OptionsElement(3));
    EXPECT_TRUE(AllMuted());
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(OptionsElement(3)->textureId, TextureSlot::CheckboxEmpty);
    EXPECT_LT(ClickLoudness(), kSilence) << "all sound muted";

    // While everything is muted the music box does nothing.
    ClickOn(driver, OptionsElement(2));
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxEmpty);
    EXPECT_LT(Peak(Settled(0.3)), kSilence);

    // Unmuting everything brings the music back too, although it had been muted on its own before.
    ClickOn(driver, OptionsElement(3));
    EXPECT_FALSE(AllMuted());
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, TextureSlot::CheckboxTicked);
    EXPECT_GT(Rms(Settled(0.3)), kAudible);
    EXPECT_GT(ClickLoudness(), kAudible);
}

TEST_F(MenuAudio, AllSoundFirstThenMusicKeepsTheBusesTogether)
{
    ClickOn(driver, PauseButton(4));
    ClickOn(driver, OptionsElement(3));
    EXPECT_LT(Peak(Settled(0.3)), kSilence);
    ClickOn(driver, OptionsElement(3));
    EXPECT_GT(Rms(Settled(0.3)), kAudible);
    ClickOn(driver, OptionsElement(2));
    EXPECT_LT(Peak(Settled(0.3)), kSilence);
    ClickOn(driver, OptionsElement(2));
    EXPECT_FALSE(MusicMuted());
    EXPECT_GT(Rms(Settled(0.3)), kAudible);
}

// The controls and options panels of the new menu and of every level's pause menu: each open and close
// plays the button's click, deepens the menu music where there is one, and prints no error line.
TEST_F(MenuAudio, PanelsClickWithoutErrorsInTheNewMenuAndInEveryLevel)
{
    Log::SetVerbose(false);
    struct Panel {
        const char* name;
        int openButton;
        GameObject* (*back)(int);
    };
    const Panel panels[] = {{"controls", 3, ControlsElement}, {"options", 4, OptionsElement}};
    const int states[] = {StateId::Intro,     StateId::Tutorial,  StateId::SimpleHallway,
                          StateId::Reception, StateId::FinalHall, StateId::BossArena};
    for (int state : states) {
        if (state != currentState) {
            nextState = state;
            driver.Frames(2);
            ASSERT_EQ(currentState, state);
            driver.TapKey(SDLK_ESCAPE);
            driver.Frames(2);
            ASSERT_TRUE(gamePaused) << state;
        }
        const bool menuMusic = state == StateId::Intro;
        ASSERT_EQ(MenuSound.Holding(), menuMusic) << state;
        for (const Panel& panel : panels) {
            for (bool opening : {true, false}) {
                GameObject* button = opening ? PauseButton(panel.openButton) : panel.back(1);
                Render(StudioSystem, 0.25);  // the clicks before this one have played out
                ASSERT_EQ(Instances("event:/SFX/MenuClick"), 0);
                StdoutCapture out;
                ClickOn(driver, button);
                const std::string text = out.End();
                EXPECT_EQ(text, "") << state << " " << panel.name << (opening ? " open" : " close");
                EXPECT_EQ(Instances("event:/SFX/MenuClick"), 1)
                    << state << " " << panel.name << (opening ? " open" : " close") << ": the click plays";
                if (menuMusic) {
                    float deeper = -1.0f;
                    MenuSound.heldInstance.getParameterValue("Deeper", &deeper);
                    EXPECT_EQ(deeper, opening ? 1.0f : 0.0f) << panel.name << ": the music sinks behind the panel";
                }
            }
        }
    }
}

// The focus of the keyboard plays the same sounds as the pointer: the hover sound once per arrival, the
// click with the press.
TEST_F(MenuAudio, TheKeyboardsFocusHoversAndClicksAsThePointerDoes)
{
    Log::SetVerbose(true);  // reads progress lines
    PointAt(driver, -600.0f, 0.0f);
    Render(StudioSystem, 0.25);
    const int hovers = Instances("event:/SFX/MenuHover");
    driver.TapKey(SDLK_DOWN);
    EXPECT_EQ(Instances("event:/SFX/MenuHover"), hovers + 1) << "the focus arrives on start";
    driver.Frames(10);
    EXPECT_EQ(Instances("event:/SFX/MenuHover"), hovers + 1) << "staying";
    driver.TapKey(SDLK_DOWN);
    EXPECT_EQ(Instances("event:/SFX/MenuHover"), hovers + 2) << "on to controls";
    Render(StudioSystem, 0.25);
    ASSERT_EQ(Instances("event:/SFX/MenuClick"), 0);
    driver.TapKey(SDLK_SPACE);
    EXPECT_TRUE(ControlsOpen());
    EXPECT_EQ(Instances("event:/SFX/MenuClick"), 1);
}

// The sliders set their buses' volume: the music slider scales the music and leaves the effects alone,
// the effects slider the other way round; keys step them by a tenth, the mouse drags them.
TEST_F(MenuAudio, VolumeSlidersScaleTheirBusesOnTheMix)
{
    ASSERT_GT(Rms(Settled(0.3)), kAudible) << "the new-menu music plays";
    ClickOn(driver, PauseButton(4));
    ASSERT_TRUE(OptionsOpen());
    ASSERT_EQ(MusicVolume(), 100);
    ASSERT_EQ(EffectsVolume(), 100);

    // By the mouse: the music knob dragged to the left end of its track silences the music alone.
    GameObject* knob = VolumeKnob(0);
    PressAndRelease(driver, ElementX(knob), ElementY(knob), ElementX(knob) - 400.0f, ElementY(knob));
    EXPECT_EQ(MusicVolume(), 0);
    EXPECT_LT(Peak(Settled(0.3)), kSilence) << "no music at 0 %";
    const double fullClick = ClickLoudness();
    EXPECT_GT(fullClick, kAudible) << "the effects keep their own volume";

    // By keys: the focus shows on the music box; then its slider, the all-sound box, the effects slider.
    for (int i = 0; i < 4; ++i) {
        driver.TapKey(SDLK_DOWN);
        driver.Frame();
    }
    ASSERT_EQ(FocusedControl(), VolumeKnob(1));
    for (int i = 0; i < 5; ++i) {
        driver.TapKey(SDLK_LEFT);
        driver.Frame();
    }
    ASSERT_EQ(EffectsVolume(), 50);
    EXPECT_NEAR(ClickLoudness() / fullClick, 0.5, 0.02) << "half the effects volume, half the click";
    EXPECT_LT(Peak(Settled(0.3)), kSilence) << "the music is not an effect";

    // Half way back along the music track: the music plays again, the effects stay at half.
    PressAndRelease(driver, ElementX(knob), ElementY(knob), ElementX(knob) + 95.0f, ElementY(knob));
    EXPECT_FALSE(MenuFocusShown()) << "the mouse took the menu back";
    EXPECT_EQ(MusicVolume(), 50);
    EXPECT_EQ(EffectsVolume(), 50);
    EXPECT_GT(Rms(Settled(0.3)), kAudible);
}

}  // namespace
