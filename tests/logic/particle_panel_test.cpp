/*
 * Drives the emitter's editor panel as a user would, with a simulated mouse and keyboard, and
 * checks what the emitter and the saved file hold afterwards. A call to Frame draws the window
 * once with the mouse at a given spot and reports the widget under it. Scan sweeps the mouse down
 * the window to learn where the widgets are, Id works out the number ImGui gives a widget, and
 * RowOf joins the two so that Click can press it. Input takes effect through drawn frames, so
 * their order matters as much as the positions.
 */
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/PlayerFolders.h"
#include "particles/ParticleEmitter.h"
#include "support/imgui_test_context.h"

namespace {

// Has to be tall enough for the whole panel: a widget that is scrolled out of view cannot be
// hovered, and Scan would miss it.
constexpr float kHeight = 2400.0f;
constexpr float kColumn = 40.0f;  // inside every widget's frame, left of the labels

// Drives the panel with the mouse: one frame per call, the widget under the mouse found by its id.
class PanelTest : public testing::Test {
protected:
    // The first frame creates the "Editor" window, which Id looks up and dereferences, so it has
    // to be drawn before a test asks for an id. The mouse is kept outside the window.
    void SetUp() override
    {
        ImGui::GetIO().DisplaySize = ImVec2(800, kHeight);
        Frame(ImVec2(-100, -100), false);
    }

    // Draws one frame and returns the id hovered in it.
    ImGuiID Frame(ImVec2 mouse, bool down)
    {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = mouse;
        io.MouseDown[0] = down;
        ImGui::NewFrame();
        // The window is pinned to the origin at full size in each frame, so a row found in one
        // frame can be used as a mouse position in a later one.
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, kHeight));
        ImGui::Begin("Editor", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoTitleBar);
        // Applies to the next item that can be opened, so it must come directly before the panel
        // draws its own node.
        ImGui::SetNextItemOpen(open);
        emitter.DrawEditorPanel();
        ImGui::End();
        // Read after the widgets have run and before the next NewFrame, which clears it.
        const ImGuiID hovered = GImGui->HoveredId;
        ImGui::Render();
        return hovered;
    }

    // Where each widget sits, by id: the first row that hovers it.
    std::map<ImGuiID, float> Scan(float from = 0.0f, float to = kHeight)
    {
        std::map<ImGuiID, float> rows;
        // A frame is drawn for every third pixel, 800 for a full sweep. A widget whose top is at
        // 100 is first hit at 102 and recorded as 103, one pixel further in.
        for (float y = from; y < to; y += 3.0f) {
            const ImGuiID id = Frame(ImVec2(kColumn, y), false);
            if (id != 0 && !rows.count(id))
                rows[id] = y + 1.0f;
        }
        return rows;
    }
    // The ids hovered in top-to-bottom order, each once.
    std::vector<std::pair<ImGuiID, float>> ScanInOrder(float from, float to)
    {
        // A map sorted by id would lose the order on screen, so this is a list. A hit is dropped
        // if it repeats the one just before it, which merges the rows of a single widget.
        std::vector<std::pair<ImGuiID, float>> seen;
        for (float y = from; y < to; y += 2.0f) {
            const ImGuiID id = Frame(ImVec2(kColumn, y), false);
            if (id != 0 && (seen.empty() || seen.back().first != id))
                seen.push_back({id, y + 1.0f});
        }
        return seen;
    }

    // ImGui compares one frame with the next, so hovering, pressing and releasing each need their
    // own. The last frame takes the mouse away so that nothing stays hovered.
    void Click(float y)
    {
        Frame(ImVec2(kColumn, y), false);
        Frame(ImVec2(kColumn, y), true);
        Frame(ImVec2(kColumn, y), false);
        Frame(ImVec2(-100, -100), false);
    }

    // The id a widget of the panel gets, given the labels of the scopes around it.
    static ImGuiID Id(const std::vector<std::string>& scopes, const std::string& label, int node = -1)
    {
        // Rebuilds ImGui's id stack by hand: window, then "ParticleEmitter", then the node index
        // if there is one, then the scopes, then the label. Each hash is the seed of the next, so
        // the order must match the nesting in the panel.
        ImGuiWindow* window = ImGui::FindWindowByName("Editor");
        ImGuiID seed = window->ID;
        seed = ImHashStr("ParticleEmitter", 0, seed);
        if (node >= 0)
            seed = ImHashData(&node, sizeof node, seed);
        for (const std::string& scope : scopes)
            seed = ImHashStr(scope.c_str(), 0, seed);
        return ImHashStr(label.c_str(), 0, seed);
    }
    // These inputs use their label as a scope and hold a text field with an empty label, so the
    // label goes in as a scope here. A plain Id with the label would not match the field that is
    // hovered.
    static ImGuiID InputId(const std::string& label, int node = -1) { return Id({label}, "", node); }

    // Sweeps the window again on each call, because adding or removing colour nodes can move the
    // widgets. A missing widget fails the test and gives -1 instead of reading past the end of the
    // map.
    float RowOf(ImGuiID id)
    {
        const auto rows = Scan();
        const auto found = rows.find(id);
        EXPECT_NE(found, rows.end());
        return found == rows.end() ? -1.0f : found->second;
    }

    // A member, so it is built before SetUp first calls ImGui::GetIO, and anew for each test.
    ImGuiTestContext imgui;
    ParticleEmitter emitter{10.0f, 2.0f};
    bool open = true;
};

