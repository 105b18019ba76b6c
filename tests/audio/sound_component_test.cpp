// The Sound component over the game's audio system: which event plays, what is held, what is written.
#include <sstream>

#include <imgui.h>
#include <json/json.h>

#include "audio/game_audio_fixture.h"
#include "objects/ComponentFactory.h"
#include "support/imgui_test_context.h"

using namespace AudioTestKit;
using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

namespace {

// Drives Sound components through loading, playing, stopping, unloading, saving, cloning and
// editor drawing against banks written before the audio starts. A component keeps its events in a
// map ordered by path, plus one held instance, and the tests read both directly. What cannot be
// read that way is judged from captured standard output and from the samples that Render returns.
// A start or stop shows up in the samples rendered after it, so the order of play, stop and render
// calls is part of what a test says.
class SoundComponent : public GameAudio {
protected:
    void SetUp() override
    {
        GameAudio::SetUp();
        WriteGameBanks();
        StartAudio();
    }

    // Loads the paths quietly and returns the component.
    static void LoadAll(Sound& sound, std::initializer_list<const char*> paths)
    {
        for (const char* path : paths)
            sound.Load_Sound(path);
    }

    static int InstanceCount(const char* path)
    {
        // The count starts at -1, which no real count can be, so an expected 0 has to be written
        // by getInstanceCount.
        Studio::EventDescription event;
        StudioSystem.getEvent(path, &event);
        int count = -1;
        event.getInstanceCount(&count);
        return count;
    }
};

// Explosion is loaded first and EnemyHit second, so a play that followed load order would be
// caught by both the printed path and the tone.
TEST_F(SoundComponent, NamelessPlayStartsTheFirstPathInByteOrder)
{
    Sound enemy;
    LoadAll(enemy, {"event:/SFX/Explosion", "event:/SFX/EnemyHit"});  // "n" sorts before "x"
    CaptureStdout();
    enemy.Play_Sound();
    std::string line = GetCapturedStdout();
    // rfind with position 0 is a "starts with" test: it answers 0 on a match at the very start and
    // npos otherwise, without searching the rest of the line.
    EXPECT_EQ(0u, line.rfind("event:/SFX/EnemyHit: ", 0)) << line;
    EXPECT_NEAR(2000.0, ToneFrequency(Render(0.05)), 20.0) << "the hit tone, not the explosion";
    // Lets the hit run to its end and be freed, so that the count below can drop to 0.
    Render(0.2);
    EXPECT_EQ(0, InstanceCount("event:/SFX/EnemyHit")) << "the nameless play is a one-shot that frees itself";

    // A component with no events has no first path to pick, so the nameless play must return
    // without a sound or a message.
    Sound empty;
    CaptureStdout();
    empty.Play_Sound();
    EXPECT_EQ("", GetCapturedStdout());
}

TEST_F(SoundComponent, PlayingAPathThatWasNeverLoadedDoesNothing)
{
    Sound sound;
    LoadAll(sound, {"event:/SFX/EnemyHit"});
    CaptureStdout();
    // The event exists in the game's banks, so the silence must come from the component looking
    // only among the paths it loaded itself.
    sound.Play_Sound("event:/SFX/Explosion", false);
    EXPECT_EQ("", GetCapturedStdout());
    EXPECT_LT(Peak(Render(0.05)), kSilence);
}

TEST_F(SoundComponent, SecondHeldPlayLeavesTheFirstPlayingOutOfReach)
{
    Sound music;
    LoadAll(music, {"event:/SFX/Area_Clear"});
    music.Play_Sound("event:/SFX/Area_Clear", true);
    // The second held play overwrites heldInstance, so this copy of the handle is the one way left
    // to ask about the first instance.
    Studio::EventInstance first = music.heldInstance;
    music.Play_Sound("event:/SFX/Area_Clear", true);
    EXPECT_NE(first.id, music.heldInstance.id);
    CaptureStdout();
    // Reaches just the second instance, the one held now. The first goes on playing, which the
    // samples and the playback state below both confirm.
    music.Stop_Sound();
    EXPECT_EQ("", GetCapturedStdout());
    // Gives the stop time to land, so the next 0.05 s measures the first instance alone.
    Render(0.05);
    EXPECT_GT(Rms(Render(0.05)), kAudible) << "the first held instance must play on";
    Studio::PlaybackState state;
    first.getPlaybackState(&state);
    EXPECT_EQ(Studio::PlaybackState::Playing, state);
    // Stops an instance that is already stopped. The handle stays valid because a stop does not
    // release the instance.
    music.Stop_Sound();
    EXPECT_TRUE(music.heldInstance.isValid()) << "stopping keeps the handle";
}

// Leaving a screen stops its held music whether or not any ever started: with nothing to stop, the stop is quiet.
TEST_F(SoundComponent, StopWithNothingHeldIsQuietAndAStoppedOneStopsAgainQuietly)
{
    // Three ways to have nothing to stop: no play at all, an instance freed by unloading its
    // event, and an instance stopped earlier.
    Sound never;
    Sound unloaded;
    LoadAll(unloaded, {"event:/SFX/Area_Clear"});
    unloaded.Play_Sound("event:/SFX/Area_Clear", true);
    unloaded.Unload_Sound("event:/SFX/Area_Clear");  // frees the held instance
    Sound stopped;
    LoadAll(stopped, {"event:/SFX/Area_Clear"});
    stopped.Play_Sound("event:/SFX/Area_Clear", true);
    stopped.Stop_Sound();
    for (Sound* sound : {&never, &unloaded, &stopped}) {
        // Holding() is true for the stopped component alone: a stop keeps the instance, while an
        // unload frees it. The quiet second stop therefore has to work with and without a held
        // instance.
        EXPECT_EQ(sound->Holding(), sound == &stopped);
        CaptureStdout();
        sound->Stop_Sound();
        EXPECT_EQ("", GetCapturedStdout());
    }
    EXPECT_LT(Peak(Render(0.05)), kSilence);
}

// The map is keyed by path, so loading EnemyHit twice leaves one entry. A failed lookup is stored
// too, with an invalid handle, so a path that the banks lack is not lost from the component.
TEST_F(SoundComponent, LoadKeepsOneEntryPerPathAndAddsFailedLookups)
{
    Sound sound;
    LoadAll(sound, {"event:/SFX/EnemyHit", "event:/SFX/EnemyHit"});
    EXPECT_EQ(1u, sound.events.size());
    CaptureStdout();
    sound.Load_Sound("event:/SFX/Nope");
    // A null path adds no entry and prints nothing: the expected text holds the two lines for
    // "Nope", and the size goes from 1 to 2 for "Nope" alone.
    sound.Load_Sound(nullptr);
    EXPECT_EQ("FMOD error! (74) The requested event, bus or vca could not be found.\n"
              "Load_Sound: Get Event \"event:/SFX/Nope\" failed error\n",
              GetCapturedStdout());
    EXPECT_EQ(2u, sound.events.size());
    EXPECT_FALSE(sound.events.at("event:/SFX/Nope").isValid());
}

TEST_F(SoundComponent, NamelessUnloadDropsTheMusicAndStopsIt)
{
    // TechTrack is loaded second but sorts first, "M" before "S". The nameless unload below
    // removes it, so load order does not decide which entry goes.
    LoadAll(MusicSound, {"event:/SFX/Area_Clear", "event:/Music/TechTrack"});
    MusicSound.Play_Sound("event:/Music/TechTrack", true);
    EXPECT_GT(Rms(Render(0.05)), kAudible);
    MusicSound.Unload_Sound();
    ASSERT_EQ(1u, MusicSound.events.size());
    EXPECT_EQ("event:/SFX/Area_Clear", MusicSound.events.begin()->first);
    // Skips the first 10 ms, in which the end of the stopped music may still be heard, and checks
    // the rest of the 0.1 s.
    EXPECT_LT(Peak(Slice(Render(0.1), 0.01, 1.0)), kSilence);
    EXPECT_FALSE(MusicSound.heldInstance.isValid());

    // Unloading a path that is not in the map changes nothing, so one more unload is needed to
    // empty it.
    MusicSound.Unload_Sound("event:/SFX/Nope");
    MusicSound.Unload_Sound("event:/SFX/Area_Clear");
    EXPECT_TRUE(MusicSound.events.empty());
    MusicSound.Unload_Sound();  // nothing left: nothing happens
}

TEST_F(SoundComponent, WritesItsBlockInPathOrder)
{
    // The two flags act separately: newlines breaks the block into lines, and tabs adds the indent
    // to them. The block begins with a comma because it is appended after earlier members of a
    // JSON object.
    struct Case {
        bool newlines, tabs;
        const char* expected;
    };
    const Case cases[] = {
        {true, true,
         ",\n\t\t\t\"Sound\": [\n\t\t\t\t\"event:/SFX/MenuClick\",\n\t\t\t\t\"event:/SFX/MenuHover\"\n\t\t\t]"},
        {false, false, ",\"Sound\": [\"event:/SFX/MenuClick\",\"event:/SFX/MenuHover\"]"},
        {true, false, ",\n\"Sound\": [\n\"event:/SFX/MenuClick\",\n\"event:/SFX/MenuHover\"\n]"},
    };
    Sound ui;
    CaptureStdout();
    // Hover is loaded before Click, yet each expected text has Click first, since the block
    // follows the map's order and not the load order.
    LoadAll(ui, {"event:/SFX/MenuHover", "event:/SFX/MenuClick"});
    GetCapturedStdout();
    for (const Case& c : cases) {
        std::ostringstream out;
        ui.WriteJson(out, c.newlines, c.tabs);
        EXPECT_EQ(c.expected, out.str());
    }
    Sound odd;
    CaptureStdout();
    // The quotes and the backslash must be escaped when written. The path stays in the component
    // although the banks have no such event, as failed lookups are kept.
    odd.Load_Sound("event:/SFX/Say \"hi\"\\");
    GetCapturedStdout();
    std::ostringstream quoted;
    odd.WriteJson(quoted, false, false);
    Json::Value parsed;
    // Dropping the leading comma and adding braces turns the fragment into a whole JSON object
    // that a parser accepts.
    std::istringstream text("{" + quoted.str().substr(1) + "}");
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &parsed, nullptr)) << quoted.str();
    EXPECT_EQ("event:/SFX/Say \"hi\"\\", parsed["Sound"][0].asString());

    std::ostringstream none;
    Sound().WriteJson(none, true, true);
    EXPECT_EQ("", none.str()) << "no events, no block";
}

