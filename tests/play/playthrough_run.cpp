/*
 * Plays the game from the intro through its levels as a test, one frame at a time, and reports
 * what goes wrong through gtest. Start installs the hooks and begins capturing output, after which
 * the menu and level methods all advance the game through Step, which runs a frame and checks
 * score, health, position and deaths. When the game leaves a state, a hook compares what is left
 * in the world with a baseline from the first state change. Finish stops the game and searches the
 * captured output for faults. Levels end up in summaries that feed the final text.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "audio/AudioSystem.h"
#include "engine/GameState.h"
#include "framework/Input.h"
#include "framework/Renderer.h"
#include "framework/StateIds.h"
#include "gameplay/LevelStates.h"
#include "gameplay/PlayState.h"
#include "physics/Collision.h"
#include "play/playthrough/Run.h"
#include "ui/Screens.h"

namespace playthrough {

namespace {

// The state-left hook is a plain function with no object argument, so StateLeft finds its run
// here. This allows one run at a time.
GameRun* active = nullptr;

// The states treated as played levels: they get the leftover check on leaving and the health,
// bounds and death tracking in Step.
bool IsLevel(int state)
{
    return state == StateId::Tutorial || state == StateId::SimpleHallway || state == StateId::Reception ||
           state == StateId::FinalHall || state == StateId::BossArena;
}

// Every live instance of every event the banks name.
int SoundInstances()
{
    // The names come from the strings bank, so without it there is nothing to list and the count
    // is 0.
    if (!StringsBank.isValid())
        return 0;
    int count = 0;
    StringsBank.getStringCount(&count);
    int instances = 0;
    for (int i = 0; i < count; ++i) {
        char path[256] = {};
        int got = 0;
        // The bank also names things other than events, such as buses, so other prefixes are
        // skipped.
        if (StringsBank.getStringInfo(i, path, sizeof path, &got) != 0 || std::strncmp(path, "event:/", 7) != 0)
            continue;
        Studio::EventDescription event;
        if (StudioSystem.getEvent(path, &event) != 0)
            continue;
        int n = 0;
        event.getInstanceCount(&n);
        instances += n;
    }
    return instances;
}

// Seconds (game time) each stage may take before the bot counts as stuck.
double StageSeconds(int state)
{
    switch (state) {
    case StateId::Tutorial: return 40.0;
    case StateId::SimpleHallway: return 240.0;
    case StateId::Reception: return 420.0;
    case StateId::FinalHall: return 300.0;
    case StateId::BossArena: return 420.0;
    // Applies to states outside the levels, where PressButton waits for a change.
    default: return 20.0;
    }
}

}  // namespace

// These names appear in failures, picture labels and the summary, whose name column is 16 wide;
// "simple hallway" takes 14.
const char* StateName(int state)
{
    switch (state) {
    case StateId::SimpleHallway: return "simple hallway";
    case StateId::Reception: return "reception";
    case StateId::FinalHall: return "final hall";
    case StateId::Intro: return "intro";
    case StateId::MainMenu: return "main menu";
    case StateId::Death: return "death screen";
    case StateId::Tutorial: return "tutorial";
    case StateId::BossArena: return "boss arena";
    case StateId::Win: return "win screen";
    default: return "other";
    }
}

// While the game's output is captured, gtest's own report of a failure would vanish with it: this
// writes each failure to standard error as it happens.
class GameRun::FailureEcho : public testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const testing::TestPartResult& result) override
    {
        if (result.failed())
            std::fprintf(stderr, "%s:%d: Failure\n%s\n", result.file_name() ? result.file_name() : "?",
                         result.line_number(), result.message());
    }
};

// Loopback audio makes the sound system produce samples on request, which Settle relies on to let
// sound time pass without game time.
GameRun::GameRun(const RunOptions& options) : options_(options), driver_(options.frameMs)
{
    driver_.UseLoopbackAudio();
}

// Finishes the run if the test did not get that far, for example after an early return. active is
// cleared after Finish, so the hook can still reach this run if stopping the driver leaves a
// state.
GameRun::~GameRun()
{
    UseClockLevelSeed();
    if (!finished_)
        Finish();
    if (active == this)
        active = nullptr;
    GSM_SetStateLeftHook(nullptr);
}

// Counts the pickups seen at the level's start that still lie where they were. Both slot and
// position must match, since a slot could by now hold another pickup.
int GameRun::PlacedPickupsLeft() const
{
    int left = 0;
    for (const SeenPickup& placed : placedPickups_) {
        for (const SeenPickup& now : Pickups())
            if (now.object == placed.object && now.position == placed.position)
                ++left;
    }
    return left;
}

// Turns game seconds into frames, rounded up: half a second at 20 ms is 25 frames. Any positive
// time gives at least one frame.
int GameRun::Budget(double seconds) const { return static_cast<int>(std::ceil(seconds * 1000.0 / options_.frameMs)); }

void GameRun::StateLeft(int left, int entering)
{
    if (active)
        active->OnStateLeft(left, entering);
}

// Lets sound time pass until no more instances live than at the baseline, or until maxBlocks
// blocks are rendered, then counts what the world holds. Without a baseline yet it uses the full
// time.
Leftovers GameRun::Settle(int maxBlocks)
{
    // Sounds still ringing out when a state ends are not left over: give them the time to end that they
    // would have had, in sound time only (the game does not move meanwhile).
    std::vector<float> block(2 * 1024);
    Leftovers now;
    for (int i = 0; i <= maxBlocks; ++i) {
        now.soundInstances = SoundInstances();
        if (haveBase_ && now.soundInstances <= base_.soundInstances)
            break;
        // The loop runs one turn more than there are blocks, so the instances are counted again
        // after the last block before giving up.
        if (i == maxBlocks || !StudioSystem.isValid())
            break;
        StudioSystem.renderLoopback(block.data(), 1024);
        StudioSystem.update();
    }
    now.objects = LiveObjects();
    now.bodies = static_cast<int>(Tessark::BodyList.size());
    now.liveEnemies = LiveEnemyCount;
    return now;
}

// Called by the game's hook while one state gives way to the next. The first call sets the
// baseline, later ones check levels against it. The checks are EXPECTs, so a failure is recorded
// and the run goes on.
void GameRun::OnStateLeft(int left, int entering)
{
    // Saved now because PlayLevel reads it after the change, when KillCount may already belong to
    // the next state.
    killsAtLeave_ = KillCount;
    if (!haveBase_) {
        // The first state change, out of the intro: what an empty world holds (archetype templates'
        // bodies, the audio system's own sounds).
        base_ = Settle(48000 * 5 / 1024);
        haveBase_ = true;
        return;
    }
    if (!IsLevel(left))
        return;
    // Ten seconds of sound time is longer than any one-shot the game plays.
    const Leftovers after = Settle(48000 * 10 / 1024);
    const char* name = StateName(left);
    std::fprintf(
        stderr, "[playthrough] after the %s: %d objects, %d bodies, %d sound instances (at the start %d, %d, %d)\n",
        name, after.objects, after.bodies, after.soundInstances, base_.objects, base_.bodies, base_.soundInstances);
    EXPECT_EQ(after.objects, base_.objects)
        << "objects left in the pool after the " << name << " ended (entering " << StateName(entering) << ")";
    EXPECT_EQ(after.bodies, base_.bodies) << "physics bodies left after the " << name << " ended";
    // Sounds may be fewer than at the start, since some of the baseline's own may have ended;
    // objects and bodies must match exactly.
    EXPECT_LE(after.soundInstances, base_.soundInstances)
        << "sound instances still alive ten seconds after the " << name << " ended";
    EXPECT_EQ(after.liveEnemies, 0) << "LiveEnemyCount after the " << name << " ended";
}

// Returns whether the driver is running. The hook and the level seed are set before the driver
// starts, so they already apply to the first state and its first change.
bool GameRun::Start()
{
    echo_ = new FailureEcho;
    // The listener list takes ownership of the echo until Finish takes it back.
    testing::UnitTest::GetInstance()->listeners().Append(echo_);
    testing::internal::CaptureStdout();
    capturing_ = true;
    active = this;
    GSM_SetStateLeftHook(&GameRun::StateLeft);
    SetLevelSeed(options_.seed);
    driver_.Start(StateId::Intro);
    // Seeded after the start, so random draws or seeding during start-up do not shift the sequence
    // that follows.
    std::srand(options_.seed);
    states_.push_back(currentState);
    lastScore_ = Score;
    return driver_.running();
}

// Takes a picture at most once per interval of game time, and only when recording. It must follow
// the driver's frame, because TakeSnapshot reads the frame just presented.
void GameRun::Snap()
{
    if (!options_.record || gameClock < nextShot_)
        return;
    nextShot_ = gameClock + options_.shotEverySeconds;
    char label[96];
    std::snprintf(label, sizeof label, "%s  frame %ld  %.0f s", StateName(currentState), frame_, gameClock);
    shots_.push_back(TakeSnapshot(label, 5));
}

// Advances one frame and does the bookkeeping for it. The other methods move the game on through
// here, so no frame escapes the checks. Returns false once the driver has stopped, with the checks
// for that frame skipped.
bool GameRun::Step()
{
    const int before = currentState;
    driver_.Frame();
    bot_.AfterFrame();
    ++frame_;
    if (!driver_.running())
        return false;
    const int state = currentState;
    if (state != before) {
        std::fprintf(stderr, "[playthrough] %s at frame %ld, %.1f s, score %d\n", StateName(state), frame_,
                     static_cast<double>(gameClock), Score);
        states_.push_back(state);
        // Per-stage counters start afresh here, so a caller must copy what it needs before the
        // state changes; PlayLevel does so after each frame.
        deadSeen_.clear();
        deathsSeen_ = 0;
        damage_ = 0;
        outOfBoundsReported_ = false;
        // Taken over from the new stage, so a different starting health does not count as damage.
        lastHealth_ = PlayerHealth;
        placedPickups_.clear();
        if (IsLevel(state)) {
            bot_.EnterLevel(state);
            placedPickups_ = Pickups();
        }
        // Every stage gets a picture soon after it begins, once its title card has gone.
        nextShot_ = std::min(nextShot_, static_cast<double>(gameClock) + 2.5);
    }
    // A new game starts from the intro's menu with the score at 0; anywhere else it only grows.
    if (state == StateId::Intro) {
        lastScore_ = Score;
    } else {
        // Reported once per run, while lastScore_ keeps following the score.
        if (Score < lastScore_ && !scoreDropReported_) {
            ADD_FAILURE() << "the score fell from " << lastScore_ << " to " << Score << " in the " << StateName(state);
            scoreDropReported_ = true;
        }
        lastScore_ = Score;
    }
    if (IsLevel(state)) {
        // Adds up losses and ignores healing: health 100, 80, 90, 70 gives 20 + 20 = 40 damage.
        if (PlayerHealth < lastHealth_)
            damage_ += lastHealth_ - PlayerHealth;
        lastHealth_ = PlayerHealth;
        Vector me;
        // Reported once per stage, since a player outside the walls would otherwise fail again on
        // each frame.
        if (bot_.HasBox() && PlayerPosition(me) && !bot_.box().Contains(me) && !outOfBoundsReported_) {
            ADD_FAILURE() << "the knight left the " << StateName(state) << " at (" << me.x << ", " << me.y
                          << "); its walls span x " << bot_.box().minX << ".." << bot_.box().maxX << ", y "
                          << bot_.box().minY << ".." << bot_.box().maxY;
            outOfBoundsReported_ = true;
        }
        for (const SeenEnemy& enemy : Enemies()) {
            // Counts the change from living to dying, so a death that lasts many frames counts
            // once. Storing the flag back clears it when a living enemy appears in the same slot,
            // and that one's death counts again.
            bool& dead = deadSeen_[enemy.object];
            if (enemy.dying && !dead)
                ++deathsSeen_;
            dead = enemy.dying;
        }
    }
    // A progress line every ten seconds of game time, which shows where a long run stands.
    if (frame_ % Budget(10.0) == 0) {
        Vector me;
        PlayerPosition(me);
        std::fprintf(stderr, "[playthrough]   %s frame %ld: %s at (%.0f, %.0f), health %d, kills %d of %d, score %d\n",
                     StateName(state), frame_, bot_.doing(), me.x, me.y, PlayerHealth, KillCount, KillQuota, Score);
    }
    Snap();
    return true;
}

// Succeeds once the intro timer has reached 999 and the button with texture 45 is visible; either
// alone is not enough. Gives up after ten seconds.
bool GameRun::SkipIntro()
{
    if (currentState != StateId::Intro) {
        ADD_FAILURE() << "the game did not start in the intro but in state " << currentState;
        return false;
    }
    // A few frames of the first picture, then a click on an empty part of the screen.
    for (int i = 0; i < Budget(0.5); ++i)
        Step();
    bot_.PointAtScreen(Vector(-500.0f, -300.0f, 1.0f));
    // One frame with the pointer in place before the click is made.
    Step();
    bot_.ClickLeft();
    for (int i = 0; i < Budget(10.0); ++i) {
        if (!Step())
            return false;
        if (introTimer >= 999.0f && VisibleButton(45))
            return true;
    }
    ADD_FAILURE() << "a click did not skip the intro to the new menu (intro timer " << introTimer << ")";
    return false;
}

// Waits up to two seconds for the button, clicks it and waits for the state to change. what is
// used in the messages only.
bool GameRun::PressButton(int normalTexture, int expectedState, const char* what)
{
    const int from = currentState;
    for (int i = 0; i < Budget(2.0) && !VisibleButton(normalTexture); ++i)
        Step();
    // Looked up afresh after the wait, and its position is used before another frame runs.
    GameObject* button = VisibleButton(normalTexture);
    if (!button) {
        ADD_FAILURE() << "no " << what << " button on the " << StateName(from);
        return false;
    }
    // Over the button, a moment to see it light up, then the click.
    bot_.PointAtScreen(ElementScreenPoint(button));
    for (int i = 0; i < 3; ++i)
        Step();
    bot_.ClickLeft();
    for (int i = 0; i < Budget(StageSeconds(from)); ++i) {
        if (!Step())
            return false;
        // Stops at the first change, so the state compared below is the one the button led to
        // directly.
        if (currentState != from)
            break;
    }
    if (currentState != expectedState) {
        ADD_FAILURE() << "the " << what << " button of the " << StateName(from) << " led to " << StateName(currentState)
                      << " instead of the " << StateName(expectedState);
        return false;
    }
    return true;
}

// Holds the key for exactly one frame, then allows two seconds for the state to change. The key is
// released before that wait, so it cannot act on the next state as well.
bool GameRun::TapKey(SDL_Keycode key, int expectedState)
{
    const int from = currentState;
    driver_.input.HoldKey(key);
    Step();
    driver_.input.ReleaseKey(key);
    for (int i = 0; i < Budget(2.0) && currentState == from; ++i)
        Step();
    if (currentState != expectedState) {
        ADD_FAILURE() << "the key " << SDL_GetKeyName(key) << " led from the " << StateName(from) << " to the "
                      << StateName(currentState) << " instead of the " << StateName(expectedState);
        return false;
    }
    return true;
}

// Lets the bot play until the game leaves the level, then records a summary and checks where it
// led. A level that outlasts its time budget fails as stuck, but is still added to the summaries.
bool GameRun::PlayLevel(int state, Goal goal, int expectedNext)
{
    if (currentState != state) {
        ADD_FAILURE() << "expected the " << StateName(state) << " but the game is in the " << StateName(currentState);
        return false;
    }
    LevelSummary summary;
    summary.name = StateName(state);
    // Read at the start, as the global may hold another level's quota once this one has been left.
    summary.quota = KillQuota;
    const int budget = Budget(StageSeconds(state));
    int frames = 0;
    while (currentState == state) {
        if (frames >= budget) {
            Vector me;
            PlayerPosition(me);
            int alive = 0;
            for (const SeenEnemy& enemy : Enemies())
                alive += enemy.dying ? 0 : 1;
            ADD_FAILURE() << "stuck in the " << summary.name << " after " << frames << " frames: the bot was "
                          << bot_.doing() << " at (" << me.x << ", " << me.y << "), health " << PlayerHealth
                          << ", kills " << KillCount << " of " << KillQuota << ", " << alive << " enemies alive, "
                          << Pickups().size() << " pickups lying";
            for (const SeenPickup& pickup : Pickups())
                std::fprintf(stderr, "  pickup %d at (%.0f, %.0f)\n", pickup.texture, pickup.position.x,
                             pickup.position.y);
            summary.frames = frames;
            // The level has not been left here, so the hook has not saved its kills and the live
            // count is used.
            summary.kills = KillCount;
            summary.deathsSeen = deathsSeen_;
            summary.damage = damage_;
            summary.score = Score;
            levels_.push_back(summary);
            return false;
        }
        // The bot chooses its input first and the frame then acts on it.
        bot_.Play(goal);
        summary.pickupsLeft = PlacedPickupsLeft();
        if (!Step())
            break;
        ++frames;
        // Copied only while the level is still running: on the frame that leaves it, Step has
        // already reset these counters. The summary thus keeps the values from the last frame
        // inside the level.
        if (currentState == state) {
            summary.deathsSeen = deathsSeen_;
            summary.damage = damage_;
            summary.score = Score;
            summary.pickupsLeft = PlacedPickupsLeft();
        }
    }
    bot_.Release();
    summary.frames = frames;
    summary.kills = killsAtLeave_;
    levels_.push_back(summary);
    // Replaying a level overwrites its earlier score. A stuck level is not entered here.
    levelEndScore_[state] = summary.score;
    // A level that is meant to end in death may well end before its quota, so the quota checks are
    // skipped.
    if (expectedNext != StateId::Death) {
        EXPECT_GE(summary.kills, summary.quota) << "the " << summary.name << " was left before its quota";
        EXPECT_GE(summary.deathsSeen, summary.quota)
            << "fewer enemies were seen dying in the " << summary.name << " than its quota";
    }
    if (currentState != expectedNext) {
        ADD_FAILURE() << "the " << summary.name << " led to the " << StateName(currentState) << " instead of the "
                      << StateName(expectedNext);
        return false;
    }
    return true;
}

// Gives -1 for a level that has not been played to its end.
int GameRun::scoreAtLevelEnd(int state) const
{
    const auto it = levelEndScore_.find(state);
    return it == levelEndScore_.end() ? -1 : it->second;
}

bool GameRun::CheckScreenScore(const char* screen)
{
    // The digits take the score in the screen's first update.
    for (int i = 0; i < Budget(0.5); ++i)
        Step();
    const int shown = ShownScore();
    // If a digit is missing, shown is -1 and the check fails for any real score.
    EXPECT_EQ(shown, Score) << "the " << screen << " shows another score than the game's";
    return shown == Score;
}

std::string GameRun::Summary() const
{
    // The score the last level ended with: a new game puts the live one back to 0.
    return SummaryText(levels_, states_, levels_.empty() ? Score : levels_.back().score, options_.seed,
                       options_.frameMs);
}

// Ends the run once; further calls, such as the destructor's, return at once.
void GameRun::Finish()
{
    if (finished_)
        return;
    finished_ = true;
    // Stopped while the capture is still on, so messages printed during shutdown are searched for
    // faults too.
    driver_.Stop();
    GSM_SetStateLeftHook(nullptr);
    if (capturing_) {
        // Pushes out text still buffered in stdout so that it lands in the capture. Fetching the
        // captured text also ends the capture, hence the flag.
        std::fflush(stdout);
        const std::string output = testing::internal::GetCapturedStdout();
        capturing_ = false;
        faults_ = ErrorLines(output);
    }
    if (echo_) {
        // Release hands ownership back from gtest, so the echo must be deleted here and no longer
        // hears of failures.
        delete testing::UnitTest::GetInstance()->listeners().Release(echo_);
        echo_ = nullptr;
    }
}

}  // namespace playthrough