TEST_F(PanelTest, ShowsEveryWidgetOfTheList)
{
    emitter.colorNodes = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    const auto rows = Scan();
    // The first thirty labels must stay the drags in panel order, because the order check below
    // stops at index 30. The rest are looked up for presence alone.
    const char* const drags[] = {"Emit Rate", "Default", "LT Variance", "P Z", "Random Circle Range", "P Variance",
                                 "Vel X", "Vel Y", "Vel Z", "Random Directional", "Vel Variance", "Default Angle",
                                 "Variance Cone", "S X", "S Y", "S Variance", "G X", "G Y", "Red", "Green", "Blue",
                                 "Alpha", "Wind X", "Wind Y", "Dampening", "Gravity", "Manual Spiral Speed",
                                 "Spiral Speed", "Spiral Radius Growth", "Bounce Coefficient",
                                 // buttons, the checkbox, the combo
                                 "Save Emitter Properties", "Start Emitter", "Stop Emitter", "Add Color Node",
                                 "Remove Last Node", "Dynamic Collision", "Particle Fade Behavior", "Name: "};
    std::vector<float> order;
    for (const char* label : drags) {
        const auto found = rows.find(Id({}, label));
        EXPECT_NE(found, rows.end()) << label;
        if (found != rows.end())
            order.push_back(found->second);
    }
    for (const char* input : {"Emit Count", "Texture ID"})
        EXPECT_TRUE(rows.count(InputId(input))) << input;
    // The node index is part of both the id scope and the label, as in "Red 0" and "Red 1", so
    // both have to agree.
    for (int node = 0; node < 2; ++node) {
        for (const char* channel : {"Red ", "Green ", "Blue ", "Alpha "}) {
            const std::string label = channel + std::to_string(node);
            EXPECT_TRUE(rows.count(InputId(label, node))) << label;
        }
    }
    // The drags stand in the order of the list.
    for (size_t i = 1; i < 30 && i < order.size(); ++i)
        EXPECT_LT(order[i - 1], order[i]) << drags[i];
    EXPECT_LT(rows.at(Id({}, "Name: ")), rows.at(Id({}, "Save Emitter Properties")));
    EXPECT_LT(rows.at(Id({}, "Stop Emitter")), rows.at(Id({}, "Emit Rate")));
    EXPECT_LT(rows.at(Id({}, "Spiral Radius Growth")), rows.at(Id({}, "Dynamic Collision")));
    EXPECT_LT(rows.at(Id({}, "Bounce Coefficient")), rows.at(Id({}, "Particle Fade Behavior")));
}

