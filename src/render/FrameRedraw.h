#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "framework/Math.h"
#include "objects/GameObject.h"

struct LineSegment;
struct LineStyle;

// The draw pass gathers a frame as a list of what it draws (each quad with its texture, transform, cell
// and tint, each set of lines with its style) before drawing any of it. A list the same to the bit as the
// last one drawn, with the same camera, viewport and clear colour, is not drawn again: the screen already
// shows it. Where only some of it differs, only the boxes round what differs are drawn again, under a
// scissor, from the quads that touch them: into the window's back buffer, presented box by box, where the
// present keeps no display sync; otherwise into a framebuffer that keeps the last frame, then copied to
// the window whole (and a frame that differs over most of the screen is drawn whole, straight to the
// window). Every way the picture is the one drawing the whole list gives, to the bit.

// Off: every frame is drawn whole, straight to the window. On by default.
void SetRedrawSaving(bool enabled);
bool RedrawSavingOn();
// Off: frames drawn in part always go through the kept framebuffer, even where the back buffer could be
// presented box by box (for comparing the two). On by default.
void SetPresentByCopy(bool allowed);
// On: frames drawn whole go through the kept frame too and are copied to the window, as frames drawn in
// part are (for measuring what the copy costs). Off by default: they go straight to the window.
void SetWholeFramesKept(bool kept);
// The next frame is drawn whole and presented even when its list is the one last drawn (the window
// was exposed, resized or shown, something drew into it outside the pass, the context changed).
void RequestFullRedraw();

// What became of the last frame the pass finished.
enum class FrameRedraw { Whole, Part, Skipped };
FrameRedraw LastFrameRedraw();
// The share of the window's pixels the last frame drew again: 1 for a whole frame, 0 for a skipped one.
double LastRedrawnShare();

// True while the pass gathers a frame: quads and lines are recorded, not drawn.
bool FrameRecording();
// Starts gathering; the texture bound on unit 0 is what quads with a texture id that stands for
// nothing draw with.
void BeginFrameRecord(unsigned int boundTexture);
void RecordTexture(unsigned int texture);
void RecordQuad(const Matrix3& modelToWorld, const Rgba& color, const float* texCoords);
void RecordLines(const std::vector<LineSegment>& lines, const LineStyle& style);
// Something drawn over the frame on the window after the kept frame is copied there (the editor's
// window): it is part of the frame's list through its key, the bytes that decide what it draws.
void SetFrameOverlay(std::vector<unsigned char> key, std::function<void()> draw);

// One recorded item as the replay sees it: a quad, or a set of lines.
struct RecordedItem {
    bool lines;
    unsigned int texture;
    Matrix3 modelToWorld;
    Rgba color;
    const float* texCoords;
    const LineSegment* segments;
    size_t segmentCount;
    const LineStyle* style;
};
// Draws the given items, in order, onto what is bound.
using ReplayFunction = void (*)(const std::vector<RecordedItem>& items);
// Ends gathering: decides what to draw again, draws it with replay and leaves the frame in the window's
// back buffer (or nothing, when the window already shows it). The frame is presented only when this
// returns true. Where the present keeps no display sync (presentUnsynced) and the window offers it, the
// back buffer itself is the kept frame, and only the boxes drawn again are presented (PresentFrameByCopy).
bool FinishFrameRecord(ReplayFunction replay, bool presentUnsynced);
// Presents the frame finished last by copying its boxes from the back buffer, which keeps its picture;
// false when the frame is to be swapped instead.
bool PresentFrameByCopy();
// The window's buffers were swapped: the back buffer holds nothing to draw on in part.
void FrameSwapped();

// Forgets the kept frame's framebuffer without touching GL (its context is gone); the next frame is
// drawn whole.
void ForgetFrameRedraw();
