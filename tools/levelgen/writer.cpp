// Writes a level's objects in the editor's format, each with the blocks its description sets; the blocks
// its archetype gives are added when the game's own reader and writer take the text (saved_form.cpp).
#include <sstream>

#include "level.h"

namespace levelgen {

namespace {

constexpr float kUnit = 80.0f;  // world units per Transform scale unit

// The text stream's default float format, as the game writes numbers.
std::string Num(float value)
{
    if (value == 0.0f)
        value = 0.0f;  // no "-0" in the files
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string Tabs(int n) { return std::string(n, '\t'); }

void WriteTransform(std::ostream& out, const Piece& p)
{
    out << ",\n"
        << Tabs(3) << "\"Transform\": {\n"
        << Tabs(4) << "\"pos\": {\n"
        << Tabs(5) << "\"x\": " << Num(p.x) << ",\n"
        << Tabs(5) << "\"y\": " << Num(p.y) << ",\n"
        << Tabs(5) << "\"w\": 1\n"
        << Tabs(4) << "},\n"
        << Tabs(4) << "\"scale\": {\n"
        << Tabs(5) << "\"x\": " << Num(p.width / kUnit) << ",\n"
        << Tabs(5) << "\"y\": " << Num(p.height / kUnit) << ",\n"
        << Tabs(5) << "\"w\": 0\n"
        << Tabs(4) << "},\n"
        << Tabs(4) << "\"rot\": " << Num(p.rotation) << "\n"
        << Tabs(3) << "}";
}

void WriteCollision(std::ostream& out, const Piece& p)
{
    const bool circle = p.body == Body::Circle;
    out << ",\n"
        << Tabs(3) << "\"Collision\": {\n"
        << Tabs(4) << "\"enabled\": true,\n"
        << Tabs(4) << "\"local trans\": {\n"
        << Tabs(5) << "\"offset\": {\n"
        << Tabs(6) << "\"x\": 0,\n"
        << Tabs(6) << "\"y\": 0\n"
        << Tabs(5) << "},\n"
        << Tabs(5) << "\"scale\": {\n"
        << Tabs(6) << "\"x\": " << Num(circle ? 1.0f : p.bodyScaleX) << ",\n"
        << Tabs(6) << "\"y\": " << Num(circle ? 1.0f : p.bodyScaleY) << "\n"
        << Tabs(5) << "},\n"
        << Tabs(5) << "\"rot\": 0\n"
        << Tabs(4) << "},\n"
        << Tabs(4) << "\"type\": " << (circle ? 0 : 1) << ",\n"
        << Tabs(4) << "\"mass\": 0,\n"
        << Tabs(4) << "\"mask\": " << p.group << ",\n";
    if (circle)
        out << Tabs(4) << "\"radius\": " << Num(p.radius) << "\n";
    else
        out << Tabs(4) << "\"Collider\": \"SquareMesh\"\n";
    out << Tabs(3) << "}";
}

void WriteObject(std::ostream& out, const Piece& p)
{
    out << "\t{\n\t\t\"Archetype\": " << p.archetype << ",\n\t\t\"Components\": {\n\t\t\t"
        << "\"Name\": \"" << p.name << "\",\n\t\t\t\"Object\": {\n\t\t\t\t"
        << "\"layer\": " << p.layer << ",\n\t\t\t\t"
        << "\"TexID\": " << p.texture << ",\n\t\t\t\t"
        << "\"R\": " << Num(p.color.r) << ",\n\t\t\t\t"
        << "\"G\": " << Num(p.color.g) << ",\n\t\t\t\t"
        << "\"B\": " << Num(p.color.b) << ",\n\t\t\t\t"
        << "\"A\": " << Num(p.color.a) << "\n\t\t\t}";
    // Blocks in ascending component type, as the editor writes them.
    if (p.transform)
        WriteTransform(out, p);
    if (p.body != Body::None)
        WriteCollision(out, p);
    // The block gives a brawler the component; it names the aggro range only where it is not the game's.
    if (p.target) {
        out << ",\n" << Tabs(3) << "\"Target\": {\n";
        if (p.aggroRange > 0)
            out << Tabs(4) << "\"aggro range\": " << p.aggroRange << "\n";
        out << Tabs(3) << "}";
    }
    if (p.spawnRate > 0.0f)
        out << ",\n"
            << Tabs(3) << "\"ComponentSpawner\": {\n"
            << Tabs(4) << "\"rate\": " << Num(p.spawnRate) << ",\n"
            << Tabs(4) << "\"enemy arch\": " << kEnemy << "\n"
            << Tabs(3) << "}\n";
    if (!p.ai.empty())
        out << ",\n" << Tabs(3) << "\"AI\": {\n" << Tabs(4) << "\"type\": \"" << p.ai << "\"\n" << Tabs(3) << "}";
    out << "\n\t\t}\n\t}";
}

}  // namespace

std::string LevelText(const Level& level)
{
    std::ostringstream out;
    out << "[\n";
    for (size_t i = 0; i < level.pieces.size(); ++i) {
        if (i > 0)
            out << ",\n\n";
        WriteObject(out, level.pieces[i]);
    }
    out << "\n]";
    return out.str();
}

}  // namespace levelgen