// Reading adds to the map and does not replace it. EnemyHit is already there, Explosion is new,
// and the number 3 is reported and skipped without ending the list, which makes two entries. The
// bare string handed to the second read is refused as a whole, so MenuClick is not added.
TEST_F(SoundComponent, ReadsAListAndAddsToWhatItHolds)
{
    Sound sound;
    LoadAll(sound, {"event:/SFX/EnemyHit"});
    Json::Value block(Json::arrayValue);
    block.append("event:/SFX/Explosion");
    block.append(3);
    block.append("event:/SFX/EnemyHit");
    CaptureStdout();
    sound.ReadJson(block);
    sound.ReadJson(Json::Value("event:/SFX/MenuClick"));
    std::string report = GetCapturedStdout();
    EXPECT_EQ(2u, sound.events.size());
    EXPECT_NE(std::string::npos, report.find("not a path")) << report;
    EXPECT_NE(std::string::npos, report.find("not a list")) << report;
}

// Paths that are not UTF-8 are saved with U+FFFD in place of their bad bytes, which sorts them anew:
// what the component holds is the saved form, so a save, a reload and a save give the same text.
TEST_F(SoundComponent, PathsThatAreNotUtf8SaveAndReloadToTheSameText)
{
    Json::Value block(Json::arrayValue);
    // Bytes 0xff and 0xa5 are no UTF-8; 0xef 0xbf 0xbd is U+FFFD itself.
    block.append("event:\xff<\f\xa5");
    // The literal is split because "e" is a hex digit: written in one piece, the escape would read
    // on as \xbde.
    block.append("event:\xef\xbf\xbd<\f\xef\xbf\xbd"
                 "event:/SFX/On");
    block.append("event:/SFX/EnemyHit");
    // Compact form, with no newlines or tabs, so two saves can be compared as plain strings.
    auto saved = [](const Sound& sound) {
        std::ostringstream out;
        sound.WriteJson(out, false, false);
        return out.str();
    };
    Sound first;
    CaptureStdout();
    first.ReadJson(block);
    // As raw bytes the first path sorts after the second, 0xff against 0xef. In saved form it is a
    // prefix of the second and sorts before it. Holding the raw bytes would thus write one order
    // now and another after a reload.
    const std::string firstText = saved(first);
    Json::Value parsed;
    std::istringstream text("{" + firstText.substr(1) + "}");
    ASSERT_TRUE(Json::parseFromStream(Json::CharReaderBuilder(), text, &parsed, nullptr)) << firstText;
    Sound second;
    second.ReadJson(parsed["Sound"]);
    GetCapturedStdout();
    EXPECT_EQ(firstText, saved(second));
    // Equal sizes show that no two paths fell together on the reload.
    EXPECT_EQ(first.events.size(), second.events.size());
}

