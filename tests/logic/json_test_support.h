#pragma once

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
