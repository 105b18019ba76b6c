#include "engine/Platform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include <GL/glew.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "audio/AudioSystem.h"
#include "engine/Wiring.h"
#include "framework/Gamepad.h"
#include "framework/Input.h"
#include "framework/Log.h"
#include "framework/PlayerFolders.h"
#include "objects/Archetypes.h"
#include "physics/World.h"
#include "render/Graphics.h"
#include "render/MeshLibrary.h"

namespace {

bool useAudioOutput = false;
bool startFullscreen = true;
std::string layoutFile;
Studio::OutputOptions audioOutput;

// Without a window or a GL context there is nothing to draw with: the line that said what failed
// is the last, and the program ends with a failure status.
[[noreturn]] void EndFailedStartUp()
{
    CancelTextureDecoding();
    std::fflush(stdout);
    std::exit(EXIT_FAILURE);
}

// The frame clock, the camera, the window and its GL context, then the renderer's own start-up.
void OpenDisplay()
{
    renderer.lastCounter = SDL_GetPerformanceCounter();
    renderer.titleTimer = 0.0;
    renderer.camera = MakeCamera(static_cast<float>(renderer.width), static_cast<float>(renderer.height),
                                 Vector(0.0f, 0.0f, 1.0f), Vector(0.0f, 1.0f, 0.0f));
    renderer.worldToNdc = WorldToNdc(renderer.camera);
    renderer.showColliders = false;

    if (!OpenWindow(renderer.width, renderer.height)) {
        Log::Error("Failed to initialize\n");
        EndFailedStartUp();
    }

    renderer.glContext = SDL_GL_CreateContext(renderer.window);
    if (!renderer.glContext) {
        Log::Error("OpenGL context could not be created: %s\n", SDL_GetError());
        EndFailedStartUp();
    }
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    if (glewStatus != GLEW_OK)
        Log::Error("GLEW could not initialize: %s\n", reinterpret_cast<const char*>(glewGetErrorString(glewStatus)));
    // GLEW's start-up can leave a harmless GL error behind; drop it so later checks see only their own.
    while (glGetError() != GL_NO_ERROR) { }
    // The GUI's renderer needs a current context, which exists only from here on.
    ImGui_ImplOpenGL3_Init("#version 330");

    StartGraphics();
}

}  // namespace

bool OpenWindow(int width, int height)
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        Log::Error("SDL could not initialize: %s\n", SDL_GetError());
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    renderer.window =
        SDL_CreateWindow("Vaelmark", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN | (startFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!renderer.window) {
        Log::Error("Window could not be created: %s\n", SDL_GetError());
        return false;
    }
    // The game draws its own cursor object.
    SDL_ShowCursor(SDL_DISABLE);
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // The layout is the player's, never the content folder's or the working directory's.
    std::string why;
    const size_t slash = layoutFile.find_last_of('/');
    if (!layoutFile.empty() && slash != std::string::npos && !MakeFolder(layoutFile.substr(0, slash), &why))
        Log::Error("The editor's window layout is not kept: %s\n", why.c_str());
    ImGui::GetIO().IniFilename = layoutFile.empty() || !why.empty() ? nullptr : layoutFile.c_str();
    ImGui_ImplSDL2_InitForOpenGL(renderer.window, nullptr);
    return true;
}

// The options are copied, so the caller's object may go out of scope before start-up. Null only
// clears the flag; the old copy stays but is not used.
void System_SetAudioOutput(const Studio::OutputOptions* output)
{
    useAudioOutput = output != nullptr;
    if (output)
        audioOutput = *output;
}

void System_SetFullscreen(bool fullscreen) { startFullscreen = fullscreen; }

void System_SetLayoutFile(const std::string& path) { layoutFile = path; }

void System_Initialize()
{
    Log::Info("System:Initialize\n");
    WireLayers();
    // Picture decoding is most of start-up; it runs on worker threads beside the audio, the archetypes
    // and the window, and the texture list takes its results behind the loading screen.
    BeginTextureDecoding();
    BuildMeshLibrary();
    if (useAudioOutput)
        Audio_Initialize(audioOutput);
    else
        Audio_Initialize();
    AllocateArchetypeTable();
    LoadArchetypes();
    OpenDisplay();
    TakeKeyboardArrays();
    // The player's own additions to SDL's pad mappings, in SDL's format.
    const std::string& config = PlayerConfigFolder();
    const std::string mappings = config.empty() ? std::string() : config + "gamecontrollerdb.txt";
    StartGamepads(mappings.empty() ? nullptr : mappings.c_str());
    BuildCollisionTables();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
}

void System_Exit()
{
    Log::Info("System:Exit\n");
    CancelTextureDecoding();
    FreeKeyboardArrays();
    StopGamepads();
    FreeArchetypeTable();
    if (ImGui::GetCurrentContext()) {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (renderer.glContext)
        SDL_GL_DeleteContext(renderer.glContext);
    renderer.glContext = nullptr;
    if (renderer.window)
        SDL_DestroyWindow(renderer.window);
    renderer.window = nullptr;
    SDL_Quit();
    Audio_Exit();
    Log::FlushRepeats();
}