TEST_F(SoundComponent, CloneLooksEveryPathUpAgainAndHoldsNothing)
{
    Sound original;
    CaptureStdout();
    LoadAll(original, {"event:/SFX/EnemyHit", "event:/SFX/Gone"});
    original.Play_Sound("event:/SFX/EnemyHit", true);
    GetCapturedStdout();
    // A fresh capture, so that the lines printed while loading "Gone" are not counted against the
    // clone.
    CaptureStdout();
    std::unique_ptr<Component> copy = original.Clone();
    EXPECT_EQ("", GetCapturedStdout()) << "\"Gone\" was reported when the original looked it up";
    auto* sound = dynamic_cast<Sound*>(copy.get());
    ASSERT_NE(nullptr, sound);
    ASSERT_EQ(2u, sound->events.size());
    EXPECT_TRUE(sound->events.at("event:/SFX/EnemyHit").isValid());
    EXPECT_FALSE(sound->events.at("event:/SFX/Gone").isValid());
    // The original is holding an instance at this moment. The copy starts with none, so stopping
    // the copy cannot stop the original's sound.
    EXPECT_FALSE(sound->heldInstance.isValid());

    // A path the original did find but that is gone by the time of the copy is news, and is said.
    original.events.emplace("event:/SFX/Lost", original.events.at("event:/SFX/EnemyHit"));
    // "Lost" carries a valid handle borrowed from EnemyHit, so it counts as found in the original,
    // but the lookup by path fails in the copy. "Gone" fails again as well and stays unreported,
    // because its handle was already invalid.
    CaptureStdout();
    copy = original.Clone();
    EXPECT_EQ("FMOD error! (74) The requested event, bus or vca could not be found.\n"
              "copy constructor: get event \"event:/SFX/Lost\" failed error\n",
              GetCapturedStdout());
}

