#include <filesystem>
#include <iterator>

#include <unistd.h>

#include "framework/ContentPath.h"
#include "framework/FrameClock.h"
#include "framework/Log.h"
#include "framework/Renderer.h"
#include "render/FrameRedraw.h"
#include "render/SpriteBatch.h"
#include "render_test_support.h"

#include "play/play_test_support.h"

namespace {

// Start-up with files the case prepares; its standard output, loading lines included, is kept for the checks.
class StartupTest : public testing::Test {
protected:
    // The case's pictures are its content.
    StartupTest() { SetContentFolder(folder.File("")); }
    void SetUp() override { Log::SetVerbose(true); }
    void TearDown() override
    {
        if (started_)
            System_Exit();
        SetFixedFrameTime(-1.0);
        SetContentFolder("../Quorlin/");
    }
    // Start-up, then every picture still to come, as the first frames would bring them.
    void Start(bool finishLoading = true)
    {
        StdoutCapture capture;
        System_Initialize();
        started_ = true;
        if (finishLoading)
            FinishTextureLoading();
        output = capture.End();
    }
    void Stop()
    {
        System_Exit();
        started_ = false;
    }
    void UseLoadingPictures()
    {
        graphicsPaths.loadingImage = folder.WriteSolid("load.png", 0x000040FF);
        graphicsPaths.dotImage = folder.WriteSolid("dot.png", 0xFFFFFFFF);
    }
    std::string List(int lines)
    {
        const std::string picture = folder.WriteSolid("white.png", 0xFFFFFFFF);
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += picture + "\n";
        return folder.WriteText("texture_paths.txt", text);
    }

    TempFolder folder;
    std::string output;
    bool started_ = false;
};

// The dots step once per second of loading: with 0.4 s per picture, before pictures 5, 8, 11, 14 and 17.
TEST_F(StartupTest, LoadingDotsLightOneByOneAndGoDarkTogether)
{
    SetFixedFrameTime(400.0);
    UseLoadingPictures();
    graphicsPaths.textureList = List(17);
    Start();
    std::vector<std::string> steps;
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        const std::string line = output.substr(at, end - at);
        if (line.rfind("toggling", 0) == 0 || line.rfind("turn off", 0) == 0)
            steps.push_back(line);
        if (line.rfind("Loading ", 0) == 0)
            steps.push_back("L");
        at = end == std::string::npos ? output.size() : end + 1;
    }
    const std::vector<std::string> expected = {"L",          "L", "L", "L", "toggling 0", "L", "L", "L",
                                               "toggling 1", "L", "L", "L", "toggling 2", "L", "L", "L",
                                               "turn off 3", "L", "L", "L", "toggling 0", "L"};
    EXPECT_EQ(steps, expected);
    ASSERT_NE(renderer.loadingDots[0], nullptr);
    EXPECT_EQ(renderer.loadingDots[0]->color.a, 1.0f);
    EXPECT_EQ(renderer.loadingDots[1]->color.a, 0.0f);
    EXPECT_EQ(renderer.loadingDots[2]->color.a, 0.0f);

    // What the loading screen shows now: the first dot lit on the blue background.
    DrawLoadingObjects();
    glFinish();
    EXPECT_TRUE(Near(ReadWorldPixel(-30, -360), 255, 255, 255)) << ReadWorldPixel(-30, -360);
    EXPECT_TRUE(Near(ReadWorldPixel(0, -360), 0, 0, 64)) << ReadWorldPixel(0, -360);
    EXPECT_TRUE(Near(ReadWorldPixel(30, -360), 0, 0, 64)) << ReadWorldPixel(30, -360);
}

