// What a play-through leaves for a person to look at: pictures of the screen taken every few seconds of
// game time, laid out on one contact sheet with the level and frame under each, and a text summary.
#pragma once

#include <string>
#include <vector>

namespace playthrough {

struct Snapshot {
    std::string label;
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // top row first
};

// The picture on the screen now (the frame last presented), shrunk by the factor.
Snapshot TakeSnapshot(const std::string& label, int shrink);

// Writes the snapshots in rows of `columns`, each with its label, as a PNG; false when it could not.
bool WriteContactSheet(const std::vector<Snapshot>& shots, int columns, const std::string& path);

struct LevelSummary {
    std::string name;
    int frames = 0;
    int kills = 0;       // counted by the game
    int deathsSeen = 0;  // enemies the bot saw die
    int quota = 0;
    int damage = 0;       // health points lost
    int score = 0;        // at the end of the level
    int pickupsLeft = 0;  // of those the level file placed, still lying there when it ended
};

std::string SummaryText(const std::vector<LevelSummary>& levels, const std::vector<int>& states, int finalScore,
                        unsigned seed, double frameMs);

// The lines of the game's output that report a fault of its own (unknown events, missing pictures,
// unreadable files, audio errors).
std::vector<std::string> ErrorLines(const std::string& output);

}  // namespace playthrough
