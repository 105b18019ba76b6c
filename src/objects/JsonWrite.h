#pragma once

// A number as the content writers put it in a file: the stream's default formatting, except that
// negative zero goes out as 0. A reader takes "-0" for the integer 0, so a "-0" in a saved file would
// load back as 0 and the next save would differ from the file it was loaded from.
inline float JsonNumber(float value) { return value == 0.0f ? 0.0f : value; }
