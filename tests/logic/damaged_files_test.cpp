// Damaged content and saves: files nested past the reader's limit, type ids that would mark a live
// record free, numbers that have no JSON form, and what a killed save leaves behind.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "framework/Log.h"
#include "gameplay/PlayState.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/SafeFile.h"
#include "objects/Transform.h"
#include "particles/ParticleEmitter.h"
#include "ui/Hud.h"

#include "json_test_support.h"

namespace fs = std::filesystem;

namespace {

// Gives balanced brackets, so depth is the only thing wrong with the text: Nested(2) is "[[]]".
std::string Nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// A file that cannot be opened reads as empty text, so comparing the result with old contents also
// fails if the file has vanished.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts line ends, so a report without its closing newline is not counted.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Gives each test a scratch folder, an empty archetype table and an empty object pool. The table,
// the pool, the enemy count and the player pointer are globals, which is why they are reset here
// and not left to the previous test.
class DamagedFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("vaelmark_damaged_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        FreeArchetypeTable();
        AllocateArchetypeTable();
        ClearAllObjects();
        LiveEnemyCount = 0;
        PlayerObject = nullptr;
    }
    void TearDown() override
    {
        ClearAllObjects();
        FreeArchetypeTable();
        fs::remove_all(dir_);
    }
    // Replaces an existing file of that name. The temporary stream closes at the end of its
    // statement, so the text is on disk before the path is returned.
    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Must be paired with Captured before the next call, because GoogleTest allows only one
    // capture of standard output at a time.
    static void Capture() { testing::internal::CaptureStdout(); }
    static std::string Captured()
    {
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    // A named object made as a level file would make it.
    static GameObject* Placed(const char* name, int archetype)
    {
        // CreateObject alone gives the template's type id. Setting it from the archetype matters
        // here because the table is usually empty, and a saved level derives its "Archetype"
        // number from the type id.
        GameObject* object = CreateObject(archetype);
        object->typeId = TypeIdOf(archetype);
        object->Get<Name>()->Set(name);
        return object;
    }
    fs::path dir_;
};

// JsonCpp throws when its nesting limit is passed instead of returning a parse error, so
// ReadJsonFile has to turn that into an ordinary false. Depths from 2000 to 5000 must fail, also
// when the deep part sits inside an otherwise normal level element, while 200 must read.
TEST_F(DamagedFiles, NestingPastTheReaderLimitIsAParseFailure)
{
    const struct {
        const char* file;
        std::string text;
    } cases[] = {
        {"arrays.json", Nested(5000)},
        {"objects.json",
         [] {
             std::string text;
             for (int i = 0; i < 3000; ++i)
                 text += "{\"a\":";
             return text + "1" + std::string(3000, '}');
         }()},
        {"inside_a_level.json", "[{\"Archetype\": 1, \"Components\": {\"AI\": " + Nested(2000) + "}}]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = Write(c.file, c.text);
        // A value left from an earlier read must not survive the failure. Starting from 7 makes
        // the later null check prove that the document was reset.
        JsonDocument = Json::Value(7);
        Capture();
        EXPECT_FALSE(ReadJsonFile(path));
        std::string out = Captured();
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // output begins with the message.
        EXPECT_EQ(out.rfind("Failed to parse configuration\n", 0), 0u) << out;
        EXPECT_NE(out.find(path), std::string::npos) << "the report names the file: " << out;
        EXPECT_TRUE(JsonDocument.isNull());

        // Both readers go on with an empty document; their reports are new ones, not repeats of the first.
        Log::FlushRepeats();
        Capture();
        LoadLevel(path);
        LoadArchetypesFrom(JsonDocument, path);
        out = Captured();
        EXPECT_NE(out.find("Failed to parse configuration"), std::string::npos);
        EXPECT_EQ(Pool.liveCount, 0);
        EXPECT_EQ(ArchetypeTable[ObjectType::Enemy].typeId, -1) << "no archetype was defined";
    }
    // Nesting well inside the limit still reads.
    EXPECT_TRUE(ReadJsonFile(Write("fine.json", Nested(200))));
}

// A type id of -1 marks a pool record as free, so a template carrying it would produce objects
// whose records could be handed out again. Values out of range become 0 with one report line, and
// the largest int is refused although it fits the type. 0 and 2 pass unchanged and silently.
TEST_F(DamagedFiles, ArchetypeTypeIdsOutsideTheRangeMakePlainObjects)
{
    const struct {
        const char* typeId;
        int expected;
        bool reported;
    } cases[] = {
        {"-1", 0, true}, {"-7", 0, true}, {"2147483647", 0, true}, {"1e300", 0, true}, {"2", 2, false}, {"0", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeId);
        // A fresh table keeps a type id or texture from the previous case from satisfying this
        // one.
        FreeArchetypeTable();
        AllocateArchetypeTable();
        Capture();
        // The value is pasted in as raw text so that numbers too large for an int, such as 1e300,
        // reach the reader as written.
        LoadArchetypesFrom(ParseJson(std::string(R"({"Enemy": {"Components": {"Object": {"TexID": 12, "TypeID": )") +
                                     c.typeId + "}}}}"),
                           "Archetypes.json");
        const std::string out = Captured();
        EXPECT_EQ(ArchetypeTable[ObjectType::Enemy].typeId, c.expected);
        EXPECT_EQ(ArchetypeTable[ObjectType::Enemy].textureId, 12) << "the rest of the block still reads";
        EXPECT_EQ(Lines(out), c.reported ? 1 : 0) << out;
        if (c.reported) {
            EXPECT_NE(out.find("Enemy"), std::string::npos) << out;
        }

        // Objects made from it stay live: the next record taken is a different one.
        ClearAllObjects();
        // If the new object's record still counted as free, AllocateObject would return the same
        // pointer and the live count would not reach 2.
        GameObject* made = CreateObject(ObjectType::Enemy);
        EXPECT_GE(made->typeId, 0);
        EXPECT_NE(AllocateObject(), made);
        EXPECT_EQ(Pool.liveCount, 2);
    }
}

// A name given twice keeps its last entry and a template without its "Object" block takes the block's
// defaults; each says so in one line naming the archetype. Repeats in different objects, in strings
// and in comments are no repeats.
TEST_F(DamagedFiles, RepeatedArchetypesAndMissingObjectBlocksAreNamed)
{
    // The textures and layers differ between repeated entries so that the surviving one can be
    // told apart: for "Enemy" given with 12 and then 20, 20 must remain. For a missing "Object"
    // block the layer must be the default 1.
    const struct {
        const char* what;
        const char* text;
        std::vector<std::string> lines;  // "FILE" stands for the file's path
        int enemyTexture;
        int uiLayer;
    } cases[] = {
        {"an archetype given twice",
         R"({"Enemy": {"Components": {"Object": {"TexID": 12}}},
             "UI Element": {"Components": {"Object": {"TypeID": 7, "layer": 5}}},
             "Enemy": {"Components": {"Object": {"TexID": 20}}}})",
         {"FILE: archetype \"Enemy\" is given 2 times; the last one is kept\n"},
         20,
         5},
        {"a block given three times",
         R"({"Enemy": {"Components": {"Object": {"TexID": 12}, "Object": {"TexID": 13}, "Object": {"TexID": 14}}},
             "UI Element": {"Components": {"Object": {"TypeID": 7, "layer": 5}}}})",
         {"FILE: archetype \"Enemy\" gives \"Components > Object\" 3 times; the last one is kept\n"},
         14,
         5},
        {"no Object block",
         R"({"Enemy": {"Components": {"Object": {"TexID": 12}}}, "UI Element": {"Components": {"UI": {}}}})",
         {"FILE: archetype \"UI Element\" has no \"Object\" block; it takes TypeID 7, TexID 4, layer 1 and white\n"},
         12,
         1},
        {"no Components at all",
         R"({"Enemy": {"Components": {"Object": {"TexID": 12}}}, "UI Element": {}})",
         {"FILE: archetype \"UI Element\" has no \"Object\" block; it takes TypeID 7, TexID 4, layer 1 and white\n"},
         12,
         1},
        {"same names in different places",
         R"({"Enemy": {"Components": {"Object": {"TexID": 12, "layer": 1}}}, // "Enemy": twice in a comment
             /* "UI Element": {} */ "UI Element": {"Components": {"Object": {"TypeID": 7, "layer": 5}, "Name": "Enemy"}}})",
         {},
         12,
         5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is only freed here, not allocated again, since LoadArchetypesFile has to leave
        // a usable one for the checks below.
        FreeArchetypeTable();
        const std::string path = Write("archetypes.json", c.text);
        // Each case's report must print whole, not as a repeat of the case before.
        Log::FlushRepeats();
        Capture();
        LoadArchetypesFile(path);
        const std::string out = Captured();
        std::string expected;
        // The line is taken by value because replace edits it. The four characters of "FILE" give
        // way to the real path, and the comparison is then exact, so an extra report fails the
        // case too.
        for (std::string line : c.lines)
            expected += line.replace(0, 4, path);
        EXPECT_EQ(out, expected);
        EXPECT_EQ(ArchetypeTable[ObjectType::Enemy].textureId, c.enemyTexture);
        const GameObject& ui = ArchetypeTable[ObjectType::UIElement];
        EXPECT_EQ(ui.typeId, TypeIdOf(ObjectType::UIElement));
        EXPECT_EQ(ui.layer, c.uiLayer);

        // The health bar is drawn: its pieces sit on a layer the draw pass draws, as UI elements.
        ClearAllObjects();
        CreateHealthHud();
        // Stops the test here when there is no frame, since the next checks dereference it.
        ASSERT_NE(HealthFrame(), nullptr);
        EXPECT_GE(HealthFrame()->layer, 1);
        EXPECT_LE(HealthFrame()->layer, 6);
        EXPECT_EQ(HealthFrame()->typeId, TypeIdOf(ObjectType::UIElement));
        ClearAllObjects();
    }
}

