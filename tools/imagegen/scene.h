// Pieces of the full-screen pictures, drawn in a 1600 x 900 frame (y down, pixels of the
// reference screen).
#pragma once

#include "canvas.h"

void SkyGradient(cairo_t* cr, Rgba top, Rgba bottom);
void Stars(cairo_t* cr, uint64_t seed, int count, double maxY);
// A soft dark vignette round the edges.
void Vignette(cairo_t* cr, double strength);
// Light shafts fanning down from (x, y).
void LightShafts(cairo_t* cr, double x, double y, double spread, double len, Rgba c, int count, uint64_t seed);
// A violet tear in the sky, its size given by rx and ry.
void Rift(cairo_t* cr, double cx, double cy, double rx, double ry, double brightness);
// The castle of Vaelmark on its hill, warm windows lit.
void Castle(cairo_t* cr, double cx, double baseY, double scale, Rgba body, double windows);
// Sleek facility towers along a horizon, neon strips lit.
void Skyline(cairo_t* cr, double baseY, uint64_t seed, Rgba body, Rgba neon);
// A corridor in one-point perspective around the vanishing point (vx, vy).
void Corridor(cairo_t* cr, double vx, double vy, Rgba wall, Rgba neon, double depth);
// A wide floor plane below y with perspective lines toward vx.
void FloorPlane(cairo_t* cr, double y, double vx, Rgba near, Rgba far, Rgba lines);

enum class KnightPose { Stand, SwordRaised, ShieldUp, Kneel, Back, Fire, Slash };
// The knight seen from the side (facing +1 right or -1 left), feet at (x, y), height hgt.
void Knight(cairo_t* cr, double x, double y, double hgt, int facing, KnightPose pose);
// The wizard, feet (or robe hem) at (x, y); armsUp raises the staff; glow lights the orb.
void Wizard(cairo_t* cr, double x, double y, double hgt, int facing, double armsUp, double glow);
// A security droid seen from the front or side, feet at (x, y).
void Droid(cairo_t* cr, double x, double y, double hgt, double eye);
// An armoured guard with a rifle (or a castle guard with a halberd), feet at (x, y).
void Guard(cairo_t* cr, double x, double y, double hgt, int facing, bool castleGuard = false);
// The sentinel turret on its dais, base at (x, y); charge lights its eye.
void Sentinel(cairo_t* cr, double x, double y, double hgt, double charge);
// The royal relic: a glowing crystal in a gold setting.
void Relic(cairo_t* cr, double x, double y, double size);
// A caption in light serif capitals on a soft dark band in the lower fifth.
void Caption(cairo_t* cr, const std::string& text);
// A screen title centred at y.
void ScreenTitle(cairo_t* cr, const std::string& text, double y, double size, Rgba glowColour);
