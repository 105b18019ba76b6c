/*
 * These tests load archetypes and levels from JSON, write the world back out and check names,
 * counts, error lines and exact text. Most use a fixture that gives each test a new archetype
 * table, an empty object pool and a temporary directory. A test writes JSON text there, loads it,
 * then looks straight into ArchetypeTable or Pool; the round-trip tests save, clear the pool and
 * load the save before they compare. Both tables are global, so the fixture has to reset them
 * around each test. Tests that expect a report capture stdout around the call under test.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "logic/json_test_support.h"
#include "objects/Archetypes.h"
#include "objects/LevelFile.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/Transform.h"

namespace fs = std::filesystem;

namespace {

int Count(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

class LevelFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps two runs on one machine out of each other's files. Tests within one
        // run reuse the name, which works because TearDown removes the directory.
        dir_ = fs::temp_directory_path() / ("vaelmark_level_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // Freeing first drops a table left by whatever ran earlier in the process, so each test
        // starts from newly allocated archetypes.
        FreeArchetypeTable();
        AllocateArchetypeTable();
        ClearAllObjects();
    }
    void TearDown() override
    {
        ClearAllObjects();
        FreeArchetypeTable();
        fs::remove_all(dir_);
    }
    // Puts the text in the fixture's directory and returns the full path. The stream is a
    // temporary, closed at the end of its statement, so the whole text is on disk before a loader
    // opens it. An existing file of that name is replaced.
    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Ends the capture and returns its text, so each call needs its own CaptureStdout before it.
    // The flush moves text still buffered by stdio into the capture first.
    static std::string Captured()
    {
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    fs::path dir_;
};

TEST_F(LevelFileTest, ArchetypesAreReadInNameOrderWithDefaults)
{
    // Enemy leaves out TypeID and layer to show the defaults, and Player carries a component key
    // that is not known, which must not stop the load.
    const std::string path = Write("Archetypes.json", R"({
        "Enemy": {"Components": {"Object": {"TexID": 12}, "Transform": {"scale": {"x": 2, "y": 3}}}},
        "Stranger": {"Components": {"Object": {"TypeID": 9, "layer": 4}}},
        "Player": {"Components": {"Object": {"TypeID": 1, "layer": 3}, "Mystery": {"x": 1}}}
    })");
    ASSERT_TRUE(ReadJsonFile(path));
    // ReadJsonFile leaves what it parsed in the global JsonDocument, so this has to run before
    // another file is read.
    LoadArchetypesFrom(JsonDocument);

    const GameObject& enemy = ArchetypeTable[ObjectType::Enemy];
    EXPECT_EQ(enemy.textureId, 12);
    EXPECT_EQ(enemy.typeId, 4) << "TypeID defaults to 4";
    EXPECT_EQ(enemy.layer, 1);
    EXPECT_FLOAT_EQ(enemy.color.a, 1.0f);
    EXPECT_FLOAT_EQ(enemy.Find<Transform>()->scale.y, 3.0f);
    // No Name block was given: the archetype's own key becomes its name.
    EXPECT_STREQ(enemy.Find<Name>()->name, "Enemy");

    // "Player" sorts before "Stranger", so the unknown name's data lands last in archetype 0.
    const GameObject& player = ArchetypeTable[ObjectType::Player];
    // Player's own values, 1 and 3, were stored first and then overwritten by Stranger's 9 and 4.
    EXPECT_EQ(player.typeId, 9);
    EXPECT_EQ(player.layer, 4);
    EXPECT_STREQ(player.Find<Name>()->name, "Stranger");
}

TEST_F(LevelFileTest, NameTables)
{
    // 17 is the answer for a key that matches nothing. Matching is case-sensitive, so "transform"
    // gets it too, while two different spellings share 14.
    const std::pair<const char*, int> keys[] = {
        {"Object", 0},
        {"Block", 9},
        {"ComponentSpawner", 11},
        {"Particle Emitter", 14},
        {"ParticleSystem", 14},
        {"AI", 15},
        {"Function", 17},
        {"transform", 17},
        {"", 17},
    };
    for (const auto& k : keys)
        EXPECT_EQ(ComponentTypeFromKey(k.first), k.second) << k.first;
    EXPECT_EQ(ObjectTypeFromName("BGO_COLLIDABLE"), 9);
    EXPECT_EQ(ObjectTypeFromName("Boss"), 14);
    // An unmatched name gives 0, which is also a real archetype index; that is how an unknown
    // archetype ends up in slot 0.
    EXPECT_EQ(ObjectTypeFromName("boss"), 0);
}

TEST_F(LevelFileTest, LoadingSetsTypesCountsEnemiesAndPicksThePlayer)
{
    // The second element has no Archetype and counts as 0; the last has a block that is neither a
    // known component nor an object, and still loads.
    const std::string path = Write("level.json", R"([
        {"Archetype": 1, "Components": {"Object": {"TexID": 7}}},
        {"Components": {"Name": "Hero", "Transform": {"pos": {"x": 5, "y": 6}}}},
        {"Archetype": 1},
        {"Archetype": 8, "Components": {"Object": {"layer": 2, "R": 0.5}, "Unknown": 3}}
    ])");
    const LevelContents contents = LoadLevel(path);
    // This must be an ASSERT: the lines below index the pool's records and make no sense if fewer
    // were loaded.
    ASSERT_EQ(Pool.liveCount, 4);
    const GameObject& enemy = Pool.records[0];
    // The stored type is the file's Archetype plus one: 1 becomes 2 here, and the missing one,
    // taken as 0, becomes 1 for the Hero.
    EXPECT_EQ(enemy.typeId, 2);
    EXPECT_EQ(enemy.textureId, 7);
    EXPECT_EQ(enemy.layer, 1);
    EXPECT_EQ(contents.enemies, 2);
    // The player is a pointer to the pool's own record, not a copy, so the addresses must be
    // equal.
    EXPECT_EQ(contents.player, &Pool.records[1]);
    EXPECT_EQ(Pool.records[1].typeId, 1);
    EXPECT_STREQ(Pool.records[1].Find<Name>()->name, "Hero");
    EXPECT_FLOAT_EQ(Pool.records[3].color.r, 0.5f);
    EXPECT_EQ(Pool.records[3].layer, 2);
}

TEST_F(LevelFileTest, BadFilesReportAndAddNothing)
{
    // The first text breaks off in the middle of an object; the second is valid JSON, but its top
    // level is an object where a level needs an array.
    const std::pair<const char*, const char*> cases[] = {
        {"broken.json", "[ {\"Archetype\": 1, "},
        {"object.json", "{\"Archetype\": 1}"},
    };
    for (const auto& c : cases) {
        const std::string path = Write(c.first, c.second);
        testing::internal::CaptureStdout();
        LoadLevel(path);
        const std::string out = Captured();
        EXPECT_EQ(Pool.liveCount, 0) << c.first;
        EXPECT_FALSE(out.empty()) << c.first << " must be reported";
    }
    testing::internal::CaptureStdout();
    LoadLevel((dir_ / "missing.json").string());
    EXPECT_NE(Captured().find("Failed to parse configuration"), std::string::npos);
    EXPECT_EQ(Pool.liveCount, 0);
}

TEST_F(LevelFileTest, ArchetypeOutsideTheTableLoadsAsPlainObject)
{
    // The plus-one rule holds outside the table as well: -1 gives type 0 and 40 gives 41. Both
    // objects are still created, and the Name block is still read.
    LoadLevel(Write("odd.json", R"([{"Archetype": -1, "Components": {"Name": "Loose"}}, {"Archetype": 40}])"));
    ASSERT_EQ(Pool.liveCount, 2);
    EXPECT_EQ(Pool.records[0].typeId, 0);
    EXPECT_STREQ(Pool.records[0].Find<Name>()->name, "Loose");
    EXPECT_EQ(Pool.records[1].typeId, 41);
}

TEST_F(LevelFileTest, EmptyWorldAndSeparators)
{
    std::ostringstream empty;
    WriteLevel(empty);
    EXPECT_EQ(empty.str(), "[\n\n]");

    // Saving takes the one off again, so type 9 must come out as Archetype 8.
    GameObject* a = AllocateObject();
    a->typeId = 9;
    a->layer = 2;
    a->textureId = 26;
    a->color = {1, 0.5f, 0.25f, 1};
    a->Get<Name>()->Set("Wall");
    a->GetComponent(ComponentType::Transform);
    // It stands between the two saved objects on purpose: skipping it must not leave an extra
    // comma behind.
    AllocateObject()->DeleteAllComponents();  // no Name: not saved
    GameObject* b = AllocateObject();
    b->typeId = 1;
    b->Get<Name>()->Set("Hero");
    // Without a Transform, the tail checked below shows that no comma follows the last block
    // written.
    b->RemoveComponent(ComponentType::Transform);
    std::ostringstream out;
    WriteLevel(out);
    const std::string wall =
        "\t{\n\t\t\"Archetype\": 8,\n\t\t\"Components\": {\n\t\t\t\"Name\": \"Wall\",\n\t\t\t\"Object\": {\n"
        "\t\t\t\t\"layer\": 2,\n\t\t\t\t\"TexID\": 26,\n\t\t\t\t\"R\": 1,\n\t\t\t\t\"G\": 0.5,\n"
        "\t\t\t\t\"B\": 0.25,\n\t\t\t\t\"A\": 1\n\t\t\t}";
    const std::string text = out.str();
    // Searching backwards from position 0 can match only at 0, so this asks whether the text
    // starts with the expected string.
    EXPECT_EQ(text.rfind("[\n" + wall + ",\n\t\t\t\"Transform\": {", 0), 0u) << text;
    const std::string hero = ",\n\n\t{\n\t\t\"Archetype\": 0,";
    EXPECT_NE(text.find(hero), std::string::npos) << text;
    const std::string tail = "\t\t\t}\n\t\t}\n\t}\n]";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(LevelFileTest, SavedWorldLoadsBackTheSame)
{
    LoadLevel(Write("start.json", R"([
        {"Archetype": 9, "Components": {"Name": "Wall \u00e9", "Object": {"TexID": 26, "layer": 2, "G": 0.3},
         "Transform": {"pos": {"x": -120.5, "y": 33}, "scale": {"x": 5, "y": 1}, "rot": 0.785398}}},
        {"Archetype": 0, "Components": {"Name": "Hero", "Transform": {"pos": {"x": 1, "y": 2}}}}
    ])"));
    const std::string saved = (dir_ / "saved.json").string();
    ASSERT_TRUE(SaveLevelTo(saved));
    // The pool is emptied so that what is checked below can come only from the saved file.
    ClearAllObjects();
    LoadLevel(saved);
    ASSERT_EQ(Pool.liveCount, 2);
    const GameObject& wall = Pool.records[0];
    EXPECT_EQ(wall.typeId, 10);
    EXPECT_STREQ(wall.Find<Name>()->name, "Wall \xc3\xa9");
    EXPECT_EQ(wall.textureId, 26);
    EXPECT_EQ(wall.layer, 2);
    EXPECT_FLOAT_EQ(wall.color.g, 0.3f);
    const Transform* t = wall.Find<Transform>();
    EXPECT_FLOAT_EQ(t->position.x, -120.5f);
    EXPECT_FLOAT_EQ(t->scale.x, 5.0f);
    // The tolerance is wider than EXPECT_FLOAT_EQ's, leaving room for the angle's trip through
    // decimal text.
    EXPECT_NEAR(t->rotation, 0.785398f, 1e-6f);
    EXPECT_EQ(Pool.records[1].typeId, 1);
}

TEST_F(LevelFileTest, AwkwardNamesSurviveTheRoundTrip)
{
    // Quotes, backslashes and control characters cannot stand bare in a JSON string, so each name
    // needs escaping on save and decoding on load.
    const std::string names[] = {"say \"hi\"", "back\\slash", "tab\there\nline", std::string("bell\x07")};
    for (const std::string& n : names)
        AllocateObject()->Get<Name>()->Set(n);
    const std::string saved = (dir_ / "names.json").string();
    ASSERT_TRUE(SaveLevelTo(saved));
    ClearAllObjects();
    LoadLevel(saved);
    ASSERT_EQ(Pool.liveCount, 4);
    // Objects are saved and loaded in pool order, so record i must hold names[i].
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::string(Pool.records[i].Find<Name>()->name), names[i]);
}

// Every number a level's blocks hold, given as zero below zero: the save writes 0, and loading the save
// and saving again gives the same text.
TEST_F(LevelFileTest, NegativeZeroSavesAsZeroAndTheSaveReloadsToTheSameText)
{
    const char* const particleKeys[] = {"lifetime",
                                        "lifetimevar",
                                        "posz",
                                        "randposcirclerange",
                                        "randposcirclerangevar",
                                        "velx",
                                        "vely",
                                        "velz",
                                        "randvelcirclespeed",
                                        "randvelcirclespeedvar",
                                        "velangle",
                                        "angleconevar",
                                        "scalex",
                                        "scaley",
                                        "scalevar",
                                        "growx",
                                        "growy",
                                        "red",
                                        "green",
                                        "blue",
                                        "alpha",
                                        "windx",
                                        "windy",
                                        "dampening",
                                        "gravity",
                                        "manualspiralspeed",
                                        "spiralspeed",
                                        "spiralradgrow",
                                        "bouncecoef"};
    // "-1e-50" is too small for a float and lands on zero below zero too.
    for (const std::string z : {"-0.0", "-0e3", "-.0", "-1e-50"}) {
        // Names the spelling of zero in failure messages, since the checks are the same on each
        // pass.
        SCOPED_TRACE(z);
        // Builds the members of "partprop", such as "lifetime": -0.0, "lifetimevar": -0.0, with a
        // comma before each but the first.
        std::string particles;
        for (const char* key : particleKeys)
            particles += std::string(particles.empty() ? "" : ", ") + "\"" + key + "\": " + z;
        // The zero is pasted in without quotes so that the parser sees a number in that exact
        // spelling.
        const std::string level = "[{\"Archetype\": -1, \"Components\": {\"Name\": \"Zero\", "
                                  "\"Object\": {\"R\": " +
                                  z + ", \"G\": " + z + ", \"B\": " + z + ", \"A\": " + z +
                                  "}, "
                                  "\"Transform\": {\"pos\": {\"x\": " +
                                  z + ", \"y\": " + z + ", \"w\": " + z +
                                  "}, "
                                  "\"scale\": {\"x\": " +
                                  z + ", \"y\": " + z + ", \"w\": " + z + "}, \"rot\": " + z +
                                  "}, "
                                  "\"Collision\": {\"enabled\": true, \"type\": 0, \"mass\": " +
                                  z + ", \"mask\": -1, \"radius\": " + z +
                                  ", \"local trans\": {\"offset\": {\"x\": " + z + ", \"y\": " + z +
                                  "}, "
                                  "\"scale\": {\"x\": " +
                                  z + ", \"y\": " + z + "}, \"rot\": " + z +
                                  "}}, "
                                  "\"ComponentSpawner\": {\"rate\": " +
                                  z +
                                  "}, "
                                  "\"Particle Emitter\": {\"emitprop\": {\"emitrate\": " +
                                  z + "}, \"partprop\": {" + particles + "}}}}]";
        ClearAllObjects();
        testing::internal::CaptureStdout();
        LoadLevel(Write("zero.json", level));
        const std::string first = (dir_ / "first.json").string();
        const std::string second = (dir_ / "second.json").string();
        ASSERT_TRUE(SaveLevelTo(first));
        // Without this the second save would hold the object twice and the texts would differ.
        ClearAllObjects();
        LoadLevel(first);
        ASSERT_TRUE(SaveLevelTo(second));
        // Ends the capture begun before the load and drops its text; the next pass starts a new
        // one.
        Captured();
        std::ifstream a(first), b(second);
        std::stringstream firstText, secondText;
        firstText << a.rdbuf();
        secondText << b.rdbuf();
        // These two guard the check for negative zeros, which would pass for nothing if the blocks
        // had been dropped on load.
        ASSERT_NE(firstText.str().find("\"Particle Emitter\""), std::string::npos) << firstText.str();
        ASSERT_NE(firstText.str().find("\"ComponentSpawner\""), std::string::npos) << firstText.str();
        EXPECT_FALSE(HasNegativeZero(firstText.str())) << firstText.str();
        EXPECT_EQ(secondText.str(), firstText.str());
    }
}

TEST(NameField, CutsNeverSplitACharacter)
{
    // 48 ASCII bytes and then a two-byte character: the character does not fit in 49 bytes.
    const std::string text = std::string(48, 'a') + "\xc3\xa9" + "zz";
    // A cut at 49 would fall between the character's two bytes, so it moves back to 48; at 50 both
    // bytes fit. A text shorter than the limit gives its own length.
    EXPECT_EQ(Utf8Prefix(text, 49), 48u);
    EXPECT_EQ(Utf8Prefix(text, 50), 50u);
    EXPECT_EQ(Utf8Prefix("short", 49), 5u);
    Name name;
    name.Set(text);
    EXPECT_EQ(std::string(name.name), std::string(48, 'a'));
}

// A component whose reader throws, as JsonCpp does on a bad conversion.
class Fragile : public Component {
public:
    // Taking the Target type lets the test reach this reader through the key "Target".
    Fragile() : Component(ComponentType::Target) { }
    void Update() override { }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Fragile>(); }
    // Only the throw matters, so the converted string is discarded.
    void ReadJson(const Json::Value& block) override { (void)block["x"].asString(); }
};

TEST_F(LevelFileTest, ThrowingBlockIsSkippedWithOneLine)
{
    GameObject* object = AllocateObject();
    object->AddComponent(std::make_unique<Fragile>());
    Json::Value block;
    // JsonCpp cannot turn an array into a string, so asString throws on it.
    block["x"] = Json::Value(Json::arrayValue);
    testing::internal::CaptureStdout();
    ReadComponentBlockOrReport(*object, "Target", block, "hall.json", 3);
    // A null block for another component must neither throw nor add a line of its own, which the
    // count of one newline below confirms.
    ReadComponentBlockOrReport(*object, "Transform", Json::Value(), "hall.json", 3);
    const std::string out = Captured();
    EXPECT_NE(out.find("\"Target\" of element 3 in hall.json"), std::string::npos) << out;
    EXPECT_EQ(Count(out, '\n'), 1) << out;
}

TEST_F(LevelFileTest, FailedSaveKeepsTheOldFile)
{
    const std::string target = Write("keep.json", "[\n\n]");
    fs::create_directories(target + ".part");  // the temporary cannot be created
    // With this object in the pool a save that went through would differ from the empty list in
    // the file, so unchanged text proves the old file was kept.
    AllocateObject()->Get<Name>()->Set("Lost");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SaveLevelTo(target));
    EXPECT_NE(Captured().find("failed to export"), std::string::npos);
    std::ifstream in(target);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[\n\n]");
}

}  // namespace