// Start-up uploads no picture: the first frame waits for the ones it shows, wherever they are in the
// list, and draws each whole, but not for those an opaque picture over the whole screen hides; the rest
// go up a few a frame until none is left.
TEST_F(StartupTest, PicturesGoUpWhenAFrameFirstDrawsThemAndTheRestBehindTheFrames)
{
    UseLoadingPictures();
    constexpr int kPictures = 40;
    std::vector<Uint32> colours;
    std::string list;
    for (int i = 0; i < kPictures; ++i) {
        colours.push_back(0x000000FFu | static_cast<Uint32>(40 + i * 5) << 24 | static_cast<Uint32>(250 - i * 3) << 8);
        list += folder.WriteGrid("p" + std::to_string(i) + ".png", 1, 1, 64, {colours.back()}) + "\n";
    }
    graphicsPaths.textureList = folder.WriteText("texture_paths.txt", list);
    Start(false);
    EXPECT_EQ(Count(output, "Loading "), 0);
    ASSERT_TRUE(TexturesPending());

    const auto drawn = [](int slot) { return -780.0f + 40.0f * static_cast<float>(slot); };
    const auto expectDrawn = [&](int slot) {
        const Uint32 c = colours[static_cast<size_t>(slot)];
        const Pixel p = ReadWorldPixel(drawn(slot), 0);
        EXPECT_TRUE(Near(p, c >> 24, (c >> 16) & 255, (c >> 8) & 255, 0)) << "slot " << slot << ": " << p;
    };
    // Two pictures under an opaque one over the whole screen, which shows none of them; three over it.
    ClearAllObjects();
    MakeSprite(2, 10, 0, 0, 0.5f);
    MakeSprite(2, 11, 200, 0, 0.5f);
    MakeSprite(2, 12, 0, 0, 25.0f);
    const int firstFrame[] = {37, 2, 21};
    for (int slot : firstFrame)
        MakeSprite(3, slot, drawn(slot), 0, 0.25f);
    {
        StdoutCapture capture;
        RenderFrame();
        glFinish();
        const std::string frameOutput = capture.End();
        EXPECT_EQ(Count(frameOutput, "Loading "), 4) << frameOutput;
        EXPECT_EQ(Count(frameOutput, "Loading " + folder.File("p12.png") + "\n"), 1);
    }
    for (int slot : firstFrame)
        expectDrawn(slot);
    expectDrawn(12);
    PresentFrame();

    // The background's share of each frame, until every slot has its picture.
    ClearAllObjects();
    for (int frame = 0; frame < 600 && TexturesPending(); ++frame) {
        RenderFrame();
        PresentFrame();
        UploadReadyTextures();
    }
    EXPECT_FALSE(TexturesPending());
    for (int slot = 0; slot < kPictures; ++slot)
        MakeSprite(3, slot, drawn(slot), 0, 0.25f);
    RenderFrame();
    glFinish();
    for (int slot = 0; slot < kPictures; ++slot)
        expectDrawn(slot);
}

// A picture still to come says nothing of its cells or its opacity: the frame that first draws it
// draws its large quad whole and blended; once it is up its cells are known and the same quad is drawn in
// pieces, to the same pixels.
TEST_F(StartupTest, APictureStillToComeIsDrawnWholeAndInPiecesOnceItIsUp)
{
    UseLoadingPictures();
    // 4 x 4 blocks of 64 texels: clear, opaque and half alpha, over an opaque floor.
    const std::string blocks = folder.WriteGrid(
        "blocks.png", 4, 4, 64, {0x00000000u, 0xC04020FFu, 0x20A0E080u, 0x00000000u, 0x80C040FFu, 0xFFFFFF00u});
    const std::string floor = folder.WriteSolid("floor.png", 0x304050FFu);
    graphicsPaths.textureList = folder.WriteText("texture_paths.txt", floor + "\n" + blocks + "\n");
    Start(false);
    ASSERT_TRUE(TexturesPending());
    SetRedrawSaving(false);
    ClearAllObjects();
    MakeSprite(1, 0, 0, 0, 250.0f);
    MakeSprite(2, 1, 0, 0, 3.0f);
    std::vector<std::vector<unsigned char>> frames;
    std::vector<int> split;
    for (int frame = 0; frame < 2; ++frame) {
        RenderFrame();
        split.push_back(SplitSpriteQuads());
        frames.push_back(ReadFrame(renderer.width, renderer.height));
        PresentFrame();
    }
    SetRedrawSaving(true);
    EXPECT_EQ(split[0], 0);
    EXPECT_GT(split[1], 0);
    int x = 0, y = 0;
    EXPECT_EQ(DifferingPixels(frames[0], frames[1], renderer.width, x, y), 0) << "first at " << x << ", " << y;
}

