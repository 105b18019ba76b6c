#include <cstdio>
#include <cstring>

#include <SDL.h>

#include "engine/GameState.h"
#include "engine/Platform.h"
#include "framework/Input.h"
#include "render/DrawFrame.h"
#include "framework/Log.h"

int main(int argc, char** argv)
{
    // Diagnostics go to standard output; keep each line whole even when it is piped to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Benchmarks run without the display's pace.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--uncapped") == 0)
            SetUncappedFrames(true);
        // The per-object and per-frame progress lines, which stay quiet otherwise.
        if (std::strcmp(argv[i], "--verbose") == 0)
            Log::SetVerbose(true);
    }
    // Our own handlers quit without asking; SDL's would turn the signal into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    InstallQuitSignalHandlers();
    System_Initialize();
    Log::Info("GSM:Initialize\n");
    GSM_Start();
    GSM_MainLoop();
    System_Exit();
    return 0;
}
