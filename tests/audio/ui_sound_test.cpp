// Menu sounds through the real loop: the hover sound per arrival and the options' buses, heard on a loopback mix.
#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "audio/audio_test_kit.h"
#include "engine/PlayDriver.h"
#include "framework/StateIds.h"
#include "play/ui_test_support.h"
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

    // The mix after the changes of the last frame have settled.
    Mix Settled(double seconds)
    {
        const Mix mix = Render(StudioSystem, seconds + kTwoBuffers);
        return Slice(mix, kTwoBuffers, seconds + kTwoBuffers);
    }

    double ClickLoudness()
    {
        MenuSound.Play_Sound("event:/SFX/MenuClick", false);
        Render(StudioSystem, kTwoBuffers / 2);
        return Peak(Render(StudioSystem, 0.1));
    }

    PlayDriver driver;
};

TEST_F(MenuAudio, HoverSoundPlaysOncePerArrival)
{
    GameObject* start = PauseButton(2);
    // Every element carries the hover and click events of its archetype.
    start->Get<Sound>()->Load_Sound("event:/SFX/MenuHover");
    start->Get<Sound>()->Load_Sound("event:/SFX/MenuClick");
    ASSERT_EQ(Instances("event:/SFX/MenuHover"), 0);
    // The new menu greets a later entry with a click of its own.
    const int clicks = Instances("event:/SFX/MenuClick");

    struct Step { float x, y; int frames; int hovers; const char* what; };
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
    ClickOn(driver, start);
    EXPECT_EQ(Instances("event:/SFX/MenuClick"), clicks + 1);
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
    EXPECT_EQ(OptionsElement(2)->textureId, 136);
    EXPECT_LT(Peak(Settled(0.3)), kSilence) << "music box ticked: the music is silent";
    EXPECT_GT(ClickLoudness(), kAudible) << "other sounds still play";

    ClickOn(driver, OptionsElement(3));
    EXPECT_TRUE(AllMuted());
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(OptionsElement(3)->textureId, 136);
    EXPECT_LT(ClickLoudness(), kSilence) << "all sound muted";

    // While everything is muted the music box does nothing.
    ClickOn(driver, OptionsElement(2));
    EXPECT_TRUE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, 136);
    EXPECT_LT(Peak(Settled(0.3)), kSilence);

    // Unmuting everything brings the music back too, although it had been muted on its own before.
    ClickOn(driver, OptionsElement(3));
    EXPECT_FALSE(AllMuted());
    EXPECT_FALSE(MusicMuted());
    EXPECT_EQ(OptionsElement(2)->textureId, 137);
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

}  // namespace