// SetUp allocates the table but loads nothing into it, and an unread template holds type id -1.
// CreateObject must not pass that on: the object gets 0, and its record is not given out a second
// time.
TEST_F(DamagedFiles, TemplatesNeverReadStillMakeLiveObjects)
{
    GameObject* made = CreateObject(ObjectType::VFX);
    EXPECT_EQ(made->typeId, 0);
    EXPECT_NE(AllocateObject(), made);
}

// A level stores the archetype number and the object's type id is one higher, so 40 gives 41 and
// -1 gives 0, a plain object without a report. That step makes the edges dangerous: -2 would give
// -1, the mark of a free record, and 2147483647 would overflow. Both load as 0 with one line.
TEST_F(DamagedFiles, LevelArchetypesOutsideTheRangeLoadAsPlainObjects)
{
    const struct {
        const char* archetype;
        int typeId;
        bool reported;
    } cases[] = {
        {"-2", 0, true},  {"-2147483648", 0, true}, {"2147483647", 0, true}, {"1e12", 0, true},
        {"-1", 0, false}, {"40", 41, false},        {"1", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.archetype);
        ClearAllObjects();
        const std::string path = Write("odd.json", std::string(R"([{"Archetype": )") + c.archetype +
                                                       R"(, "Components": {"Name": "Odd", "Object": {"TexID": 7}}}])");
        Capture();
        LoadLevel(path);
        const std::string out = Captured();
        ASSERT_EQ(Pool.liveCount, 1);
        // The pool was cleared for this case, so the single loaded object sits in the first
        // record.
        GameObject& object = Pool.records[0];
        EXPECT_EQ(object.typeId, c.typeId);
        EXPECT_EQ(object.textureId, 7);
        EXPECT_STREQ(object.Find<Name>()->name, "Odd");
        EXPECT_EQ(Lines(out), c.reported ? 1 : 0) << out;
        if (c.reported) {
            EXPECT_NE(out.find("odd.json element 0"), std::string::npos) << out;
        }
        EXPECT_NE(AllocateObject(), &object) << "a loaded object is never handed out again";

        // What was loaded saves as a file that loads the same way, with no new report.
        std::ostringstream saved;
        // Writing reverses the step, so a refused archetype is saved as -1. That is the accepted
        // number for a plain object, which is why loading the saved file raises no new report.
        WriteLevel(saved);
        const Json::Value back = ParseJson(saved.str());
        ASSERT_TRUE(back.isArray()) << saved.str();
        EXPECT_EQ(back[0]["Archetype"].asInt(), c.typeId - 1);
    }
}

