// The game's audio system started from a scratch folder laid out like the game's: the working directory is
// <scratch>/bin, so the fixed bank paths "../Quorlin/music/Desktop/..." reach banks this fixture writes.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "audio/AudioSystem.h"
#include "audio/audio_test_kit.h"
#include "framework/Log.h"

// Gives a case its own folder tree, moves the process into it, and afterwards puts the
// process-wide state back. SetUp only prepares the folder and the log; a case itself calls
// WriteGameBanks and StartAudio as it needs them, then pulls sound with Render. The working
// directory and the global sounds outlive the fixture object, so TearDown has to restore them or
// the next case in the process would inherit them.
class GameAudio : public testing::Test {
protected:
    AudioTestKit::TempDir dir;
    std::string previousDirectory;

    std::string Desktop(const std::string& name) const { return dir.file("Quorlin/music/Desktop/" + name); }

    void SetUp() override
    {
        char cwd[PATH_MAX];
        // Saved before the assertion below because googletest runs TearDown even after a fatal
        // failure in SetUp.
        previousDirectory = getcwd(cwd, sizeof cwd) ? cwd : ".";
        // Writing this empty file is what creates the bin folder that chdir needs.
        AudioTestKit::WriteText(dir.file("bin/.keep"), "");
        ASSERT_EQ(0, chdir(dir.file("bin").c_str()));
        // The cases read the audio layer's progress lines too (played paths, parameter lists).
        Log::SetVerbose(true);
    }

    void TearDown() override
    {
        // A case may never start the audio or may shut it down itself, so the exit runs only while
        // the system is valid.
        if (StudioSystem.isValid())
            Audio_Exit();
        for (Sound* sound : {&MenuSound, &IntroSound, &SplashSound, &MusicSound}) {
            // These sounds are globals: events or a held instance left in them would still refer
            // to this case's system in the next one.
            sound->events.clear();
            sound->heldInstance = Studio::EventInstance{};
        }
        // Has to happen here, since dir is destroyed after TearDown and would otherwise remove the
        // folder the process stands in.
        if (chdir(previousDirectory.c_str()) != 0)
            ADD_FAILURE() << "cannot return to " << previousDirectory;
    }

    // Six small banks in the game's layout; each event plays a tone of its own pitch.
    void WriteGameBanks()
    {
        using AudioTestKit::Noise;
        using AudioTestKit::Tone;
        using AudioTestKit::WriteWav;
        WriteWav(Desktop("samples/hit.wav"), Tone(2000, 0.1));
        WriteWav(Desktop("samples/boom.wav"), Tone(300, 0.1));
        WriteWav(Desktop("samples/click.wav"), Tone(1500, 0.05));
        WriteWav(Desktop("samples/clear.wav"), Tone(800, 1.0));
        // Both music events use this noise; being broadband, it has plenty above 700 and 400 Hz
        // for their low-pass parameters to take away.
        WriteWav(Desktop("samples/noise.wav"), Noise(0.5));
        WriteWav(Desktop("samples/boss.wav"), Tone(440, 0.2));
        AudioTestKit::WriteText(Desktop("Master Bank.bank"), R"({ "bank": "Master Bank", "buses": [
            { "path": "bus:/", "parent": "" }, { "path": "bus:/Music", "parent": "bus:/" },
            { "path": "bus:/SFX", "parent": "bus:/" }, { "path": "bus:/UI", "parent": "bus:/" } ] })");
        // The long Wizard_Lightning path is listed here but defined in none of the banks below, so
        // a listed name does not imply a playable event.
        AudioTestKit::WriteText(Desktop("Master Bank.strings.bank"), R"({ "bank": "Master Bank.strings", "strings": [
            "bank:/Master Bank", "bus:/", "bus:/Music", "event:/Boss/Wizard_Hurt",
            "event:/Boss/Wizard_Lightning_Wounded_And_Very_Angry_Indeed_Now", "event:/Music/NewMenu",
            "event:/Music/TechTrack", "event:/SFX/Area_Clear", "event:/SFX/EnemyHit", "event:/SFX/Explosion",
            "event:/SFX/MenuClick" ] })");
        AudioTestKit::WriteText(Desktop("Ambience.bank"), R"({ "bank": "Ambience" })");
        // MenuClick and Area_Clear go to bus:/UI despite their SFX paths, so the bus cannot be
        // told from the event's path.
        AudioTestKit::WriteText(Desktop("SFX.bank"), R"({ "bank": "SFX", "events": [
            { "path": "event:/SFX/EnemyHit", "bus": "bus:/SFX", "sample": "samples/hit.wav" },
            { "path": "event:/SFX/Explosion", "bus": "bus:/SFX", "sample": "samples/boom.wav" },
            { "path": "event:/SFX/MenuClick", "bus": "bus:/UI", "sample": "samples/click.wav" },
            { "path": "event:/SFX/Area_Clear", "bus": "bus:/UI", "sample": "samples/clear.wav" } ] })");
        AudioTestKit::WriteText(Desktop("Music.bank"), R"({ "bank": "Music", "events": [
            { "path": "event:/Music/NewMenu", "bus": "bus:/Music", "sample": "samples/noise.wav", "loop": true,
              "parameters": [ { "name": "Deeper", "lowpassHz": 700, "gainDb": -4, "easeUp": 0.25, "easeDown": 0.25 } ] },
            { "path": "event:/Music/TechTrack", "bus": "bus:/Music", "sample": "samples/noise.wav", "loop": true,
              "parameters": [ { "name": "pause", "lowpassHz": 400, "gainDb": -9, "easeUp": 0.15, "easeDown": 0.35 } ] }
            ] })");
        AudioTestKit::WriteText(Desktop("Boss.bank"), R"({ "bank": "Boss", "events": [
            { "path": "event:/Boss/Wizard_Hurt", "bus": "bus:/SFX", "sample": "samples/boss.wav" } ] })");
    }

    // Starts the audio system on a loopback device, so the test pulls the mix itself.
    void StartAudio()
    {
        Studio::OutputOptions output = AudioTestKit::Loopback();
        Audio_Initialize(output);
    }

    // Time advances in whole blocks: asking for 0.01 s still renders 1024 frames, about 21 ms, and
    // runs one update.
    AudioTestKit::Mix Render(double seconds) { return AudioTestKit::Render(StudioSystem, seconds); }
};
