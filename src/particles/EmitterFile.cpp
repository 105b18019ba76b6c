/*
 * Converts an emitter's settings to and from JSON and draws the editor panel that changes them.
 * One table of names, fields and fallbacks drives both directions, so the saved order and the keys
 * read cannot drift apart. Reading goes through ReadNumber, which tells a missing key from one of
 * the wrong kind: the first resets the field, the second leaves it alone. Saving builds the whole
 * text in memory and checks it for non-finite numbers before the file is touched.
 */
#include <cfloat>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <sstream>
#include <string>

#include <imgui.h>
#include <json/json.h>

#include "framework/Log.h"
#include "framework/PlayerFolders.h"
#include "objects/JsonWrite.h"
#include "objects/SafeFile.h"
#include "particles/ParticleEmitter.h"

// The name is appended directly, so the folder must end with a separator. It is fixed: each save
// from the panel replaces the previous one.
std::string EmitterSavePath() { return PlayerDataFolder() + "new_particle.json"; }

namespace {

// One row per number. The fallback applies only when the key is missing, not when its value is of
// the wrong kind.
struct FloatKey {
    const char* key;
    float EmitterSettings::*field;
    float fallback;  // when reading and the key is missing
};

// The "partprop" numbers in file order; "dynamiccollision" and "bouncecoef" follow them.
const FloatKey kParticleKeys[] = {
    {"lifetime", &EmitterSettings::lifetime, 1.0f},
    {"lifetimevar", &EmitterSettings::lifetimevar, 0.0f},
    {"posz", &EmitterSettings::posz, 1.0f},
    {"randposcirclerange", &EmitterSettings::randposcirclerange, 0.0f},
    {"randposcirclerangevar", &EmitterSettings::randposcirclerangevar, 0.0f},
    {"velx", &EmitterSettings::velx, 0.0f},
    {"vely", &EmitterSettings::vely, 0.0f},
    {"velz", &EmitterSettings::velz, 0.0f},
    {"randvelcirclespeed", &EmitterSettings::randvelcirclespeed, 100.0f},
    {"randvelcirclespeedvar", &EmitterSettings::randvelcirclespeedvar, 0.0f},
    {"velangle", &EmitterSettings::velangle, 0.0f},
    {"angleconevar", &EmitterSettings::angleconevar, 3.1415927f},
    {"scalex", &EmitterSettings::scalex, 1.0f},
    {"scaley", &EmitterSettings::scaley, 1.0f},
    {"scalevar", &EmitterSettings::scalevar, 0.0f},
    {"growx", &EmitterSettings::growx, 0.0f},
    {"growy", &EmitterSettings::growy, 0.0f},
    {"red", &EmitterSettings::red, 1.0f},
    {"green", &EmitterSettings::green, 1.0f},
    {"blue", &EmitterSettings::blue, 1.0f},
    {"alpha", &EmitterSettings::alpha, 1.0f},
    {"windx", &EmitterSettings::windx, 0.0f},
    {"windy", &EmitterSettings::windy, 0.0f},
    {"dampening", &EmitterSettings::dampening, 0.0f},
    {"gravity", &EmitterSettings::gravity, 0.0f},
    {"manualspiralspeed", &EmitterSettings::manualspiralspeed, 0.0f},
    {"spiralspeed", &EmitterSettings::spiralspeed, 0.0f},
    {"spiralradgrow", &EmitterSettings::spiralradgrow, 0.0f},
};

// Gives null for a missing key but a real value for an explicit null, a difference ReadNumber
// depends on.
const Json::Value* FindMember(const Json::Value& object, const char* key)
{
    if (!object.isObject())
        return nullptr;
    return object.find(key, key + std::strlen(key));
}

// Called once null, booleans and numbers are ruled out, which leaves text, arrays and objects.
const char* KindName(const Json::Value& v)
{
    if (v.isString())
        return "text";
    if (v.isArray())
        return "an array";
    return "an object";
}

// A number, a boolean or null converts (true 1, null 0); anything else keeps the field and says so.
// Returns false when the key is missing, so the caller applies the default.
bool ReadNumber(const Json::Value& member, const char* memberName, const char* key, double& out, bool& skipped)
{
    // Three outcomes: false for a missing key, true with skipped set when the field must be left
    // alone, and true with the number in out.
    skipped = false;
    const Json::Value* v = FindMember(member, key);
    if (!v)
        return false;
    if (v->isNull()) {
        out = 0.0;
    } else if (v->isBool()) {
        out = v->asBool() ? 1.0 : 0.0;
    } else if (v->isNumeric()) {
        out = v->asDouble();
    } else {
        Log::Error("Particle Emitter: \"%s\" key \"%s\" is %s, not a number; keeping its value\n", memberName, key,
                   KindName(*v));
        skipped = true;
    }
    return true;
}

// Clamps first, because casting a double beyond float's range is undefined: 1e40 becomes FLT_MAX.
// NaN fails both comparisons and passes through.
float ToFloat(double v)
{
    if (v > FLT_MAX)
        return FLT_MAX;
    if (v < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(v);
}

// Missing and null differ: without "lifetime" the field becomes 1, with "lifetime": null it
// becomes 0.
void ReadFloat(const Json::Value& member, const char* memberName, const char* key, float& field, float fallback)
{
    double value = 0.0;
    bool skipped = false;
    if (!ReadNumber(member, memberName, key, value, skipped))
        field = fallback;
    else if (!skipped)
        field = ToFloat(value);
}

void ReadInt(const Json::Value& member, const char* memberName, const char* key, int& field, int fallback)
{
    double value = 0.0;
    bool skipped = false;
    if (!ReadNumber(member, memberName, key, value, skipped)) {
        field = fallback;
    } else if (!skipped) {
        // The range is tested before the cast, which would be undefined outside it. Fractions are
        // cut towards zero, so 2.9 gives 2.
        if (value >= -2147483648.0 && value <= 2147483647.0)
            field = static_cast<int>(value);
        else
            Log::Error("Particle Emitter: \"%s\" key \"%s\" is out of range; keeping its value\n", memberName, key);
    }
}

void ReadBool(const Json::Value& member, const char* memberName, const char* key, bool& field, bool fallback)
{
    double value = 0.0;
    bool skipped = false;
    // Any number but 0 counts as true, 0.5 included, and the 0 or 1 that WriteJson puts out reads
    // back unchanged.
    if (!ReadNumber(member, memberName, key, value, skipped))
        field = fallback;
    else if (!skipped)
        field = value != 0.0;
}

// The "extra" keys name behaviour slots; 0 or a missing key leaves the slot empty, and no other value
// names a behaviour, so the slot is emptied then too.
template <class Slot>
void ReadBehaviour(const Json::Value& member, const char* memberName, const char* key, Slot& slot)
{
    double value = 0.0;
    bool skipped = false;
    if (!ReadNumber(member, memberName, key, value, skipped)) {
        slot = nullptr;
        return;
    }
    // Text, an array or an object leaves the slot as it was; every other case empties it.
    if (skipped)
        return;
    if (value != 0.0)
        Log::Error("Particle Emitter: \"%s\" key \"%s\" %g names no behaviour; left empty\n", memberName, key, value);
    slot = nullptr;
}

// A missing member, null and the value 0 count as absent; another value that is not an object is skipped.
const Json::Value* PropertyMember(const Json::Value& block, const char* name)
{
    const Json::Value* v = FindMember(block, name);
    if (!v || v->isNull())
        return nullptr;
    if (v->isObject())
        return v;
    // False is passed over silently like 0. The caller then leaves the whole group's fields as
    // they are.
    if ((v->isNumeric() && v->asDouble() == 0.0) || (v->isBool() && !v->asBool()))
        return nullptr;
    Log::Error("Particle Emitter: \"%s\" is not an object; skipped\n", name);
    return nullptr;
}

// The member name of the saved file: quotation marks, backslashes and control characters escaped.
std::string EscapedName(const char* name, size_t size)
{
    // Stops at the terminator or at size, whichever comes first, so a completely filled buffer is
    // not overrun.
    std::string out;
    for (size_t i = 0; i < size && name[i] != '\0'; ++i) {
        // As a signed char, a byte from 0x80 up would be negative and fall under the 0x20 test;
        // unsigned, UTF-8 names pass through unchanged.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (c < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", c);
                out += code;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out;
}

// Passed through "%s" so that a percent sign in the text is not taken for a format.
void TextRow(const char* text) { ImGui::LabelText("", "%s", text); }

// Equal minimum and maximum tell ImGui to set no limits, so any value can be dragged or typed in.
void Drag(const char* label, float* value) { ImGui::DragFloat(label, value, 1.0f, 0.0f, 0.0f, "%.3f"); }

void ColorNodeInputs(std::vector<ColorNode>& nodes)
{
    const char* const names[4] = {"Red ", "Green ", "Blue ", "Alpha "};
    ImGui::PushItemWidth(100.0f);
    for (size_t k = 0; k < nodes.size(); ++k) {
        float* channels[4] = {&nodes[k].r, &nodes[k].g, &nodes[k].b, &nodes[k].a};
        // Counts on from the character 0: node 0 is labelled "Red 0", node 9 "Red 9", and node 10
        // "Red :", the next character in ASCII.
        const char suffix = static_cast<char>(48 + k);
        // The labels repeat after 256 nodes; the node's own scope keeps every input apart.
        ImGui::PushID(static_cast<int>(k));
        for (int c = 0; c < 4; ++c) {
            const std::string label = std::string(names[c]) + suffix;
            ImGui::InputFloat(label.c_str(), channels[c], 0.01f, 1.0f, "%.3f");
        }
        ImGui::PopID();
    }
    ImGui::PopItemWidth();
}

// Callback for the combo, which asks for indexes below the count it was given; returning true says
// that the entry exists.
bool FadeName(void*, int index, const char** text)
{
    *text = kFadeEntries[index].name;
    return true;
}

}  // namespace

// Begins with a comma, so a member must already precede it in the enclosing object. The texture,
// the colour nodes and the three behaviours are not written, so a saved emitter does not carry
// them.
void ParticleEmitter::WriteJson(std::ostream& out, bool newlines, bool tabs) const
{
    const char* nl = newlines ? "\n" : "";
    auto t = [tabs](int n) { return tabs ? std::string(static_cast<size_t>(n), '\t') : std::string(); };
    out << "," << nl << t(3) << "\"Particle Emitter\": {" << nl << t(4) << "\"emitprop\": {" << nl << t(5)
        << "\"emitrate\": " << JsonNumber(emitrate) << "," << nl << t(5) << "\"emitcount\": " << emitcount << nl << t(4)
        << "}," << nl << t(4) << "\"partprop\": {" << nl;
    // Every row ends with a comma because the two fixed keys always follow; the last of those
    // closes the list without one.
    for (const FloatKey& key : kParticleKeys)
        out << t(5) << "\"" << key.key << "\": " << JsonNumber(this->*key.field) << "," << nl;
    out << t(5) << "\"dynamiccollision\": " << (dynamiccollision ? 1 : 0) << "," << nl << t(5)
        << "\"bouncecoef\": " << JsonNumber(bouncecoef) << nl << t(4) << "}" << nl << t(3) << "}";
}

// An absent group leaves its fields untouched, but a group that is present resets each key it
// omits: {"partprop": {"velx": 5}} also sets lifetime to 1 and randvelcirclespeed to 100. Colour
// nodes and the texture are never changed here.
void ParticleEmitter::ReadJson(const Json::Value& block)
{
    if (!block.isObject()) {
        if (!block.isNull())
            Log::Error("Particle Emitter: the block is not an object; skipped\n");
        return;
    }
    if (const Json::Value* emit = PropertyMember(block, "emitprop")) {
        ReadFloat(*emit, "emitprop", "emitrate", emitrate, 1.0f);
        ReadInt(*emit, "emitprop", "emitcount", emitcount, -1);
        ReadBehaviour(*emit, "emitprop", "extraupdate", emitterBehavior);
    }
    if (const Json::Value* part = PropertyMember(block, "partprop")) {
        for (const FloatKey& key : kParticleKeys)
            ReadFloat(*part, "partprop", key.key, this->*key.field, key.fallback);
        ReadBool(*part, "partprop", "dynamiccollision", dynamiccollision, false);
        ReadFloat(*part, "partprop", "bouncecoef", bouncecoef, 0.0f);
        ReadBehaviour(*part, "partprop", "extraparticleupdate", particleBehavior);
        ReadBehaviour(*part, "partprop", "extraparticlecreate", createBehavior);
    }
}

// Writes a named member, not a complete JSON document: the text starts with the emitter's name and
// a colon, ready to be placed inside an object. Returns false, after logging, when a number is not
// finite or the file cannot be replaced.
bool SaveEmitter(const ParticleEmitter& emitter, const std::string& path)
{
    Log::Info("Saving the particle to %s\n", path.c_str());
    std::ostringstream text;
    // The empty member gives the comma that WriteJson starts with something to follow.
    text << "\"" << EscapedName(emitter.saveName, sizeof emitter.saveName) << "\": {"
         << "\n"
         << "\"delet this\": {}";
    emitter.WriteJson(text, true, true);
    text << "\n"
         << "}";
    // NaN and infinity have no JSON form: pasted into a level they would cost the whole file.
    std::string problem;
    // Runs on the finished text, so the report names the path of keys: a nan lifetime in an
    // emitter saved as fire gives "fire.Particle Emitter.partprop.lifetime". Nothing has been
    // written at this point, so an earlier save survives.
    if (FindNonFiniteNumber(text.str(), &problem)) {
        Log::Error("failed to save particle: \"%s\" is not a finite number\n", problem.c_str());
        return false;
    }
    if (!WriteFileReplacing(path, text.str())) {
        Log::Error("failed to save particle\n");
        return false;
    }
    return true;
}

// The widgets edit the emitter's own fields, so a change takes hold at once, without an apply
// step. ImGui tells widgets apart by label, so each editable one within this tree node needs its
// own; hence "P Z", "S X" and "G X" rather than a repeated "X".
void ParticleEmitter::DrawEditorPanel()
{
    // A closed node pushes nothing, so this return must skip the TreePop at the end.
    if (!ImGui::TreeNode("ParticleEmitter"))
        return;
    // The size includes the terminator, so the name holds at most kSaveNameSize - 1 bytes.
    ImGui::InputText("Name: ", saveName, kSaveNameSize);
    if (ImGui::Button("Save Emitter Properties"))
        SaveEmitter(*this, EmitterSavePath());

    TextRow("Emitter Properties");
    if (ImGui::Button("Start Emitter"))
        StartEmitter();
    if (ImGui::Button("Stop Emitter"))
        StopEmitter();
    Drag("Emit Rate", &emitrate);
    ImGui::InputInt("Emit Count", &emitcount, 1, 100);

    TextRow("Particle Properties");
    TextRow("Life Time");
    Drag("Default", &lifetime);
    Drag("LT Variance", &lifetimevar);

    TextRow("Position Offset");
    ImGui::Text("Information usable for draw layer");
    Drag("P Z", &posz);
    Drag("Random Circle Range", &randposcirclerange);
    Drag("P Variance", &randposcirclerangevar);

    TextRow("Starting Velocity");
    Drag("Vel X", &velx);
    Drag("Vel Y", &vely);
    Drag("Vel Z", &velz);
    Drag("Random Directional", &randvelcirclespeed);
    Drag("Vel Variance", &randvelcirclespeedvar);
    Drag("Default Angle", &velangle);
    Drag("Variance Cone", &angleconevar);

    TextRow("Size");
    Drag("S X", &scalex);
    Drag("S Y", &scaley);
    Drag("S Variance", &scalevar);
    TextRow("Growth");
    Drag("G X", &growx);
    Drag("G Y", &growy);

    TextRow("Color");
    Drag("Red", &red);
    Drag("Green", &green);
    Drag("Blue", &blue);
    Drag("Alpha", &alpha);

    TextRow("Color Transition");
    // A new node is opaque black and goes last; its inputs appear in the same frame, since they
    // are drawn next.
    if (ImGui::Button("Add Color Node"))
        colorNodes.push_back(ColorNode{0.0f, 0.0f, 0.0f, 1.0f});
    ColorNodeInputs(colorNodes);
    // The emptiness test matters because pop_back on an empty vector is undefined. The removed
    // node was already drawn, so it disappears with the next frame.
    if (ImGui::Button("Remove Last Node") && !colorNodes.empty())
        colorNodes.pop_back();

    TextRow("Texture");
    ImGui::InputInt("Texture ID", &textureId, 1, 100);

    TextRow("Physics");
    Drag("Wind X", &windx);
    Drag("Wind Y", &windy);
    Drag("Dampening", &dampening);
    Drag("Gravity", &gravity);
    Drag("Manual Spiral Speed", &manualspiralspeed);
    Drag("Spiral Speed", &spiralspeed);
    Drag("Spiral Radius Growth", &spiralradgrow);
    ImGui::Checkbox("Dynamic Collision", &dynamiccollision);
    Drag("Bounce Coefficient", &bouncecoef);

    // No selection of its own: the combo never shows a current entry, and a choice acts at once.
    int chosen = -1;
    // The list shows every entry, but choosing the last one changes nothing: with four entries,
    // indexes 0 to 2 set the behaviour and 3 is ignored.
    if (ImGui::Combo("Particle Fade Behavior", &chosen, FadeName, nullptr, kFadeEntryCount, 36) && chosen >= 0 &&
        chosen < kFadeEntryCount - 1)
        particleBehavior = kFadeEntries[chosen].behavior;

    ImGui::TreePop();
}