// JSON has no form for nan or infinity, and a file containing them could not be loaded again. The
// save must therefore fail as a whole, leave the old level untouched and leave no ".part" file
// behind.
TEST_F(DamagedFiles, ASaveWithANumberThatIsNotFiniteKeepsTheOldFile)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        // Receives both a nan and an infinity, and each case uses the one it needs.
        void (*spoil)(GameObject&, float, float);
        const char* field;
    } cases[] = {
        {"position", [](GameObject& o, float n, float) { o.Get<Transform>()->position.y = n; },
         "Components.Transform.pos.y"},
        {"rotation", [](GameObject& o, float, float i) { o.Get<Transform>()->rotation = -i; },
         "Components.Transform.rot"},
        {"colour", [](GameObject& o, float, float i) { o.color.g = i; }, "Components.Object.G"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearAllObjects();
        const std::string target = Write("level.json", "[\n\n]");
        Placed("Fine", ObjectType::BGO);
        // The name holds escaped quotes and the words nan and inf, so a check that lost track of
        // strings would blame the name instead of the spoilt field. The sound object before it
        // makes sure the report picks the right one.
        c.spoil(*Placed("Spoilt \"nan\" inf", ObjectType::BGO), nan, inf);
        Capture();
        EXPECT_FALSE(SaveLevelTo(target));
        const std::string out = Captured();
        EXPECT_EQ(Lines(out), 1) << out;
        EXPECT_EQ(out.rfind("failed to export", 0), 0u) << out;
        EXPECT_NE(out.find("Spoilt"), std::string::npos) << "names the object: " << out;
        EXPECT_NE(out.find(c.field), std::string::npos) << "names the field: " << out;
        EXPECT_EQ(ReadAll(target), "[\n\n]");
        EXPECT_FALSE(fs::exists(target + ".part"));
    }
}

