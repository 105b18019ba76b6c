/*
 * Scans JSON text one character at a time with a stack of frames, one per open object or array,
 * and reports names that an object gives more than once. Strings and comments are consumed whole,
 * so brackets and commas inside them never reach the structural tests. A string counts as a name
 * only while the innermost frame is an object expecting one; a comma there raises that expectation
 * again.
 */
#include "objects/RepeatedKeys.h"

#include <map>

namespace {

// The map would give names back sorted, so order keeps them as the text has them.
struct Frame {
    bool isObject = false;
    bool expectKey = false;
    std::vector<std::string> path;
    std::string lastKey;
    std::map<std::string, int> counts;
    std::vector<std::string> order;  // first appearances
};

// The string starting at text[at] (a quote), decoded; at is left past the closing quote.
std::string ReadString(const std::string& text, size_t& at)
{
    std::string out;
    for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] != '\\' || at + 1 >= text.size()) {
            out += text[at];
            continue;
        }
        const char c = text[++at];
        switch (c) {
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': out += "\\u"; break;
        default: out += c; break;
        }
    }
    ++at;
    return out;
}

void SkipComment(const std::string& text, size_t& at)
{
    if (text.compare(at, 2, "//") == 0) {
        const size_t end = text.find('\n', at);
        at = end == std::string::npos ? text.size() : end + 1;
    } else if (text.compare(at, 2, "/*") == 0) {
        const size_t end = text.find("*/", at + 2);
        at = end == std::string::npos ? text.size() : end + 2;
    } else {
        // A lone slash still moves on by one, or the main loop would never end.
        ++at;
    }
}

void Close(Frame& frame, std::vector<RepeatedKey>& found)
{
    for (const std::string& key : frame.order) {
        const int count = frame.counts[key];
        if (count > 1)
            found.push_back(RepeatedKey{frame.path, key, count});
    }
}

}  // namespace

std::vector<RepeatedKey> FindRepeatedKeys(const std::string& text)
{
    std::vector<RepeatedKey> found;
    std::vector<Frame> stack;
    size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '/') {
            SkipComment(text, at);
            continue;
        }
        if (c == '"') {
            std::string value = ReadString(text, at);
            if (!stack.empty() && stack.back().isObject && stack.back().expectKey) {
                Frame& frame = stack.back();
                // For {"a":1,"a":2} the count goes 0, 1, 2, while order receives "a" once.
                if (frame.counts[value]++ == 0)
                    frame.order.push_back(value);
                frame.lastKey = std::move(value);
                frame.expectKey = false;
            }
            continue;
        }
        if (c == '{' || c == '[') {
            Frame child;
            child.isObject = c == '{';
            child.expectKey = child.isObject;
            if (!stack.empty()) {
                // Arrays add no step of their own: in {"a":[{"b":1}]} the inner object's path is
                // just "a".
                child.path = stack.back().path;
                if (stack.back().isObject)
                    child.path.push_back(stack.back().lastKey);
            }
            stack.push_back(std::move(child));
        } else if (c == '}' || c == ']') {
            if (!stack.empty()) {
                Close(stack.back(), found);
                stack.pop_back();
            }
        } else if (c == ',' && !stack.empty() && stack.back().isObject) {
            stack.back().expectKey = true;
        }
        ++at;
    }
    return found;
}
