#pragma once

#include <regex>
#include <sstream>
#include <string>

#include <json/json.h>

// A JSON text as the readers see it; malformed text gives null.
inline Json::Value ParseJson(const std::string& text)
{
    Json::Value value;
    std::istringstream in(text);
    in >> value;
    return value;
}

// Whether written JSON holds a negative zero ("-0", "-0.0", "-0e+00"): read back it is the integer 0, so a
// file holding one would not save again to the same text.
inline bool HasNegativeZero(const std::string& text)
{
    static const std::regex negativeZero(R"(-0(\.0*)?([eE][-+]?[0-9]+)?(?![0-9.eE]))");
    return std::regex_search(text, negativeZero);
}
