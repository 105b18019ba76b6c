/*
 * Turns a numeric result code of the audio runtime into a readable sentence. The texts sit in a
 * constant table whose position is the code, so a lookup is one range check and one index, with no
 * search and no state. Audio_Check calls it while building its error report, and any code outside
 * the table gets a general text instead. The numbers beside the entries are only comments: what
 * decides the text for a code is the order of the entries, so none may be inserted, removed or
 * moved without shifting those after it.
 */
#include "audio/AudioSystem.h"

namespace {

// The published texts of the runtime's result codes 0 to 81, in code order.
const char* const kResultTexts[] = {
    "No errors.",  // 0
    "Tried to call a function on a data type that does not allow this type of functionality (ie calling Sound::lock on a streaming sound).",  // 1
    "Error trying to allocate a channel.",                           // 2
    "The specified channel has been reused to play another sound.",  // 3
    "DMA Failure.  See debug output for more information.",          // 4
    "DSP connection error.  Connection possibly caused a cyclic dependency or connected dsps with incompatible buffer counts.",  // 5
    "DSP return code from a DSP process query callback.  Tells mixer not to call the process callback and therefore not consume CPU.  Use this to optimize the DSP graph.",  // 6
    "DSP Format error.  A DSP unit may have attempted to connect to this network with the wrong format, or a matrix may have been set with the wrong size if the target unit has a specified channel map.",  // 7
    "DSP is already in the mixer's DSP network. It must be removed before being reinserted or released.",  // 8
    "DSP connection error.  Couldn't find the DSP unit specified.",                                        // 9
    "DSP operation error.  Cannot perform operation on this DSP as it is reserved by the system.",         // 10
    "DSP return code from a DSP process query callback.  Tells mixer silence would be produced from read, so go idle and not consume CPU.  Use this to optimize the DSP graph.",  // 11
    "DSP operation cannot be performed on a DSP of this type.",                                                  // 12
    "Error loading file.",                                                                                       // 13
    "Couldn't perform seek operation.  This is a limitation of the medium (ie netstreams) or the file format.",  // 14
    "Media was ejected while reading.",                                                                          // 15
    "End of file unexpectedly reached while trying to read essential data (truncated?).",                        // 16
    "End of current chunk reached while trying to read data.",                                                   // 17
    "File not found.",                                                                                           // 18
    "Unsupported file or audio format.",                                                                         // 19
    "There is a version mismatch between the FMOD header and either the FMOD Studio library or the FMOD Low Level library.",  // 20
    "A HTTP error occurred. This is a catch-all for HTTP errors not listed elsewhere.",   // 21
    "The specified resource requires authentication or is forbidden.",                    // 22
    "Proxy authentication is required to access the specified resource.",                 // 23
    "A HTTP server error occurred.",                                                      // 24
    "The HTTP request timed out.",                                                        // 25
    "FMOD was not initialized correctly to support this function.",                       // 26
    "Cannot call this command after System::init.",                                       // 27
    "An error occurred that wasn't supposed to.  Contact support.",                       // 28
    "Value passed in was a NaN, Inf or denormalized float.",                              // 29
    "An invalid object handle was used.",                                                 // 30
    "An invalid parameter was passed to this function.",                                  // 31
    "An invalid seek position was passed to this function.",                              // 32
    "An invalid speaker was passed to this function based on the current speaker mode.",  // 33
    "The syncpoint did not come from this sound handle.",                                 // 34
    "Tried to call a function on a thread that is not supported.",                        // 35
    "The vectors passed in are not unit length, or perpendicular.",                       // 36
    "Reached maximum audible playback count for this sound's soundgroup.",                // 37
    "Not enough memory or resources.",                                                    // 38
    "Can't use FMOD_OPENMEMORY_POINT on non PCM source data, or non mp3/xma/adpcm data if FMOD_CREATECOMPRESSEDSAMPLE was used.",  // 39
    "Tried to call a command on a 2d sound when the command was meant for 3d sound.",                 // 40
    "Tried to use a feature that requires hardware support.",                                         // 41
    "Couldn't connect to the specified host.",                                                        // 42
    "A socket error occurred.  This is a catch-all for socket-related errors not listed elsewhere.",  // 43
    "The specified URL couldn't be resolved.",                                                        // 44
    "Operation on a non-blocking socket could not complete immediately.",                             // 45
    "Operation could not be performed because specified sound/DSP connection is not ready.",          // 46
    "Error initializing output device, but more specifically, the output device is already in use and cannot be reused.",  // 47
    "Error creating hardware sound buffer.",  // 48
    "A call to a standard soundcard driver failed, which could possibly mean a bug in the driver or resources were missing or exhausted.",  // 49
    "Soundcard does not support the specified format.",  // 50
    "Error initializing output device.",                 // 51
    "The output device has no drivers installed.  If pre-init, FMOD_OUTPUT_NOSOUND is selected as the output mode.  If post-init, the function just fails.",  // 52
    "An unspecified error has been returned from a plugin.",                                                      // 53
    "A requested output, dsp unit type or codec was not available.",                                              // 54
    "A resource that the plugin requires cannot be found. (ie the DLS file for MIDI playback)",                   // 55
    "A plugin was built with an unsupported SDK version.",                                                        // 56
    "An error occurred trying to initialize the recording device.",                                               // 57
    "Reverb properties cannot be set on this channel because a parent channelgroup owns the reverb connection.",  // 58
    "Specified instance in FMOD_REVERB_PROPERTIES couldn't be set. Most likely because it is an invalid instance number or the reverb doesn't exist.",  // 59
    "The error occurred because the sound referenced contains subsounds when it shouldn't have, or it doesn't contain subsounds when it should have.  The operation may also not be able to be performed on a parent sound.",  // 60
    "This subsound is already being used by another sound, you cannot have more than one parent to a sound.  Null out the other parent's entry first.",  // 61
    "Shared subsounds cannot be replaced or moved from their parent stream, such as when the parent stream is an FSB file.",  // 62
    "The specified tag could not be found or there are no tags.",  // 63
    "The sound created exceeds the allowable input channel count.  This can be increased using the 'maxinputchannels' parameter in System::setSoftwareFormat.",  // 64
    "The retrieved string is too long to fit in the supplied buffer and has been truncated.",                      // 65
    "Something in FMOD hasn't been implemented when it should be! contact support!",                               // 66
    "This command failed because System::init or System::setDriver was not called.",                               // 67
    "A command issued was not supported by this object.  Possibly a plugin without certain callbacks specified.",  // 68
    "The version number of this file format is not supported.",                                                    // 69
    "The specified bank has already been loaded.",                                                                 // 70
    "The live update connection failed due to the game already being connected.",                                  // 71
    "The live update connection failed due to the game data being out of sync with the tool.",                     // 72
    "The live update connection timed out.",                                                                       // 73
    "The requested event, bus or vca could not be found.",                                                         // 74
    "The Studio::System object is not yet initialized.",                                                           // 75
    "The specified resource is not loaded, so it can't be unloaded.",                                              // 76
    "An invalid string was passed to this function.",                                                              // 77
    "The specified resource is already locked.",                                                                   // 78
    "The specified resource is not locked, so it can't be unlocked.",                                              // 79
    "The specified recording driver has been disconnected.",                                                       // 80
    "The length provided exceeds the allowable limit.",                                                            // 81
};

}  // namespace

// Hands back a pointer to a string literal, never null, so the caller can pass it straight to a
// "%s" format and must not free or change it. It stays valid for the whole run and later calls
// don't overwrite it, so two results can be held side by side. Nothing is written here, so calls
// don't depend on each other or on the audio system having been started, and a failure of the
// start-up itself can be reported too.
const char* Audio_ErrorText(Studio::Result result)
{
    // The table is declared without a size, so the count follows its entries: 82 of them, for
    // codes 0 to 81. Keeping it an int lets the range check below compare signed values. The count
    // can't notice a lost comma, because the language joins neighbouring string literals. Without
    // the comma after text 17, texts 17 and 18 would become one entry, the count would drop to 81,
    // and code 18 would give "Unsupported file or audio format.", the text of 19.
    constexpr int count = static_cast<int>(sizeof kResultTexts / sizeof kResultTexts[0]);
    // Both bounds are tested before the table is touched, since && stops at the first failure and
    // the conditional evaluates only the chosen side. Code 0 gives "No errors." and 81 the last
    // entry, while -1 fails the first test and 82 the second, so both give "Unknown error.".
    return result >= 0 && result < count ? kResultTexts[result] : "Unknown error.";
}