TEST_F(StartupTest, EveryListLineTakesATextureIdUpTo218)
{
    UseLoadingPictures();
    const std::string white = folder.WriteSolid("white.png", 0xFFFFFFFF);
    std::string text = white + "\n\n" + folder.File("missing.png") + "\n" + white + "\n";
    for (int i = 4; i < 230; ++i)
        text += white + "\n";
    graphicsPaths.textureList = folder.WriteText("texture_paths.txt", text);
    Start();
    EXPECT_NE(renderer.textures[0], 0u);
    EXPECT_EQ(renderer.textures[1], 0u);  // blank line
    EXPECT_EQ(renderer.textures[2], 0u);  // missing file
    EXPECT_NE(renderer.textures[3], 0u);
    EXPECT_NE(renderer.textures[217], 0u);
    EXPECT_EQ(Count(output, "Error: "), 2);
    EXPECT_EQ(Count(output, "Loading "), 218);
}

TEST_F(StartupTest, MissingListIsReportedAndTheGameDrawsOn)
{
    UseLoadingPictures();
    graphicsPaths.textureList = folder.File("no_list.txt");
    Start();
    EXPECT_NE(output.find("Could not read .. / Quorlin / json files / texture_paths.txt\n"), std::string::npos);
    EXPECT_EQ(Count(output, "Loading "), 0);
    ClearAllObjects();
    MakeSprite(3, 0, 0, 0, 1, Rgba{1, 0, 0, 1});
    DrawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A list with no lines is said so in one line; a single blank line is an entry like any other.
TEST_F(StartupTest, AnEmptyListIsReportedAndABlankLineIsAnEntry)
{
    UseLoadingPictures();
    struct Case {
        const char* text;
        int loading;
        int errors;
        int emptyReports;
    };
    const Case cases[] = {{"", 0, 0, 1}, {"\n", 1, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        graphicsPaths.textureList = folder.WriteText("texture_paths.txt", c.text);
        Start();
        // The next case needs a fresh start; output belongs to the fixture, so the checks below
        // can still read it.
        Stop();
        EXPECT_EQ(Count(output, "Loading "), c.loading);
        EXPECT_EQ(Count(output, "Error: "), c.errors);
        const std::string report =
            "No textures loaded: the texture list " + graphicsPaths.textureList + " has no lines\n";
        EXPECT_EQ(Count(output, report), c.emptyReports) << output;
        EXPECT_EQ(renderer.textures[0], 0u);
    }
}

// The pictures are decoded side by side and finish in any order (the large first ones last); each
// slot still gets the picture of its own line, and each failure is reported right after its line.
TEST_F(StartupTest, EverySlotGetsThePictureOfItsLine)
{
    UseLoadingPictures();
    struct Entry {
        std::string path;
        Uint32 rgba;  // 0: no picture
        int side;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < 30; ++i) {
        const std::string name = "p" + std::to_string(i) + ".png";
        if (i % 5 == 2) {
            entries.push_back({folder.File("missing" + std::to_string(i) + ".png"), 0, 0});
        } else if (i % 9 == 4) {
            entries.push_back({folder.WriteText(name, "not a picture"), 0, 0});
        } else {
            const Uint32 rgba = 0x000000FFu | (static_cast<Uint32>(i * 8) << 24) | (static_cast<Uint32>(255 - i) << 16);
            const int side = i < 3 ? 700 - i * 100 : 2 + i;
            entries.push_back({folder.WriteGrid(name, 1, 1, side, {rgba}), rgba, side});
        }
    }
    std::string list;
    for (const Entry& entry : entries)
        list += entry.path + "\n";
    graphicsPaths.textureList = folder.WriteText("texture_paths.txt", list);
    Start();

    std::vector<std::string> lines;
    for (size_t at = 0; at < output.size();) {
        const size_t end = output.find('\n', at);
        lines.push_back(output.substr(at, end - at));
        at = end == std::string::npos ? output.size() : end + 1;
    }
    size_t line = 0;
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        const Entry& entry = entries[slot];
        SCOPED_TRACE("slot " + std::to_string(slot));
        while (line < lines.size() && lines[line].rfind("Loading ", 0) != 0)
            ++line;
        ASSERT_LT(line, lines.size());
        EXPECT_EQ(lines[line], "Loading " + entry.path);
        const bool reported = line + 1 < lines.size() && lines[line + 1].rfind("Error: ", 0) == 0;
        EXPECT_EQ(reported, entry.rgba == 0);
        if (reported) {
            EXPECT_NE(lines[line + 1].find(entry.path), std::string::npos) << lines[line + 1];
        }
        ++line;

        if (entry.rgba == 0) {
            EXPECT_EQ(renderer.textures[slot], 0u);
            continue;
        }
        ASSERT_NE(renderer.textures[slot], 0u);
        glBindTexture(GL_TEXTURE_2D, renderer.textures[slot]);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(width, entry.side);
        EXPECT_EQ(height, entry.side);
    }
    EXPECT_EQ(Count(output, "Error: "), 8);
    // Each picture as it is drawn (whatever format the texture keeps it in), one sprite a slot.
    ClearAllObjects();
    const auto spot = [](size_t slot) { return -725.0f + 50.0f * static_cast<float>(slot); };
    for (size_t slot = 0; slot < entries.size(); ++slot)
        if (entries[slot].rgba != 0)
            MakeSprite(3, static_cast<int>(slot), spot(slot), 0, 0.5f);
    RenderFrame();
    glFinish();
    for (size_t slot = 0; slot < entries.size(); ++slot) {
        const Uint32 rgba = entries[slot].rgba;
        if (rgba == 0)
            continue;
        const Pixel drawn = ReadWorldPixel(spot(slot), 0);
        EXPECT_TRUE(Near(drawn, rgba >> 24, (rgba >> 16) & 255, (rgba >> 8) & 255, 0))
            << "slot " << slot << ": " << drawn;
    }
}

// Decoding starts before the window opens; if the list has changed by the time it is loaded, the
// pictures of the list as it reads then are the ones loaded.
TEST_F(StartupTest, AListChangedSinceDecodingBeganIsLoadedAsItReadsNow)
{
    UseLoadingPictures();
    graphicsPaths.textureList = List(2);
    Start();
    const std::string earlier = folder.WriteText("earlier.txt", folder.WriteSolid("red.png", 0xFF0000FF) + "\n");
    const std::string now = folder.WriteText("now.txt", folder.WriteSolid("green.png", 0x00FF00FF) + "\n");
    graphicsPaths.textureList = earlier;
    // The path changes between this call and LoadTextureList, so pictures decoded early belong to
    // the red list. A red pixel in the last check would mean that they were used.
    BeginTextureDecoding();
    graphicsPaths.textureList = now;
    StdoutCapture capture;
    LoadTextureList();
    EXPECT_EQ(Count(capture.End(), "Loading " + folder.File("green.png") + "\n"), 1);
    ClearAllObjects();
    MakeSprite(3, 0, 0, 0, 1);
    RenderFrame();
    glFinish();
    EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 0, 255, 0)) << ReadWorldPixel(0, 0);
}

