#pragma once

#include <cairo.h>

#include <string>

// Writes the surface as a straight-alpha RGBA PNG. Fully transparent pixels take the colour of
// their visible neighbours (two pixels deep), so linear filtering never pulls dark fringes into
// glows and edges. Writes to a temporary file and renames it, so a failed write leaves no
// half-written image. Returns false (after printing why) on failure.
bool WritePng(cairo_surface_t* surface, const std::string& path);
