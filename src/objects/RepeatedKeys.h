#pragma once

#include <string>
#include <vector>

// A member name given more than once in one JSON object. The reader keeps the last and says nothing,
// so a file that repeats a name loses the earlier entries unless the text itself is looked at.
struct RepeatedKey {
    std::vector<std::string> path;  // member names from the root down to the object holding the key
    std::string key;
    int count = 0;
};

// Every repeated member name of every object in the text, in the order the objects close. The text is
// one the JSON reader has accepted (comments allowed); escapes other than \uXXXX are decoded before
// names are compared.
std::vector<RepeatedKey> FindRepeatedKeys(const std::string& text);
