#pragma once

#include <cstddef>

// The texture list's pictures: decoded on worker threads from early in start-up, and each slot's
// picture uploaded on the GL thread when a frame first draws with it, a few a frame behind the frames,
// or all in list order behind the loading screen (FinishTextureLoading, with the screen's dots).

// Starts decoding the texture list's pictures on worker threads, so the work runs beside the rest of
// start-up; the list's slots take the results. Reports nothing: the list's reports are BeginTextureList's.
void BeginTextureDecoding();
// On: start-up decodes the list in its order and loads every picture behind the loading screen before
// it returns, the other way of starting measured beside the one that ships; for benchmarks. Off by default.
void SetEveryTextureAtStartUp(bool loaded);
bool EveryTextureAtStartUp();
// Abandons decoding that nothing will take (start-up ended early, or the program leaves).
void CancelTextureDecoding();
// Every line of the texture list, a texture id each, its picture still to come: each slot gets a
// reserved texture name at once, and its picture is uploaded (on the GL thread) the first time a quad
// drawn with it reaches the screen (UploadTexturesNow), or a few a frame in the background
// (UploadReadyTextures), or all at once (FinishTextureLoading). False (reported) when the list cannot
// be read or has no lines.
bool BeginTextureList();
// Whether some slot of the list still waits for its picture.
bool TexturesPending();
// A frame's share of the background uploads: pictures already decoded, for a few milliseconds.
void UploadReadyTextures();
// Uploads the pictures still to come of these textures (names the list's slots hold), waiting for
// their decoding, all of them given to the decoders first; other names are left alone. Unit 0's
// binding stays as it was.
void UploadTexturesNow(const unsigned int* textures, size_t count);
// The texture of a slot, its picture uploaded first if it is still to come.
unsigned int SlotTexture(int slot);
// For loading the rest in list order: the decoders take the slots still to come in list order.
void DecodeRestInListOrder();
// Uploads the first slot still to come, waiting for its decoding.
void LoadNextInListOrder();