TEST_F(PanelTest, ButtonsStartStopAndEditTheColourNodes)
{
    Click(RowOf(Id({}, "Start Emitter")));
    EXPECT_FALSE(emitter.stopped);
    Click(RowOf(Id({}, "Stop Emitter")));
    EXPECT_TRUE(emitter.stopped);

    // Removing from an empty list does nothing.
    Click(RowOf(Id({}, "Remove Last Node")));
    EXPECT_TRUE(emitter.colorNodes.empty());
    Click(RowOf(Id({}, "Add Color Node")));
    Click(RowOf(Id({}, "Add Color Node")));
    ASSERT_EQ(emitter.colorNodes.size(), 2u);
    EXPECT_EQ(emitter.colorNodes[1].r, 0.0f);
    EXPECT_EQ(emitter.colorNodes[1].a, 1.0f);
    // Marks the first node, since new ones start with red at 0. Finding 0.5 after the removal
    // shows that the last node went and not the first.
    emitter.colorNodes[0].r = 0.5f;
    Click(RowOf(Id({}, "Remove Last Node")));
    ASSERT_EQ(emitter.colorNodes.size(), 1u);
    EXPECT_EQ(emitter.colorNodes[0].r, 0.5f);

    Click(RowOf(Id({}, "Dynamic Collision")));
    EXPECT_TRUE(emitter.dynamiccollision);
}

TEST_F(PanelTest, FadeComboSetsTheBehaviourAtOnce)
{
    const float combo = RowOf(Id({}, "Particle Fade Behavior"));
    auto choose = [&](size_t entry) {
        Click(combo);
        // The open list: its entries in order below the combo.
        const auto entries = ScanInOrder(combo + 10.0f, combo + 400.0f);
        // Checked before indexing. It also catches a sweep that ran past the list and picked up
        // other widgets, or one that stopped short of its end.
        ASSERT_EQ(entries.size(), static_cast<size_t>(kFadeEntryCount));
        Click(entries[entry].second);
    };
    // Entries count from zero, so this is the fourth one in the list.
    choose(3);
    EXPECT_EQ(emitter.particleBehavior, FadeLifeSqrt);
    choose(10);
    EXPECT_EQ(emitter.particleBehavior, BrightenVelocityPreSqrt);
    // The twelfth entry has nothing behind it and leaves the choice as it was.
    choose(11);
    EXPECT_EQ(emitter.particleBehavior, BrightenVelocityPreSqrt);
    choose(0);
    EXPECT_EQ(emitter.particleBehavior, nullptr);
}

TEST_F(PanelTest, SaveButtonWritesTheNamedEmitter)
{
    // The save goes to ../Quorlin/json files/ from the working folder: run it in a scratch one.
    char name[] = "/tmp/vaelmark_panel_XXXXXX";
    const std::string root = mkdtemp(name);
    ASSERT_EQ(mkdir((root + "/bin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root + "/Quorlin").c_str(), 0700), 0);
    ASSERT_EQ(mkdir((root + "/Quorlin/json files").c_str(), 0700), 0);
    // The working folder belongs to the whole process, so it is remembered here and restored
    // before the scratch folder is deleted.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir((root + "/bin").c_str()), 0);
    // This folder is not created here; the save has to make it before it can write the file.
    SetPlayerDataFolder(root + "/data");

    // Type the name into its field, then press the button.
    Click(RowOf(Id({}, "Name: ")));
    // The click left the name field active. The characters wait in ImGui's input queue until the
    // next frame is drawn, which is why one follows before the name is checked.
    for (char c : std::string("embers"))
        ImGui::GetIO().AddInputCharacter(static_cast<unsigned>(c));
    Frame(ImVec2(-100, -100), false);
    EXPECT_STREQ(emitter.saveName, "embers");
    emitter.emitrate = 33.0f;
    testing::internal::CaptureStdout();
    Click(RowOf(Id({}, "Save Emitter Properties")));
    const std::string out = testing::internal::GetCapturedStdout();

    std::ifstream in(root + "/data/new_particle.json");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_EQ(chdir(previous), 0);
    std::system(("rm -rf '" + root + "'").c_str());
    EXPECT_EQ(out, "Saving the particle to " + root + "/data/new_particle.json\n")
        << "the player's folder, made for it";
    EXPECT_EQ(text.str().rfind("\"embers\": {\n\"delet this\": {},", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("\"emitrate\": 33,"), std::string::npos);
}

// Closed, the node hides the whole panel (and stays balanced: the library asserts otherwise).
TEST_F(PanelTest, ClosedNodeDrawsNothingMore)
{
    // Finding the button while the node is open proves that the id is right, so its absence below
    // really means it is hidden.
    EXPECT_TRUE(Scan().count(Id({}, "Start Emitter")));
    open = false;
    const auto rows = Scan();
    EXPECT_FALSE(rows.count(Id({}, "Start Emitter")));
    EXPECT_FALSE(rows.count(Id({}, "Name: ")));
}

}  // namespace