TEST_F(StartupTest, MissingLoadingImageEndsGraphicsStartUpAfterTheQuad)
{
    graphicsPaths.loadingImage = folder.File("no_load.png");
    graphicsPaths.dotImage = folder.WriteSolid("dot.png", 0xFFFFFFFF);
    // The list itself is good, so the absence of Loading lines shows that start-up ended before
    // it. The program and the vertex array exist because they are made before the loading image is
    // needed.
    graphicsPaths.textureList = List(3);
    Start();
    EXPECT_EQ(Count(output, "Error: "), 1);
    EXPECT_EQ(Count(output, "Loading "), 0);
    EXPECT_EQ(renderer.loadingBackground, nullptr);
    EXPECT_EQ(renderer.textures[0], 0u);
    EXPECT_NE(renderer.spriteProgram, 0u);
    EXPECT_NE(renderer.quadVertexArray, 0u);
}

TEST_F(StartupTest, MissingDotPictureLeavesTheDotsOut)
{
    graphicsPaths.loadingImage = folder.WriteSolid("load.png", 0x000040FF);
    graphicsPaths.dotImage = folder.File("no_dot.png");
    // By the timing of the first case, nine pictures pass two dot steps, before pictures 5 and 8,
    // so the stepping is exercised while the dots are null.
    SetFixedFrameTime(400.0);
    graphicsPaths.textureList = List(9);
    Start();
    EXPECT_EQ(Count(output, "Error: "), 1);
    EXPECT_EQ(Count(output, "Loading "), 9);
    for (GameObject* dot : renderer.loadingDots)
        EXPECT_EQ(dot, nullptr);
    EXPECT_NE(renderer.loadingBackground, nullptr);
    DrawLoadingObjects();
    glFinish();
    EXPECT_TRUE(Near(ReadWorldPixel(-30, -360), 0, 0, 64)) << ReadWorldPixel(-30, -360);
}