// A float ends near 3.4e38, so 1e39 and 1e300 are valid doubles that would turn into infinity when
// narrowed, and the level could then no longer be saved. R, B, x and rot are refused, giving the
// four lines; G and y next to them keep their values.
TEST_F(DamagedFiles, NumbersPastTheFloatRangeReadAsDefaultsSoTheySaveAndLoadAgain)
{
    const std::string path = Write("huge.json", R"([{"Archetype": 8, "Components": {"Name": "Huge",
        "Object": {"R": 1e300, "G": 0.5, "B": -1e300},
        "Transform": {"pos": {"x": 1e39, "y": 3}, "rot": 1e300}}}])");
    Capture();
    LoadLevel(path);
    const std::string out = Captured();
    ASSERT_EQ(Pool.liveCount, 1);
    const GameObject& object = Pool.records[0];
    EXPECT_EQ(object.color.r, 1.0f);
    EXPECT_EQ(object.color.g, 0.5f);
    EXPECT_EQ(object.color.b, 1.0f);
    const Transform* transform = object.Find<Transform>();
    EXPECT_TRUE(std::isfinite(transform->position.x));
    EXPECT_EQ(transform->position.y, 3.0f);
    EXPECT_TRUE(std::isfinite(transform->rotation));
    EXPECT_EQ(Lines(out), 4) << "one line per refused number: " << out;

    const std::string saved = (dir_ / "saved.json").string();
    Capture();
    EXPECT_TRUE(SaveLevelTo(saved));
    // Ends the capture and drops the text, as only the success of the save matters here.
    Captured();
    ClearAllObjects();
    LoadLevel(saved);
    ASSERT_EQ(Pool.liveCount, 1);
    EXPECT_STREQ(Pool.records[0].Find<Name>()->name, "Huge");
    EXPECT_EQ(Pool.records[0].color.g, 0.5f);
}

