#pragma once

#include <string>
#include <string_view>

// Writes the text to path through path + ".part": flushed and synced to the disk before it is renamed
// over the old file, and the folder synced after, so neither a failed write nor a power loss can leave
// an empty or half-written file in the old one's place. A ".part" left by a save that was killed is
// removed first. Returns false, with the reason in *error, when the old file was kept.
bool WriteFileReplacing(const std::string& path, const std::string& text, std::string* error = nullptr);

// Finds the first number in written JSON text that is not JSON (a "nan" or "inf" from the stream), and
// gives the keys that lead to it, joined with '.'. Strings are skipped, so names may hold any text.
bool FindNonFiniteNumber(std::string_view text, std::string* field = nullptr);
