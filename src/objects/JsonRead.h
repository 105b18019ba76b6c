#pragma once

#include <cfloat>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include <json/json.h>

#include "framework/Log.h"

// Lenient readers for content files: a member that is missing or of the wrong kind gives the
// default, so a malformed file can never throw out of a reader.
namespace JsonRead {

inline const Json::Value& Member(const Json::Value& object, const char* key)
{
    static const Json::Value null;
    if (!object.isObject())
        return null;
    const Json::Value* found = object.find(key, key + std::char_traits<char>::length(key));
    return found ? *found : null;
}

// JSON text (comments allowed) into root; false on failure, with JsonCpp's reasons in errors. JsonCpp
// throws instead of failing when a value nests past its stack limit: that is a failure too.
inline bool ParseText(const std::string& text, Json::Value& root, std::string& errors)
{
    Json::CharReaderBuilder builder;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    try {
        return reader->parse(text.data(), text.data() + text.size(), &root, &errors);
    } catch (const std::exception& error) {
        errors = error.what();
        return false;
    }
}

inline bool Has(const Json::Value& object, const char* key) { return !Member(object, key).isNull(); }

inline float Float(const Json::Value& object, const char* key, float fallback)
{
    const Json::Value& v = Member(object, key);
    if (!v.isNumeric())
        return fallback;
    // Past the float range the value would become infinity, which no later save could write as JSON.
    const double d = v.asDouble();
    if (!(d >= -FLT_MAX && d <= FLT_MAX)) {
        Log::Error("\"%s\": %g does not fit a float; %g used\n", key, d, static_cast<double>(fallback));
        return fallback;
    }
    return static_cast<float>(d);
}

inline double Double(const Json::Value& object, const char* key, double fallback)
{
    const Json::Value& v = Member(object, key);
    return v.isNumeric() ? v.asDouble() : fallback;
}

inline int Int(const Json::Value& object, const char* key, int fallback)
{
    const Json::Value& v = Member(object, key);
    if (v.isInt())
        return v.asInt();
    if (v.isNumeric() && v.asDouble() >= -2147483648.0 && v.asDouble() <= 2147483647.0)
        return static_cast<int>(v.asDouble());
    return fallback;
}

// A number outside [low, high] (or one too large for a double) is one a reader must refuse, not bend.
inline bool OutOfRange(const Json::Value& object, const char* key, double low, double high)
{
    const Json::Value& v = Member(object, key);
    return v.isNumeric() && !(v.asDouble() >= low && v.asDouble() <= high);
}

inline bool Bool(const Json::Value& object, const char* key, bool fallback)
{
    const Json::Value& v = Member(object, key);
    if (v.isBool())
        return v.asBool();
    if (v.isNumeric())
        return v.asDouble() != 0.0;
    return fallback;
}

inline std::string String(const Json::Value& object, const char* key, const std::string& fallback)
{
    const Json::Value& v = Member(object, key);
    return v.isString() ? v.asString() : fallback;
}

}  // namespace JsonRead