// The leftover is cut off in the middle of an object. Parsing the saved level afterwards shows
// that the new text did not get mixed with it.
TEST_F(DamagedFiles, AStalePartFromAKilledSaveIsRemovedByTheNextSave)
{
    const std::string target = Write("level.json", "[\n\n]");
    std::ofstream(target + ".part") << "[ {\"Archetype\": 1, ";  // what a killed save leaves
    Placed("Kept", ObjectType::BGO);
    Capture();
    EXPECT_TRUE(SaveLevelTo(target));
    const std::string out = Captured();
    EXPECT_NE(out.find(".part"), std::string::npos) << "the removal is reported: " << out;
    EXPECT_FALSE(fs::exists(target + ".part"));
    const Json::Value saved = ParseJson(ReadAll(target));
    ASSERT_TRUE(saved.isArray());
    EXPECT_EQ(saved[0]["Components"]["Name"].asString(), "Kept");

    // With nothing left over the save says nothing but its result.
    Capture();
    EXPECT_TRUE(SaveLevelTo(target));
    EXPECT_EQ(Captured(), "");
}

// Emitters follow the same rule as levels: a number that is not finite stops the save, the report
// names the field by its path, and the old file stays.
TEST_F(DamagedFiles, AnEmitterWithANumberThatIsNotFiniteIsNotSaved)
{
    const std::string file = Write("new_particle.json", "old");
    ParticleEmitter emitter(1.0f, 1.0f);
    emitter.emitrate = std::numeric_limits<float>::quiet_NaN();
    Capture();
    EXPECT_FALSE(SaveEmitter(emitter, file));
    std::string out = Captured();
    EXPECT_NE(out.find("failed to save particle"), std::string::npos) << out;
    EXPECT_NE(out.find("emitprop.emitrate"), std::string::npos) << out;
    EXPECT_EQ(ReadAll(file), "old");

    // The same emitter becomes savable once the number is finite, now with a leftover ".part" file
    // in the way.
    emitter.emitrate = 4.0f;
    std::ofstream(file + ".part") << "\"half\": {";
    Capture();
    EXPECT_TRUE(SaveEmitter(emitter, file));
    Captured();
    EXPECT_FALSE(fs::exists(file + ".part"));
    // SaveEmitter writes a member meant for pasting into a larger object, so braces are added to
    // make it a document that parses.
    const Json::Value pasted = ParseJson("{" + ReadAll(file) + "}");
    EXPECT_EQ(pasted[""]["Particle Emitter"]["emitprop"]["emitrate"].asFloat(), 4.0f);
}

// The scan works on text and does not need a complete document: the last case is a fragment that
// starts with a comma. Letters in exponents, true, false and null must not count as bad numbers,
// nor may words inside strings, even after an escaped quote.
TEST(NonFiniteScan, FindsBareWordsOutsideStringsOnly)
{
    const struct {
        const char* text;
        bool found;
        // The path joins the enclosing keys with dots and drops a block's key once it closes, so
        // the second block gives "b.y" and not "a.b.y". An array element is reported under the
        // array's key, without an index.
        const char* field;
    } cases[] = {
        {R"({"a": 1e+06, "b": -2.5E-7, "c": true, "d": false, "e": null})", false, ""},
        {R"({"name": "nan inf -nan", "x": 1})", false, ""},
        {R"({"say \"inf\"": 2})", false, ""},
        {R"({"a": {"b": nan}})", true, "a.b"},
        {R"({"a": 1, "b": [1, -inf]})", true, "b"},
        {R"({"a": {"x": 1}, "b": {"y": -nan}})", true, "b.y"},
        {R"(, "Block": {"v": inf})", true, "Block.v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string field = "unset";
        EXPECT_EQ(FindNonFiniteNumber(c.text, &field), c.found);
        // The field is compared only on a hit; what it holds after a miss is left open.
        if (c.found) {
            EXPECT_EQ(field, c.field);
        }
    }
}

}  // namespace
