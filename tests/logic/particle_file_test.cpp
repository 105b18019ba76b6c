/*
 * Holds the emitter's JSON form to exact text: what WriteJson puts out, what ReadJson makes of
 * complete, partial and malformed input, and what SaveEmitter leaves on disk. Several tests run a
 * loop: an emitter is turned into text, the text is parsed, and a second emitter reads the result,
 * so a mismatch in either direction shows up. Messages are checked too, by capturing standard
 * output around the call. The save tests work in a Scratch folder, which is removed when the test
 * ends.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/Log.h"
#include "logic/json_test_support.h"
#include "objects/Archetypes.h"
#include "objects/GameObject.h"
#include "objects/TextureSlots.h"
#include "particles/ParticleEmitter.h"

namespace {

// The defaults give the indented form that also appears in saved files; false for both gives the
// one-line form. The result starts with a comma, so it does not parse by itself and has to go
// through Wrapped.
std::string Written(const ParticleEmitter& e, bool newlines = true, bool tabs = true)
{
    std::ostringstream out;
    e.WriteJson(out, newlines, tabs);
    return out.str();
}

// The block as it sits in an object: a member before it takes the leading comma.
Json::Value Wrapped(const std::string& block) { return ParseJson("{\"before\": {}" + block + "}")["Particle Emitter"]; }

TEST(EmitterBlock, WritesTheExactText)
{
    const ParticleEmitter e(1.0f, 1.0f);
    // Both expected texts are built from this list, so a new setting is entered once, at the place
    // where the writer puts it. The last entry has no comma and needs one if a setting is added
    // after it.
    const char* const particleLines[] = {
        "\"lifetime\": 1,",
        "\"lifetimevar\": 0,",
        "\"posz\": 1,",
        "\"randposcirclerange\": 0,",
        "\"randposcirclerangevar\": 0,",
        "\"velx\": 0,",
        "\"vely\": 0,",
        "\"velz\": 0,",
        "\"randvelcirclespeed\": 100,",
        "\"randvelcirclespeedvar\": 0,",
        "\"velangle\": 0,",
        "\"angleconevar\": 3.14159,",
        "\"scalex\": 1,",
        "\"scaley\": 1,",
        "\"scalevar\": 0,",
        "\"growx\": 0,",
        "\"growy\": 0,",
        "\"red\": 1,",
        "\"green\": 1,",
        "\"blue\": 1,",
        "\"alpha\": 1,",
        "\"windx\": 0,",
        "\"windy\": 0,",
        "\"dampening\": 0,",
        "\"gravity\": 0,",
        "\"manualspiralspeed\": 0,",
        "\"spiralspeed\": 0,",
        "\"spiralradgrow\": 0,",
        "\"dynamiccollision\": 0,",
        "\"bouncecoef\": 1",
    };
    // The block is laid out for a place three tabs deep in an object: three tabs before its key,
    // four before a section and five before a setting.
    std::string expected = ",\n\t\t\t\"Particle Emitter\": {\n\t\t\t\t\"emitprop\": {\n\t\t\t\t\t\"emitrate\": 1,\n"
                           "\t\t\t\t\t\"emitcount\": -1\n\t\t\t\t},\n\t\t\t\t\"partprop\": {\n";
    // Switching off line breaks and tabs leaves the space after each colon, so the compact form
    // still contains blanks.
    std::string compact = ",\"Particle Emitter\": {\"emitprop\": {\"emitrate\": 1,\"emitcount\": -1},\"partprop\": {";
    for (const char* line : particleLines) {
        expected += std::string("\t\t\t\t\t") + line + "\n";
        compact += line;
    }
    // No line break follows the last brace; the code that writes the next member or closes the
    // object supplies it.
    expected += "\t\t\t\t}\n\t\t\t}";
    compact += "}}";
    EXPECT_EQ(Written(e), expected);
    EXPECT_EQ(Written(e, false, false), compact);

    // Six significant digits, integers and flags as plain numbers.
    ParticleEmitter f(1.0f, 1.0f);
    f.emitrate = 1000.0f;
    f.emitcount = 15;
    // As a float 0.3 is really about 0.30000001, and six digits round it back to 0.3. One million
    // would need a seventh digit, so it turns into 1e+06, while 1000 stays plain.
    f.lifetime = 0.3f;
    f.gravity = 1e6f;
    f.dynamiccollision = true;
    const std::string text = Written(f);
    // The search texts include what follows the number, so 1000 cannot match the start of 10000.
    // The emit count is followed by a line break because it closes its section.
    EXPECT_NE(text.find("\"emitrate\": 1000,"), std::string::npos);
    EXPECT_NE(text.find("\"emitcount\": 15\n"), std::string::npos);
    EXPECT_NE(text.find("\"lifetime\": 0.3,"), std::string::npos);
    EXPECT_NE(text.find("\"gravity\": 1e+06,"), std::string::npos);
    EXPECT_NE(text.find("\"dynamiccollision\": 1,"), std::string::npos);
}

TEST(EmitterBlock, RoundTripRestoresEveryWrittenSetting)
{
    ParticleEmitter source(1.0f, 1.0f);
    // A distinct value per float setting, in file order.
    float* fields[] = {&source.lifetime,
                       &source.lifetimevar,
                       &source.posz,
                       &source.randposcirclerange,
                       &source.randposcirclerangevar,
                       &source.velx,
                       &source.vely,
                       &source.velz,
                       &source.randvelcirclespeed,
                       &source.randvelcirclespeedvar,
                       &source.velangle,
                       &source.angleconevar,
                       &source.scalex,
                       &source.scaley,
                       &source.scalevar,
                       &source.growx,
                       &source.growy,
                       &source.red,
                       &source.green,
                       &source.blue,
                       &source.alpha,
                       &source.windx,
                       &source.windy,
                       &source.dampening,
                       &source.gravity,
                       &source.manualspiralspeed,
                       &source.spiralspeed,
                       &source.spiralradgrow,
                       &source.bouncecoef,
                       &source.emitrate};
    // The values run 0.25, 1.75, 3.25 and so on up to 43.75 for the thirtieth entry. Multiples of
    // a quarter are exact in binary and these have at most four digits, so six-digit text loses
    // nothing, and two swapped keys would show up as different numbers.
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = 0.25f + static_cast<float>(i) * 1.5f;
    source.emitcount = 42;
    source.dynamiccollision = true;
    source.textureId = 77;
    source.colorNodes = {{0.1f, 0.2f, 0.3f, 0.4f}};
    source.particleBehavior = SoftVanish;

    ParticleEmitter read(1.0f, 1.0f);
    // Set beforehand so that the null checked at the end proves that reading clears a behaviour
    // the block does not mention, rather than leaving the old one.
    read.particleBehavior = FadeLifeLinear;
    read.ReadJson(Wrapped(Written(source)));
    // Must list the settings in the same order as the array above, since the two are compared
    // index by index.
    const float* got[] = {&read.lifetime,
                          &read.lifetimevar,
                          &read.posz,
                          &read.randposcirclerange,
                          &read.randposcirclerangevar,
                          &read.velx,
                          &read.vely,
                          &read.velz,
                          &read.randvelcirclespeed,
                          &read.randvelcirclespeedvar,
                          &read.velangle,
                          &read.angleconevar,
                          &read.scalex,
                          &read.scaley,
                          &read.scalevar,
                          &read.growx,
                          &read.growy,
                          &read.red,
                          &read.green,
                          &read.blue,
                          &read.alpha,
                          &read.windx,
                          &read.windy,
                          &read.dampening,
                          &read.gravity,
                          &read.manualspiralspeed,
                          &read.spiralspeed,
                          &read.spiralradgrow,
                          &read.bouncecoef,
                          &read.emitrate};
    for (size_t i = 0; i < std::size(got); ++i)
        EXPECT_FLOAT_EQ(*got[i], *fields[i]) << "setting " << i;
    EXPECT_EQ(read.emitcount, 42);
    EXPECT_TRUE(read.dynamiccollision);
    // Not part of the block: the texture, the colour nodes and the fade.
    EXPECT_EQ(read.textureId, TextureSlot::ParticleSoftDot);
    EXPECT_TRUE(read.colorNodes.empty());
    EXPECT_EQ(read.particleBehavior, nullptr);
}

TEST(EmitterBlock, ReadingAppliesDefaultsAndLeavesAbsentMembersAlone)
{
    // The starting values differ from the defaults for missing keys, for example 77 against 1 for
    // the emit rate and 5 against 0 for gravity, so the checks can tell a value left alone from
    // one that was reset.
    ParticleEmitter e(1.0f, 1.0f);
    e.emitrate = 77.0f;
    e.emitcount = 9;
    e.gravity = 5.0f;
    e.bouncecoef = 1.0f;

    // No "emitprop": emission untouched; a "partprop" without a key gives its default, bouncecoef 0.
    e.ReadJson(ParseJson(R"({"partprop": {"lifetime": 0.5}})"));
    EXPECT_EQ(e.emitrate, 77.0f);
    EXPECT_EQ(e.emitcount, 9);
    EXPECT_EQ(e.lifetime, 0.5f);
    EXPECT_EQ(e.gravity, 0.0f);
    EXPECT_EQ(e.randvelcirclespeed, 100.0f);
    // The default is pi at float precision, while a written block carries 3.14159. A new emitter
    // that is written and read back therefore gets a slightly different cone from one read without
    // the key.
    EXPECT_EQ(e.angleconevar, 3.1415927f);
    // A new emitter writes bouncecoef 1, yet a block without the key yields 0. The fallback is not
    // the constructor's value, so dropping the key from a file changes the emitter.
    EXPECT_EQ(e.bouncecoef, 0.0f);

    // "emitprop" 0 counts as absent; an empty one gives the defaults; no "partprop" leaves it alone.
    e.gravity = 3.0f;
    e.ReadJson(ParseJson(R"({"emitprop": 0})"));
    EXPECT_EQ(e.emitrate, 77.0f);
    e.ReadJson(ParseJson(R"({"emitprop": {}})"));
    EXPECT_EQ(e.emitrate, 1.0f);
    EXPECT_EQ(e.emitcount, -1);
    EXPECT_EQ(e.gravity, 3.0f);

    // Booleans and null convert: true is 1, null is 0.
    e.ReadJson(ParseJson(R"({"emitprop": {"emitrate": true, "emitcount": null},
                             "partprop": {"dynamiccollision": 2, "gravity": null, "scalex": 7}})"));
    EXPECT_EQ(e.emitrate, 1.0f);
    // A null is a present key with the value 0, unlike a missing key, which would have given -1
    // here.
    EXPECT_EQ(e.emitcount, 0);
    // The flag is not held to 0 and 1: a 2 reads as true.
    EXPECT_TRUE(e.dynamiccollision);
    EXPECT_EQ(e.gravity, 0.0f);
    EXPECT_EQ(e.scalex, 7.0f);
}

TEST(EmitterBlock, KeysThatAreNotNumbersAreSkippedWithOneLineEach)
{
    // A key of the wrong kind keeps the old value, whereas a missing key gets its default. Gravity
    // shows the difference: the 8 set here has to survive, where an absent key would have made it
    // 0.
    ParticleEmitter e(1.0f, 1.0f);
    e.emitrate = 5.0f;
    e.gravity = 8.0f;
    e.velx = 2.0f;
    e.emitcount = 3;
    e.particleBehavior = SoftVanish;
    // Google Test allows one capture of standard output at a time, so each is fetched before the
    // next begins.
    testing::internal::CaptureStdout();
    e.ReadJson(ParseJson(R"({"emitprop": {"emitrate": "fast", "emitcount": 1e30},
                             "partprop": {"gravity": [1], "velx": {"a": 1}, "scaley": 3,
                                          "extraparticleupdate": 4}})"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(e.emitrate, 5.0f);
    EXPECT_EQ(e.emitcount, 3);
    EXPECT_EQ(e.gravity, 8.0f);
    EXPECT_EQ(e.velx, 2.0f);
    // A good key in the same section as bad ones is still read, so one bad key does not stop the
    // rest.
    EXPECT_EQ(e.scaley, 3.0f);
    // The number 4 names nothing, and the earlier behaviour is cleared rather than kept, unlike
    // the skipped numeric settings above.
    EXPECT_EQ(e.particleBehavior, nullptr);
    EXPECT_NE(out.find("\"emitrate\" is text"), std::string::npos) << out;
    EXPECT_NE(out.find("\"emitcount\" is out of range"), std::string::npos) << out;
    EXPECT_NE(out.find("\"gravity\" is an array"), std::string::npos) << out;
    EXPECT_NE(out.find("\"velx\" is an object"), std::string::npos) << out;
    EXPECT_NE(out.find("\"extraparticleupdate\" 4 names no behaviour"), std::string::npos) << out;
    // One line each for emitrate, emitcount, gravity, velx and the behaviour number; the valid
    // scaley adds none.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 5) << out;

    // Members of the wrong kind, and a block that is no object at all.
    testing::internal::CaptureStdout();
    e.ReadJson(ParseJson(R"({"emitprop": "x", "partprop": [1, 2]})"));
    e.ReadJson(ParseJson("17"));
    const std::string members = testing::internal::GetCapturedStdout();
    // Two lines for the two sections of the wrong kind and one for the block that is a bare 17.
    EXPECT_EQ(std::count(members.begin(), members.end(), '\n'), 3) << members;
    EXPECT_EQ(e.emitrate, 5.0f);
}

TEST(EmitterBlock, ReadUnderEitherKeyAsTheEmitter)
{
    for (const char* key : {"Particle Emitter", "ParticleSystem"}) {
        // A new object for each key, so that Find cannot return the emitter made under the
        // previous one.
        GameObject object;
        ReadComponentBlock(object, key, ParseJson(R"({"emitprop": {"emitrate": 30, "emitcount": 4}})"));
        const ParticleEmitter* e = object.Find<ParticleEmitter>();
        ASSERT_NE(e, nullptr) << key;
        EXPECT_EQ(e->emitrate, 30.0f) << key;
        EXPECT_EQ(e->emitcount, 4) << key;
        EXPECT_EQ(e->owner, &object);
    }
}

// A scratch folder removed afterwards.
struct Scratch {
    std::string path;
    Scratch()
    {
        // mkdtemp fills in the X characters in place, so the name has to be a writable array and
        // not a string literal.
        char name[] = "/tmp/vaelmark_emitter_XXXXXX";
        path = mkdtemp(name);
    }
    ~Scratch() { std::system(("rm -rf '" + path + "'").c_str()); }
    // A file that cannot be opened reads as empty text, so a missing file shows up in the caller's
    // comparison and not here.
    std::string Read(const std::string& file) const
    {
        std::ifstream in(path + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST(EmitterSave, WritesOneMemberReadyToPasteWithTheNameEscaped)
{
    Scratch scratch;
    ParticleEmitter e(1.0f, 1.0f);
    e.emitrate = 250.0f;
    // The name holds quotes, a backslash and a tab, which JSON requires to be escaped inside a
    // string. snprintf keeps it within the fixed array and terminates it.
    std::snprintf(e.saveName, sizeof e.saveName, "%s", "spark \"hot\" \\ one\ttwo");
    const std::string file = scratch.path + "/new_particle.json";

    testing::internal::CaptureStdout();
    EXPECT_TRUE(SaveEmitter(e, file));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Saving the particle to " + file + "\n");
    const std::string text = scratch.Read("new_particle.json");
    // With position 0, rfind matches at the very start or not at all, which makes this a test of
    // the opening text. The block begins with a comma, so a filler member has to stand before it
    // to keep the JSON valid.
    EXPECT_EQ(text.rfind("\"spark \\\"hot\\\" \\\\ one\\ttwo\": {\n\"delet this\": {},\n\t\t\t\"Particle Emitter\"", 0),
              0u)
        << text;
    // Six characters: three tabs, the block's brace, a line break and the member's brace. No comma
    // or line break follows.
    EXPECT_EQ(text.substr(text.size() - 6), "\t\t\t}\n}");

    // Pasted into an object, the member reads back under its own name.
    const Json::Value pasted = ParseJson("{" + text + "}");
    // The lookup uses the raw name, which succeeds if the escapes in the file decode to exactly
    // the characters that were put in.
    const Json::Value& block = pasted["spark \"hot\" \\ one\ttwo"]["Particle Emitter"];
    ASSERT_TRUE(block.isObject()) << text;
    ParticleEmitter back(1.0f, 1.0f);
    back.ReadJson(block);
    EXPECT_EQ(back.emitrate, 250.0f);

    // An empty name gives an empty member name.
    e.saveName[0] = '\0';
    testing::internal::CaptureStdout();
    SaveEmitter(e, file);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scratch.Read("new_particle.json").rfind("\"\": {\n", 0), 0u);
}

// Every number of the block set to zero below zero: the saved file holds 0 for each, and the block read
// back from it saves to the same text.
TEST(EmitterSave, NegativeZeroIsSavedAsZeroAndReadsBackToTheSameText)
{
    Scratch scratch;
    const std::string file = scratch.path + "/new_particle.json";
    // Starting from written text rather than a list typed here brings in whatever numbers the
    // writer puts out, including settings added later.
    Json::Value block = Wrapped(Written(ParticleEmitter(1.0f, 1.0f)));
    int numbers = 0;
    for (Json::Value& member : block)
        for (Json::Value& value : member)
            if (value.isNumeric()) {
                value = -0.0;
                ++numbers;
            }
    // The block holds 32 numbers, 2 in emitprop and 30 in partprop. Without this check, loops that
    // matched nothing would let the test pass with no negative zero involved.
    ASSERT_GT(numbers, 30);
    ParticleEmitter zero(1.0f, 1.0f);
    zero.ReadJson(block);
    // -0.0 compares equal to 0, so the sign bit has to be looked at. The sign must have come
    // through reading, or the save would have nothing to drop.
    ASSERT_TRUE(std::signbit(zero.growy));

    testing::internal::CaptureStdout();
    ASSERT_TRUE(SaveEmitter(zero, file));
    const std::string first = scratch.Read("new_particle.json");
    EXPECT_FALSE(HasNegativeZero(first)) << first;
    ParticleEmitter back(1.0f, 1.0f);
    // No save name was set on the emitter, so its member is looked up under an empty name.
    back.ReadJson(ParseJson("{" + first + "}")[""]["Particle Emitter"]);
    ASSERT_TRUE(SaveEmitter(back, file));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(scratch.Read("new_particle.json"), first);
}

TEST(EmitterSave, AFailedSaveSaysSoAndKeepsTheOldFile)
{
    Scratch scratch;
    const std::string file = scratch.path + "/new_particle.json";
    // The temporary stream closes at the end of the statement, so the old text is in the file
    // before the save runs.
    std::ofstream(file) << "old";
    // The text is written beside the file first; a folder in that place makes the write fail.
    ASSERT_EQ(mkdir((file + ".part").c_str(), 0700), 0);
    ParticleEmitter e(1.0f, 1.0f);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(SaveEmitter(e, file));
    const std::string out = testing::internal::GetCapturedStdout();
    // The announcement is printed before the attempt, so a failed save gives both lines, in this
    // order.
    EXPECT_EQ(out, "Saving the particle to " + file + "\nfailed to save particle\n");
    EXPECT_EQ(scratch.Read("new_particle.json"), "old");

    Log::FlushRepeats();  // a second failure of its own, not a repeat of the first
    testing::internal::CaptureStdout();
    // A file where the folder should be: the folder cannot be made.
    std::ofstream(scratch.path + "/plain") << "";
    EXPECT_FALSE(SaveEmitter(e, scratch.path + "/plain/new_particle.json"));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("failed to save particle"), std::string::npos);
}

}  // namespace
