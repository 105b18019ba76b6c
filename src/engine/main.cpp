#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <SDL.h>

#include "editor/EditorLevels.h"
#include "engine/CommandLine.h"
#include "engine/GameState.h"
#include "engine/Platform.h"
#include "framework/ContentPath.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/PlayerFolders.h"
#include "objects/Settings.h"
#include "render/DrawFrame.h"
#include "ui/PauseMenu.h"

namespace {

std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The command line, the content folder and the player's folders, before anything is read. Returns the
// exit status when the program ends here (--help, --version, a bad flag, no content), otherwise -1.
int StartFromCommandLine(int argc, char** argv, Settings* settings)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    const ContentSearch search{line.data, Environment("VAELMARK_DATA"), ProgramFolder()};
    const std::string content = FindContentFolder(search);
    if (!line.error.empty() || line.help) {
        const std::string usage = UsageText("vaelmark", content, PlayerDataFolder(), PlayerConfigFolder());
        if (!line.error.empty()) {
            std::fprintf(stderr, "vaelmark: %s\n%s", line.error.c_str(), usage.c_str());
            return 2;
        }
        std::fputs(usage.c_str(), stdout);
        return 0;
    }
    if (line.version) {
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    }
    if (content.empty()) {
        std::string looked;
        for (const std::string& folder : ContentFolderCandidates(search))
            looked += (looked.empty() ? "" : ", ") + folder;
        Log::Error("No content folder found (looked in %s); give one with --data DIR\n", looked.c_str());
        return 1;
    }
    SetContentFolder(content);
    SetEditorLevelFolder(ContentFolder() + "json files/");
    SetPlayerLevelFolder(PlayerDataFolder() + "levels/");
    SetSettingsFile(PlayerConfigFolder() + "settings.json");
    System_SetLayoutFile(PlayerConfigFolder() + "imgui.ini");
    *settings = ReadSettings(SettingsFile());
    const bool fullscreen = line.fullscreen == -1 ? settings->fullscreen : line.fullscreen == 1;
    System_SetFullscreen(fullscreen);
    Log::Info("Options: music %s, all sound %s, %s\n", settings->musicMuted ? "muted" : "on",
              settings->allMuted ? "muted" : "on", fullscreen ? "full screen" : "windowed");
    // Benchmarks run without the display's pace.
    if (line.uncapped)
        SetUncappedFrames(true);
    if (line.verbose)
        Log::SetVerbose(true);
    return -1;
}

}  // namespace

int main(int argc, char** argv)
{
    // Diagnostics go to standard output; keep each line whole even when it is piped to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    Settings settings;
    const int status = StartFromCommandLine(argc, argv, &settings);
    if (status >= 0)
        return status;
    // Our own handlers quit without asking; SDL's would turn the signal into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignalHandlers();
    System_Initialize();
    ApplyStoredMutes(settings.musicMuted, settings.allMuted);
    ApplyStoredVolumes(settings.musicVolume, settings.effectsVolume);
    Log::Info("GSM:Initialize\n");
    GSM_Start();
    GSM_MainLoop();
    System_Exit();
    return 0;
}
