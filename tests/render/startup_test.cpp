#include "framework/FrameClock.h"
#include "framework/Renderer.h"
#include "render_test_support.h"

#include "play/play_test_support.h"

namespace {

// Start-up with files the case prepares; its standard output is kept for the checks.
class StartupTest : public testing::Test {
protected:
    void TearDown() override
    {
        if (started_)
            System_Exit();
        SetFixedFrameTime(-1.0);
    }
    void Start()
    {
        StdoutCapture capture;
        System_Initialize();
        started_ = true;
        output = capture.End();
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
    const std::vector<std::string> expected = {
        "L", "L", "L", "L", "toggling 0", "L", "L", "L", "toggling 1", "L", "L", "L", "toggling 2", "L", "L", "L",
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
    EXPECT_NE(output.find("Could not read .. / Quorlin / json files / texture_paths.txt"), std::string::npos);
    EXPECT_EQ(Count(output, "Loading "), 0);
    ClearAllObjects();
    MakeSprite(3, 0, 0, 0, 1, Rgba{1, 0, 0, 1});
    DrawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(StartupTest, MissingLoadingImageEndsGraphicsStartUpAfterTheQuad)
{
    graphicsPaths.loadingImage = folder.File("no_load.png");
    graphicsPaths.dotImage = folder.WriteSolid("dot.png", 0xFFFFFFFF);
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

TEST_F(StartupTest, MissingShaderIsReportedOnceAndFramesRunOn)
{
    UseLoadingPictures();
    graphicsPaths.textureList = List(1);
    graphicsPaths.shaderFolder = folder.File("no_shaders/");
    Start();
    EXPECT_EQ(Count(output, "Could not read " + folder.File("no_shaders/VertexShader.glsl")), 1);
    EXPECT_EQ(Count(output, "Could not read "), 4);
    EXPECT_EQ(Count(output, "did not"), 0);
    EXPECT_EQ(renderer.spriteProgram, 0u);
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
    EXPECT_EQ(renderer.spriteProgram, 0u);
    EXPECT_EQ(renderer.postEffectProgram, 0u);
    // The game goes on drawing nothing rather than failing every call.
    ClearAllObjects();
    MakeSprite(3, 0, 0, 0, 1);
    DrawFrame();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(ReadTextFile, EndsEveryLineWithALineBreak)
{
    TempFolder folder;
    const std::string path = folder.WriteText("text.txt", "one\r\ntwo\n\nthree");
    EXPECT_EQ(ReadTextFile(path), "one\r\ntwo\n\nthree\n");
    StdoutCapture capture;
    EXPECT_EQ(ReadTextFile(folder.File("none.txt")), "");
    EXPECT_EQ(capture.End(), "Could not read " + folder.File("none.txt") + "\n");
}

}  // namespace
