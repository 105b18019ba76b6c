#include <cstdio>

#include <SDL.h>

#include "engine/GameState.h"
#include "engine/Platform.h"

int main(int, char**)
{
    // Diagnostics go to standard output; keep each line whole even when it is piped to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    System_Initialize();
    std::printf("GSM:Initialize\n");
    GSM_Start();
    GSM_MainLoop();
    System_Exit();
    return 0;
}
