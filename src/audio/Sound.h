#pragma once

#include <map>
#include <string>
#include <vector>

#include "audio/studio/Studio.h"
#include "objects/Component.h"

// Everything in the game plays sound through a Sound: a set of events by path, each looked up once when
// loaded, and instances started on request, either one-shots that free themselves or one held instance.
// Handles belong to the audio runtime: destroying a Sound frees its map only, and a held instance plays on.
class Sound : public Component {
public:
    static constexpr int kType = ComponentType::Sound;

    int reserved = 0;
    Studio::EventInstance heldInstance;                      // the instance most recently started with keep = true
    std::map<std::string, Studio::EventDescription> events;  // byte-wise path order

    Sound() : Component(kType) { }

    // Adds the path even when its lookup fails (playing it then only reports errors); a null path does nothing.
    void Load_Sound(const char* path);
    // Releases (and so stops) every instance of the event and forgets it; an unknown path does nothing.
    void Unload_Sound(const char* path);
    void Unload_Sound();  // the first event in path order
    // Plays nothing and writes nothing for a path that was never loaded.
    void Play_Sound(const char* path, bool keep);
    void Play_Sound();  // a one-shot of the first event in path order
    void Stop_Sound();  // at once; the handle stays in heldInstance. Nothing held: nothing to do
    // Whether heldInstance is an instance the runtime still has (started and not yet freed by an unload).
    bool Holding() const;

    void Update() override { }
    std::unique_ptr<Component> Clone() const override;
    void WriteJson(std::ostream& out, bool newlines, bool tabs) const override;
    void DrawEditorPanel() override;
    void ReadJson(const Json::Value& block) override;

private:
    void StartInstance(const std::string& path, Studio::EventDescription event, bool keep, const char* createLabel,
                       const char* startLabel, const char* releaseLabel);
};

// The editor's add list: every strings-bank entry except buses and banks, each read into a 50-character
// buffer (so a longer path comes back cut). Writes the entry count on a line, as every open frame of the list does.
std::vector<std::string> StringsBankEventPaths();
