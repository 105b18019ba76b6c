/*
 * Checks the Transform, Name and Function components by themselves, without any content files. The
 * Transform and Name tests feed in JSON and compare the resulting fields, written text, matrix or
 * clone with exact expectations. The Function tests go through the shared object pool instead: a
 * component is attached to an allocated object and UpdateAllObjects drives it with a frame time
 * fixed by the fixture. Both the pool and the renderer are global state, so that fixture empties
 * the pool before and after its tests.
 */
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>
#include <json/json.h>

#include "framework/Renderer.h"
#include "logic/json_test_support.h"
#include "objects/Function.h"
#include "objects/Name.h"
#include "objects/ObjectPool.h"
#include "objects/TextureSlots.h"
#include "objects/Transform.h"

namespace {

// One input block and the values expected after reading it. The third component of position and
// scale is not compared.
struct TransformReadCase {
    const char* json;
    float x, y, sx, sy, rot;
};

// A missing or non-object "pos" such as 0 leaves the position alone, but a "pos" object without
// "y" sets y to 0 instead of keeping 4. Rotation is never kept: without a usable number it becomes
// 0, even when the whole value is just a string.
TEST(Transform, ReadJsonKeepsWhatTheBlockLacks)
{
    // Every case starts from position (3, 4), scale (2, 5), rotation 1.
    const TransformReadCase cases[] = {
        {R"({"rot": 1.5708})", 3, 4, 2, 5, 1.5708f},
        {R"({"pos": {"x": 10}})", 10, 0, 2, 5, 0},
        {R"({"pos": 0, "scale": 0})", 3, 4, 2, 5, 0},
        {R"({"scale": {"x": 0.5, "y": 1.5}, "rot": -2})", 3, 4, 0.5f, 1.5f, -2},
        {R"({"pos": {"x": "left", "y": 2}})", 0, 2, 2, 5, 0},
        {R"({"pos": [1, 2], "rot": "fast"})", 0, 0, 2, 5, 0},
        {R"("not a block")", 3, 4, 2, 5, 0},
    };
    for (const auto& c : cases) {
        // ReadJson changes the component in place, so a new Transform per case stops one block's
        // values from reaching the next.
        Transform t;
        t.position = {3, 4, 1};
        t.scale = {2, 5, 0};
        t.rotation = 1;
        t.ReadJson(ParseJson(c.json));
        EXPECT_FLOAT_EQ(t.position.x, c.x) << c.json;
        EXPECT_FLOAT_EQ(t.position.y, c.y) << c.json;
        EXPECT_FLOAT_EQ(t.scale.x, c.sx) << c.json;
        EXPECT_FLOAT_EQ(t.scale.y, c.sy) << c.json;
        EXPECT_FLOAT_EQ(t.rotation, c.rot) << c.json;
    }
}

// The text opens with a comma because the block is appended after an earlier member of the same
// object. The two flags are switched together here, giving the indented form and then the one-line
// form. Both must print the same numbers.
TEST(Transform, WriteJsonText)
{
    Transform t;
    t.position = {1.5f, -2.0f, 1.0f};
    t.scale = {0.25f, 3.0f, 0.0f};
    t.rotation = 1.0e-7f;
    std::ostringstream out;
    t.WriteJson(out, true, true);
    EXPECT_EQ(out.str(),
              ",\n\t\t\t\"Transform\": {\n"
              "\t\t\t\t\"pos\": {\n\t\t\t\t\t\"x\": 1.5,\n\t\t\t\t\t\"y\": -2,\n\t\t\t\t\t\"w\": 1\n\t\t\t\t},\n"
              "\t\t\t\t\"scale\": {\n\t\t\t\t\t\"x\": 0.25,\n\t\t\t\t\t\"y\": 3,\n\t\t\t\t\t\"w\": 0\n\t\t\t\t},\n"
              "\t\t\t\t\"rot\": 1e-07\n\t\t\t}");

    std::ostringstream flat;
    t.WriteJson(flat, false, false);
    EXPECT_EQ(
        flat.str(),
        ",\"Transform\": {\"pos\": {\"x\": 1.5,\"y\": -2,\"w\": 1},\"scale\": {\"x\": 0.25,\"y\": 3,\"w\": 0},\"rot\": 1e-07}");
}

TEST(Transform, WorldMatrixIsTranslateRotateScale)
{
    Transform t;
    t.position = {100, -50, 1};
    t.scale = {2, 0.5f, 0};
    t.rotation = 1.5707964f;
    // The matrix is not kept in step with the fields; Update has to run after they change.
    t.Update();
    // The local point (0.5, 0) is 80 units right of the centre at scale 2, then turned a quarter.
    const Vector p = t.worldMatrix.TransformPoint({0.5f, 0.0f, 1.0f});
    EXPECT_NEAR(p.x, 100.0f, 1e-3f);
    EXPECT_NEAR(p.y, -50.0f + 80.0f, 1e-3f);
    // One local unit is 80 world units, so (0, 1) at y scale 0.5 lies 40 units up the y axis. The
    // quarter turn carries that to -x, giving 100 - 40 = 60 while y stays at -50.
    const Vector q = t.worldMatrix.TransformPoint({0.0f, 1.0f, 1.0f});
    EXPECT_NEAR(q.x, 100.0f - 40.0f, 1e-3f);
    EXPECT_NEAR(q.y, -50.0f, 1e-3f);

    // Clone carries the position over but not the computed matrix, so a clone needs its own Update
    // before its matrix is used.
    auto clone = t.Clone();
    auto* copy = static_cast<Transform*>(clone.get());
    EXPECT_FLOAT_EQ(copy->position.x, 100);
    EXPECT_FLOAT_EQ(copy->worldMatrix.m[0][2], 0.0f) << "a clone starts with the identity matrix";
}

TEST(Name, LongTextIsCutToTheField)
{
    Name n;
    n.ReadJson(Json::Value(std::string(80, 'k')));
    EXPECT_EQ(std::string(n.name), std::string(49, 'k'));
    n.ReadJson(Json::Value(12));  // not a string: unchanged
    EXPECT_EQ(std::string(n.name).size(), 49u);
    n.ReadJson(Json::Value("Knight"));
    auto copy = n.Clone();
    EXPECT_STREQ(static_cast<Name*>(copy.get())->name, "Knight");
}

// The limit counts bytes, not characters, and a UTF-8 sequence that would cross it is dropped
// whole. With 48 letters and a two-byte character the text is 50 bytes; keeping 49 would leave
// half a character, so 48 remain.
TEST(Name, ACutKeepsWholeCharactersAndSaysSoInOneLine)
{
    const std::string e = "\xC3\xA9";               // two bytes
    const std::string euro = "\xE2\x82\xAC";        // three
    const std::string knight = "\xF0\x9F\x97\xA1";  // four
    const struct {
        const char* what;
        std::string text;
        std::string kept;
    } cases[] = {
        {"49 bytes fit", std::string(49, 'k'), std::string(49, 'k')},
        {"50 bytes lose the last", std::string(50, 'k'), std::string(49, 'k')},
        {"a two-byte character across the limit", std::string(48, 'k') + e, std::string(48, 'k')},
        {"a three-byte character ending on the limit", std::string(46, 'k') + euro + "x", std::string(46, 'k') + euro},
        {"a four-byte character across the limit", std::string(47, 'k') + knight, std::string(47, 'k')},
        {"many characters of two bytes",
         [&] {
             std::string t;
             for (int i = 0; i < 30; ++i)
                 t += e;
             return t;
         }(),
         [&] {
             std::string t;
             // Thirty characters take 60 bytes. Only 24 fit, at 48 bytes, since the 25th would
             // need bytes 49 and 50.
             for (int i = 0; i < 24; ++i)
                 t += e;
             return t;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Name n;
        testing::internal::CaptureStdout();
        n.ReadJson(Json::Value(c.text));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(std::string(n.name), c.kept);
        // A text that fits must pass silently; the report is expected only when something was cut.
        if (c.kept == c.text) {
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(out, "Name \"" + c.text + "\" is longer than 49 bytes; cut to \"" + c.kept + "\"\n");
        }
    }
}

// Each update advances time by 400 ms, so the tests can count on elapsed values of 0.4, 0.8 and
// 1.2 seconds.
class FunctionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearAllObjects();
        renderer.frameTimeMs = 400.0;
    }
    void TearDown() override { ClearAllObjects(); }
};

TEST_F(FunctionTest, CallbackSeesElapsedOfThisFrame)
{
    // The lambda captures nothing, so the value leaves it through a static. The starting -1 would
    // remain if the callback never ran.
    static float seen = -1.0f;
    GameObject* object = AllocateObject();
    object->AddComponent(std::make_unique<Function>(
        [](GameObject* o) { seen = static_cast<Function*>(o->FindComponent(ComponentType::Base))->elapsed; }));
    UpdateAllObjects();
    EXPECT_FLOAT_EQ(seen, 0.4f);
}

// The texture swaps on each of the first two updates. The third takes elapsed past one second, and
// a typeId of -1 then shows that the record is free again.
TEST_F(FunctionTest, FlashAndExpireAlternatesThenDestroysAfterOneSecond)
{
    GameObject* bolt = AllocateObject();
    bolt->textureId = TextureSlot::WizardLightningBoltA;
    bolt->AddComponent(std::make_unique<Function>(FlashAndExpire));
    const int expected[] = {TextureSlot::WizardLightningBoltB, TextureSlot::WizardLightningBoltA};
    UpdateAllObjects();  // 0.4 s
    EXPECT_EQ(bolt->textureId, expected[0]);
    UpdateAllObjects();  // 0.8 s
    EXPECT_EQ(bolt->textureId, expected[1]);
    EXPECT_NE(bolt->typeId, -1);
    UpdateAllObjects();  // 1.2 s: queued and flushed at the end of the pass
    EXPECT_EQ(bolt->typeId, -1);
}

}  // namespace
