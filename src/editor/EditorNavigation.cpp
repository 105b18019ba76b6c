/*
 * Bakes a navigation mesh from the world, loads it at once and writes its text to the player's
 * level folder. A world without a level file keeps the text in unsavedBake until
 * SaveBakedNavigation gives it a name; loading a level or forgetting the navigation drops it.
 * Drawing the header records whether it is open, and AppendNavigationLines adds edges only while
 * it is.
 */
#include "editor/EditorNavigation.h"

#include <array>
#include <filesystem>
#include <system_error>

#include <imgui.h>

#include "editor/EditorMessage.h"
#include "editor/EditorSession.h"
#include "framework/Log.h"
#include "gameplay/LevelStates.h"
#include "navbake/NavBake.h"
#include "objects/SafeFile.h"
#include "physics/WorldQueries.h"

namespace {

// A bake of a world that has no file yet, written by its first save.
std::string unsavedBake;
// Whether the header was open in the last window drawn: the overlay follows it.
bool headerOpen = false;

bool WriteMesh(const std::string& levelFileName, const std::string& text)
{
    const std::string path = PlayerLevelFolder() + NavMeshFileName(levelFileName);
    std::error_code ignored;
    // The error can be ignored because a folder that is still missing makes the write below fail,
    // and that failure is reported with its reason.
    std::filesystem::create_directories(PlayerLevelFolder(), ignored);
    std::string why;
    if (!WriteFileReplacing(path, text, &why)) {
        const std::string line = "The navigation mesh could not be written to " + path + ": " + why;
        Log::Error("%s\n", line.c_str());
        ShowEditorMessage(line, true);
        return false;
    }
    Log::Info("Editor: navigation mesh written to %s\n", path.c_str());
    return true;
}

}  // namespace

std::string NavMeshFileName(const std::string& levelFileName)
{
    const std::string suffix = ".json";
    std::string stem = levelFileName;
    // The strict comparison leaves a file named just ".json" whole, so its stem is not empty. For
    // "a.json" the last five of six characters match and "a" remains, giving "a_navmesh.txt".
    if (stem.size() > suffix.size() && stem.compare(stem.size() - suffix.size(), suffix.size(), suffix) == 0)
        stem.resize(stem.size() - suffix.size());
    return stem + "_navmesh.txt";
}

bool BakeEditorNavigation()
{
    std::string why;
    const std::string text = BakeNavMesh(NavBakeInputFromWorld(), &why);
    if (text.empty()) {
        const std::string line = "No navigation mesh: " + why;
        Log::Error("Editor: %s\n", line.c_str());
        ShowEditorMessage(line, true);
        return false;
    }
    // Loaded before any writing, so when the file cannot be written the new mesh is still the one
    // in use.
    BuildLevelNavMeshFromText(text);
    const size_t triangles = LevelNavMeshTriangles().size();
    const std::string level = CurrentLevelFile();
    if (level.empty()) {
        unsavedBake = text;
        ShowEditorMessage(
            "Baked " + std::to_string(triangles) + " triangles; they are written with the level's first save", false);
        return true;
    }
    // An earlier bake kept from when the world had no file would otherwise be written over this
    // one by the next save.
    unsavedBake.clear();
    if (!WriteMesh(level, text))
        return false;
    ShowEditorMessage("Baked " + std::to_string(triangles) + " triangles into " + NavMeshFileName(level), false);
    return true;
}

void SaveBakedNavigation(const std::string& levelFileName)
{
    if (unsavedBake.empty())
        return;
    // The text is dropped only once written; after a failure the next save tries again.
    if (WriteMesh(levelFileName, unsavedBake))
        unsavedBake.clear();
}

void LoadEditorNavigation(const std::string& levelFileName)
{
    unsavedBake.clear();
    std::error_code error;
    const std::string baked = PlayerLevelFolder() + NavMeshFileName(levelFileName);
    std::string path = std::filesystem::is_regular_file(baked, error) ? baked : GameLevelNavMesh(levelFileName);
    // Building from empty lists replaces the previous level's mesh, which would otherwise stay in
    // use for this one.
    if (path.empty())
        BuildLevelNavMesh({}, {});
    else
        LoadLevelNavMesh(path);
}

void ForgetEditorNavigation()
{
    unsavedBake.clear();
    headerOpen = false;
    BuildLevelNavMesh({}, {});
}

void DrawNavigationHeader()
{
    headerOpen = ImGui::CollapsingHeader("Navigation");
    if (!headerOpen)
        return;
    if (ImGui::Button("Bake Navigation", ImVec2(130, 20)))
        BakeEditorNavigation();
    ImGui::SameLine();
    const size_t triangles = LevelNavMeshTriangles().size();
    if (triangles == 0)
        ImGui::TextDisabled("no navigation mesh");
    else
        ImGui::Text("%zu triangles", triangles);
}

void AppendNavigationLines(std::vector<LineSegment>& out, const Matrix3& worldToNdc)
{
    if (!headerOpen)
        return;
    for (const std::array<Vector, 3>& t : LevelNavMeshTriangles()) {
        for (int k = 0; k < 3; ++k) {
            const Vector a(t[k].x, t[k].y, 1.0f);
            // The remainder closes the triangle: edges run 0-1, 1-2 and 2-0. The third coordinate
            // of 1 lets the matrix's translation take effect. An edge shared by two triangles is
            // added twice.
            const Vector b(t[(k + 1) % 3].x, t[(k + 1) % 3].y, 1.0f);
            out.push_back({worldToNdc * a, worldToNdc * b});
        }
    }
}