// A line that leads out of the content folder (an absolute path elsewhere, enough "../", "../" through a
// link inside) is refused in one line and never opened; its slot has no picture, like a missing file's,
// and the lines after it keep their slots.
TEST_F(StartupTest, TextureListLinesOutsideTheContentFolderAreRefused)
{
    UseLoadingPictures();
    TempFolder outside;
    const std::string red = outside.WriteSolid("red.png", 0xFF0000FF);
    const std::string white = folder.WriteSolid("white.png", 0xFFFFFFFF);
    ASSERT_EQ(std::system(("mkdir -p '" + folder.File("sub") + "'").c_str()), 0);
    // A link placed in the folder is followed: links are laid by whoever installed the content. But to
    // the system "outward/.." is the parent of the link's target, so a line that climbs through one is out.
    ASSERT_EQ(symlink(red.c_str(), folder.File("link.png").c_str()), 0);
    ASSERT_EQ(symlink(outside.File("sub").c_str(), folder.File("outward").c_str()), 0);
    ASSERT_EQ(std::system(("mkdir -p '" + outside.File("sub") + "'").c_str()), 0);
    // From the content folder up one and down into the other folder.
    const std::string climbing =
        folder.File("../" + std::filesystem::path(red).parent_path().filename().string() + "/red.png");
    const struct {
        std::string line;
        bool refused;
    } lines[] = {
        {white, false},
        {red, true},
        {"/etc/passwd", true},
        {climbing, true},
        {folder.File("link.png"), false},
        {folder.File("outward/../red.png"), true},
        {folder.File("sub/../white.png"), false},
        {"", false},
        {white, false},
    };
    std::string list;
    for (const auto& entry : lines)
        list += entry.line + "\n";
    graphicsPaths.textureList = folder.WriteText("texture_paths.txt", list);
    Start();
    for (size_t slot = 0; slot < std::size(lines); ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot) + ": " + lines[slot].line);
        const std::string refusal =
            "Error: " + lines[slot].line + " lies outside the content folder " + folder.File("") + "; it is not read\n";
        EXPECT_EQ(Count(output, refusal), lines[slot].refused ? 1 : 0) << output;
        const bool loaded = !lines[slot].refused && !lines[slot].line.empty();
        EXPECT_EQ(renderer.textures[slot] != 0u, loaded);
    }
    // The refused files were never opened: the only other report is the blank line's.
    EXPECT_EQ(Count(output, "Error: "), 5) << output;
    EXPECT_EQ(Count(output, "lies outside"), 4);
    EXPECT_EQ(Count(output, "Loading "), static_cast<int>(std::size(lines)));
}

