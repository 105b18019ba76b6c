// One play-through of the real game: start-up, the bot's play level by level, and the checks that hold
// on the way (states in order, quotas met by kills, a score that only grows, the knight inside the level,
// nothing left over from one level in the next, no fault printed, a frame budget for every stage).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/PlayDriver.h"
#include "play/playthrough/Bot.h"
#include "play/playthrough/Record.h"

namespace playthrough {

struct RunOptions {
    double frameMs = 1000.0 / 30.0;
    unsigned seed = 20261221;
    bool record = true;  // pictures for the contact sheet
    double shotEverySeconds = 4.0;
};

// What the world holds between two states, once sound that was still ringing out has ended.
struct Leftovers {
    int objects = 0;
    int bodies = 0;
    int soundInstances = 0;
    int liveEnemies = 0;
};

class GameRun {
public:
    explicit GameRun(const RunOptions& options);
    ~GameRun();

    // Each stage returns false, with the reason added as a test failure, when it could not be finished
    // within its frame budget; later stages then make no sense.
    bool Start();
    bool SkipIntro();
    // Presses the button that shows this picture and waits for the state it leads to.
    bool PressButton(int normalTexture, int expectedState, const char* what);
    bool PlayLevel(int state, Goal goal, int expectedNext);
    // Taps a developer key (the level shortcuts) and waits for the state it leads to.
    bool TapKey(SDL_Keycode key, int expectedState);
    // On the death or win screen: the shown score is the game's.
    bool CheckScreenScore(const char* screen);
    // Ends the run, scans the game's output and writes the record.
    void Finish();

    std::string Summary() const;
    const std::vector<int>& states() const { return states_; }
    const std::vector<LevelSummary>& levels() const { return levels_; }
    const std::vector<std::string>& faults() const { return faults_; }
    const std::vector<Snapshot>& shots() const { return shots_; }
    int scoreAtLevelEnd(int state) const;
    Bot& bot() { return bot_; }

private:
    static void StateLeft(int left, int entering);
    void OnStateLeft(int left, int entering);
    Leftovers Settle(int maxBlocks);
    // One frame with the checks that hold in every frame.
    bool Step();
    void Snap();
    int Budget(double seconds) const;
    int PlacedPickupsLeft() const;

    class FailureEcho;

    RunOptions options_;
    FailureEcho* echo_ = nullptr;
    PlayDriver driver_;
    Bot bot_{driver_};
    bool capturing_ = false;
    bool finished_ = false;
    std::vector<int> states_;
    std::vector<LevelSummary> levels_;
    std::map<int, int> levelEndScore_;
    std::vector<Snapshot> shots_;
    std::vector<std::string> faults_;
    double nextShot_ = 0.0;
    long frame_ = 0;
    int lastScore_ = 0;
    int lastHealth_ = 10;
    bool haveBase_ = false;
    Leftovers base_;
    int killsAtLeave_ = 0;
    std::map<GameObject*, bool> deadSeen_;
    std::vector<SeenPickup> placedPickups_;
    int deathsSeen_ = 0;
    int damage_ = 0;
    bool outOfBoundsReported_ = false;
    bool scoreDropReported_ = false;
};

const char* StateName(int state);

}  // namespace playthrough