TEST_F(SoundComponent, FactoryBuildsTheSoundForItsType)
{
    // Checks both the type field and the real class, as a wrong class could still carry the right
    // type value.
    std::unique_ptr<Component> made = CreateComponent(ComponentType::Sound);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(ComponentType::Sound, made->type);
    EXPECT_NE(nullptr, dynamic_cast<Sound*>(made.get()));
}

// The printed 11 counts the whole strings table, while 8 paths come back, those that begin with
// "event:/". The long path has 62 characters and is cut to 49, as many as a 50-byte buffer holds
// beside its terminator.
TEST_F(SoundComponent, AddListOffersEveryEventPathOfTheStringsBank)
{
    CaptureStdout();
    std::vector<std::string> paths = StringsBankEventPaths();
    EXPECT_EQ("11\n", GetCapturedStdout());
    const std::string longPath = "event:/Boss/Wizard_Lightning_Wounded_And_Very_Angry_Indeed_Now";
    const std::vector<std::string> expected = {
        "event:/Boss/Wizard_Hurt", longPath.substr(0, 49), "event:/Music/NewMenu", "event:/Music/TechTrack",
        "event:/SFX/Area_Clear",   "event:/SFX/EnemyHit",  "event:/SFX/Explosion", "event:/SFX/MenuClick"};
    EXPECT_EQ(expected, paths);
}

}  // namespace

// The editor panel over a bare Dear ImGui context: with its lists opened, it reads the strings bank every
// frame and draws without breaking the library's begin/end pairing (which asserts).
TEST_F(SoundComponent, EditorPanelListsReadTheStringsBankWhileOpen)
{
    ImGuiTestContext imgui;

    Sound sound;
    CaptureStdout();
    LoadAll(sound, {"event:/SFX/EnemyHit"});
    GetCapturedStdout();
    CaptureStdout();
    // The popup is opened in the first frame only. The second frame shows that it stays open and
    // that the table is read again.
    for (int frame = 0; frame < 2; ++frame) {
        ImGui::NewFrame();
        ImGui::Begin("Editor");
        if (frame == 0) {
            // A popup's id is hashed with the ID stack, so it has to be opened under the same
            // "Sound" scope in which the panel looks for it.
            ImGui::PushID("Sound");  // the panel's tree node scope
            ImGui::OpenPopup("Add Sound list");
            ImGui::PopID();
        }
        // Applies to the next item alone, so it is set again in each frame, right before the panel
        // draws its tree node.
        ImGui::SetNextItemOpen(true);
        sound.DrawEditorPanel();
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_EQ("11\n11\n", GetCapturedStdout()) << "the entry count, once per frame the add list is open";
}
