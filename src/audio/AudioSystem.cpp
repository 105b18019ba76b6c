/*
 * Starts, updates and shuts down the sound runtime, and holds the global system, bank and sound
 * handles the rest of the audio code works with. Start-up creates the system, then loads each bank
 * and its sample data; shut-down unloads the banks, releases the system and empties the global
 * sounds, so that a second start begins afresh. Between the two come the per-frame update and
 * small controls for pausing, bus volume, muting and switching parameters. Many runtime results
 * pass through Audio_Check, which reports a failure and lets the caller carry on.
 */
#include "audio/AudioSystem.h"
#include "framework/Log.h"

#include <algorithm>
#include <cstdio>

#include "framework/ContentPath.h"

Studio::System StudioSystem;
Studio::CoreSystem LowLevelSystem;
Studio::Bank MasterBank, StringsBank, AmbienceBank, SfxBank, MusicBank, BossBank;

Sound MenuSound, IntroSound, SplashSound, MusicSound;

namespace {

constexpr int kMaxChannels = 512;

// One row per bank. The pointer leads to the global handle that the load fills in, and the two
// labels tell a failed load from a failed sample load in the log.
struct BankFile {
    Studio::Bank* bank;
    const char* path;
    const char* loadLabel;
    const char* sampleLabel;
};

// Loading order and labels; the doubled separators are how these paths have always been written.
const BankFile kBankFiles[] = {
    {&MasterBank, "../Quorlin/music/Desktop/Master Bank.bank", "load master bank", "load master bank sample data"},
    {&StringsBank, "../Quorlin//music/Desktop/Master Bank.strings.bank", "load strings bank",
     "load strings bank sample data"},
    {&AmbienceBank, "../Quorlin//music/Desktop/Ambience.bank", "load ambience bank", "load ambience bank sample data"},
    {&SfxBank, "../Quorlin//music/Desktop/SFX.bank", "load sfx bank", "load sfx bank sample data"},
    {&MusicBank, "../Quorlin//music/Desktop/Music.bank", "load music bank", "load music bank sample data"},
    {&BossBank, "../Quorlin//music/Desktop/Boss.bank", "load bossbank", "load boss bank sample data"},
};

// Lets one toggle routine serve several parameters while each keeps its own wording in the error
// log.
struct ToggleLabels {
    const char* parameter;
    const char* get;
    const char* setTrue;
    const char* setFalse;
};

const ToggleLabels kDeeper = {"Deeper", "Audio_deepen_Toggle: Get Paramater", "Audio_deepen_Toggle: Set Paramater true",
                              "Audio_deepen_Toggle: Set Paramater false"};
const ToggleLabels kPauseMenu = {"pause", "Audio_PauseMenu_Toggle: Get Paramater",
                                 "Audio_PauseMenu_Toggle: Set Paramater true",
                                 "Audio_PauseMenu_Toggle: Set Paramater false"};

// A null output is passed on to initialize as it is. No step stops the ones after it: if a bank
// fails to load, that is reported and the remaining banks are still tried.
void StartAudio(const Studio::OutputOptions* output)
{
    Audio_Check("create system", Studio::System::create(&StudioSystem, Studio::kHeaderVersion));
    Audio_Check("low-level system hook", StudioSystem.getLowLevelSystem(&LowLevelSystem));
    Audio_Check("system initialize", StudioSystem.initialize(kMaxChannels, 0, 0, output));
    for (const BankFile& file : kBankFiles) {
        Audio_Check(file.loadLabel, StudioSystem.loadBankFile(ContentPath(file.path).c_str(), 0, file.bank));
        // Has to follow the load, which is what sets the handle used here.
        Audio_Check(file.sampleLabel, file.bank->loadSampleData());
    }
}

// Lists the instance's parameters, then flips the named one: exactly 0 becomes 1, anything else 0.
void ToggleParameter(Studio::EventInstance instance, const ToggleLabels& labels)
{
    Log::Verbose("event:\n");
    int count = 0;
    Audio_Check("getparamcount err", instance.getParameterCount(&count));
    Log::Verbose("%d\n", count);
    // This listing only feeds the verbose log; the flip below finds its parameter by name and
    // doesn't use it.
    for (int i = 0; i < count; ++i) {
        Studio::ParameterInstance parameter;
        Audio_Check("get by index err", instance.getParameterByIndex(i, &parameter));
        Studio::ParameterDescription description;
        Audio_Check("get desc err", parameter.getDescription(&description));
        Log::Verbose("%s\n", description.name ? description.name : "");
    }
    Log::Verbose("event:\n");

    // Starts at 0, so if the read fails and leaves it alone, the parameter is set to 1. A value
    // between the two, such as 0.5, counts as on and goes to 0.
    float value = 0.0f;
    Audio_Check(labels.get, instance.getParameterValue(labels.parameter, &value));
    if (value == 0.0f)
        Audio_Check(labels.setTrue, instance.setParameterValue(labels.parameter, 1.0f));
    else
        Audio_Check(labels.setFalse, instance.setParameterValue(labels.parameter, 0.0f));
}

void SetMasterPaused(bool paused, const char* label)
{
    // The group is fetched anew on each call, so no handle is kept that a restart of the system
    // would make stale.
    Studio::ChannelGroup master;
    Audio_Check(label, LowLevelSystem.getMasterChannelGroup(&master));
    master.setPaused(paused);
}

}  // namespace