TEST_F(StartupTest, MissingShaderIsReportedOnceAndFramesRunOn)
{
    UseLoadingPictures();
    graphicsPaths.textureList = List(1);
    graphicsPaths.shaderFolder = folder.File("no_shaders/");
    Start();
    EXPECT_EQ(Count(output, "Could not read " + folder.File("no_shaders/VertexShader.glsl") + "\n"), 1);
    EXPECT_EQ(Count(output, "Could not read "), 4);
    EXPECT_EQ(Count(output, ".glsl\n"), 4);
    EXPECT_EQ(Count(output, "did not"), 0);
    EXPECT_EQ(Count(output, "Sprites are drawn with the built-in shader program"), 1);
    EXPECT_NE(renderer.spriteProgram, 0u);
    ClearAllObjects();
    MakeSprite(3, 0, 0, 0, 1);
    DrawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StartupTest, BrokenShadersAreReportedInOneLineWithTheDriversLog)
{
    UseLoadingPictures();
    graphicsPaths.textureList = List(1);
    const std::string shaders = folder.File("shaders/");
    ASSERT_EQ(std::system(("mkdir -p '" + shaders + "' && cp ../Quorlin/shaders/*.glsl '" + shaders + "'").c_str()), 0);
    // The sprite pair compiles but does not link (a vertex stage without main); each stage of the
    // post-effect pair fails on its own.
    folder.WriteText("shaders/VertexShader.glsl", "#version 330 core\nvoid unused() {}\n");
    folder.WriteText("shaders/PEFragmentShader.glsl", "#version 330 core\nvoid main() { this is not glsl; }\n");
    folder.WriteText("shaders/PEVertexShader.glsl", "");  // present but empty
    graphicsPaths.shaderFolder = shaders;
    Start();
    const std::string reports[] = {
        "Shader program " + shaders + "VertexShader.glsl + " + shaders + "FragmentShader.glsl did not link: ",
        "Shader " + shaders + "PEVertexShader.glsl did not compile: ",
        "Shader " + shaders + "PEFragmentShader.glsl did not compile: ",
    };
    for (const std::string& report : reports) {
        const size_t at = output.find(report);
        ASSERT_NE(at, std::string::npos) << output;
        const std::string line = output.substr(at, output.find('\n', at) - at);
        EXPECT_GT(line.size(), report.size() + 5) << "the driver's log is missing: " << line;
    }
    EXPECT_EQ(Count(output, "did not"), 3);
    EXPECT_NE(renderer.spriteProgram, 0u) << "the built-in program stands in";
    EXPECT_EQ(renderer.postEffectProgram, 0u);
    ClearAllObjects();
    MakeSprite(3, 0, 0, 0, 1);
    DrawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// Whatever is wrong with the sprite shader files, the built-in program draws the frame, said in one
// line after the file's own report.
TEST_F(StartupTest, ASpriteShaderThatDoesNotBuildLeavesTheBuiltInProgramDrawing)
{
    struct Case {
        const char* what;
        const char* file;  // replaced in a copy of the shipped shaders; null: no shader files at all
        const char* source;
        const char* report;  // the file's own line, before the built-in one
    };
    const Case cases[] = {
        {"fragment syntax error", "FragmentShader.glsl", "#version 330 core\nvoid main() { fragColor = ; }\n",
         "FragmentShader.glsl did not compile: "},
        {"vertex stage without main", "VertexShader.glsl", "#version 330 core\nvoid unused() {}\n", "did not link: "},
        {"no shader files", nullptr, nullptr, "Could not read "},
    };
    UseLoadingPictures();
    graphicsPaths.textureList = List(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string shaders = folder.File(std::string(c.what) + "/");
        if (c.file) {
            ASSERT_EQ(
                std::system(("mkdir -p '" + shaders + "' && cp ../Quorlin/shaders/*.glsl '" + shaders + "'").c_str()),
                0);
            folder.WriteText(std::string(c.what) + "/" + c.file, c.source);
        }
        graphicsPaths.shaderFolder = shaders;
        Start();
        const std::string builtin = "Sprites are drawn with the built-in shader program: " + shaders +
                                    "VertexShader.glsl + " + shaders + "FragmentShader.glsl cannot be used\n";
        EXPECT_EQ(Count(output, builtin), 1) << output;
        const size_t report = output.find(c.report);
        EXPECT_LT(report, output.find(builtin)) << output;
        ClearAllObjects();
        MakeSprite(3, 0, 0, 0, 1, Rgba{1, 0, 0, 1});
        RenderFrame();
        glFinish();
        EXPECT_TRUE(Near(ReadWorldPixel(0, 0), 255, 0, 0)) << ReadWorldPixel(0, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Stop();
    }
}

TEST(ReadTextFile, EndsEveryLineWithALineBreak)
{
    TempFolder folder;
    const std::string path = folder.WriteText("text.txt", "one\r\ntwo\n\nthree");
    // Only the unfinished last line gains a break; the carriage return and the blank line stay as
    // they are.
    EXPECT_EQ(ReadTextFile(path), "one\r\ntwo\n\nthree\n");
    StdoutCapture capture;
    EXPECT_EQ(ReadTextFile(folder.File("none.txt")), "");
    EXPECT_EQ(capture.End(), "Could not read " + folder.File("none.txt") + "\n");
}

}  // namespace