void Audio_Initialize() { StartAudio(nullptr); }

void Audio_Initialize(const Studio::OutputOptions& output) { StartAudio(&output); }

void Audio_Update() { Audio_Check("system update", StudioSystem.update()); }

void Audio_Exit()
{
    // The banks go first, while the system that owns them still exists.
    Audio_Check("music bank unload", MusicBank.unload());
    Audio_Check("sfx bank unload", SfxBank.unload());
    Audio_Check("ambience bank unload", AmbienceBank.unload());
    Audio_Check("strings bank unload", StringsBank.unload());
    Audio_Check("master bank unload", MasterBank.unload());
    Audio_Check("boss bank unload", BossBank.unload());
    // the low-level system goes with the studio system
    Audio_Check("system release", StudioSystem.release());
    // Their handles went with the system; a later start must look its events up afresh.
    for (Sound* sound : {&MenuSound, &IntroSound, &SplashSound, &MusicSound}) {
        // Load_Sound leaves an existing entry untouched, so a path left here would keep its old
        // event description after a restart.
        sound->events.clear();
        // Holding and Stop_Sound go by this handle, so it returns to its unset state along with
        // the events.
        sound->heldInstance = Studio::EventInstance{};
    }
}

void Audio_Pause() { SetMasterPaused(true, "Audio_Pause: Get channel"); }

void Audio_UnPause() { SetMasterPaused(false, "Audio_UnPause: Get channel"); }

// Result 18 with the label "load sfx bank" logs "FMOD error! (18) File not found." and, on the
// next line, "load sfx bank error". Nothing is returned, so a caller that must react to a failure
// has to look at the result itself.
void Audio_Check(const char* label, Studio::Result result)
{
    if (result == Studio::ResultCode::Ok)
        return;
    // One report of the pair, so a call failing every frame is counted as one repeated error.
    Log::Error("FMOD error! (%d) %s\n%s error\n", result, Audio_ErrorText(result), label);
}

void Audio_deepen_Toggle(Studio::EventInstance instance) { ToggleParameter(instance, kDeeper); }

void Audio_PauseMenu_Toggle(Studio::EventInstance instance) { ToggleParameter(instance, kPauseMenu); }

void Set_Bus_Volume(const char* path, float volume)
{
    Studio::Bus bus;
    Audio_Check("Set_Bus_Volume: get bus failed", StudioSystem.getBus(path, &bus));
    // Values outside the range are pulled to its nearer end: 1.5 becomes 1 and -0.2 becomes 0.
    bus.setVolume(std::clamp(volume, 0.0f, 1.0f));
}

void Toggle_Bus(const char* path)
{
    Studio::Bus bus;
    Audio_Check("Toggle Bus: get bus failed", StudioSystem.getBus(path, &bus));
    // The present state is read from the bus rather than remembered here, so the flip also follows
    // a mute set elsewhere.
    bool mute = false;
    bus.getMute(&mute);
    bus.setMute(!mute);
}
