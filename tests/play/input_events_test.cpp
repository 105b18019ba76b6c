// Keys and buttons as the event queue reports them: taps shorter than a frame are seen, one change per
// frame, in the order they happened.
#include <deque>
#include <vector>

#include <gtest/gtest.h>

#include "engine/PlayDriver.h"
#include "framework/Input.h"
#include "framework/InputSource.h"
#include "framework/StateIds.h"
#include "ui/MenuState.h"

namespace {

// Bare SDL events and nothing else: the keyboard and mouse state it reports never change, so whatever
// input sees comes from the events.
class EventQueue : public InputSource {
public:
    int PollEvent(SDL_Event* event) override
    {
        if (events.empty())
            return 0;
        *event = events.front();
        events.pop_front();
        return 1;
    }
    const Uint8* KeyboardState(int* count) override
    {
        if (count)
            *count = static_cast<int>(keys.size());
        return keys.data();
    }
    Uint32 MouseState(int* x, int* y) override
    {
        if (x)
            *x = 0;
        if (y)
            *y = 0;
        return 0;
    }
    std::deque<SDL_Event> events;
    std::vector<Uint8> keys = std::vector<Uint8>(SDL_NUM_SCANCODES, 0);
};

enum Kind { Down, Up, Repeat, ButtonDown, ButtonUp };

SDL_Event Make(Kind kind)
{
    SDL_Event event{};
    switch (kind) {
    case Down:
    case Up:
    case Repeat:
        event.type = kind == Up ? SDL_KEYUP : SDL_KEYDOWN;
        event.key.state = kind == Up ? SDL_RELEASED : SDL_PRESSED;
        event.key.repeat = kind == Repeat ? 1 : 0;
        event.key.keysym.sym = SDLK_w;
        event.key.keysym.scancode = SDL_GetScancodeFromKey(SDLK_w);
        break;
    case ButtonDown:
    case ButtonUp:
        event.type = kind == ButtonDown ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = kind == ButtonDown ? SDL_PRESSED : SDL_RELEASED;
        break;
    }
    return event;
}

// A level with nothing in it yet, its input taken from the queue below instead of the driver's script.
class EventInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        driver.Start(StateId::Tutorial);
        driver.Frame();
        SetInputSource(&queue);
        InputUpdate();
    }
    void TearDown() override { SetInputSource(&driver.input); }
    void Frame(const std::vector<Kind>& events)
    {
        for (Kind kind : events)
            queue.events.push_back(Make(kind));
        InputUpdate();
    }
    PlayDriver driver;
    EventQueue queue;
};

// Vectors, not initializer lists: a list's array lives only as long as the expression that made it, so
// a table holding lists would read them after they are gone.
struct KeyFrame {
    std::vector<Kind> events;
    bool held, pressed, released;
};

TEST_F(EventInput, EveryKeyChangeIsSeenInItsOwnFrame)
{
    const struct {
        const char* name;
        std::vector<KeyFrame> frames;
    } cases[] = {
        {"a tap inside one frame",
         {{{Down, Up}, true, true, false}, {{}, false, false, true}, {{}, false, false, false}}},
        {"two taps inside one frame",
         {{{Down, Up, Down, Up}, true, true, false},
          {{}, false, false, true},
          {{}, true, true, false},
          {{}, false, false, true},
          {{}, false, false, false}}},
        {"let go and taken again inside one frame",
         {{{Down}, true, true, false},
          {{}, true, false, false},
          {{Up, Down}, false, false, true},
          {{}, true, true, false},
          {{}, true, false, false},
          {{Up}, false, false, true}}},
        {"a tap in the frame after a press waits its turn",
         {{{Down}, true, true, false},
          {{Up, Down, Up}, false, false, true},
          {{Down}, true, true, false},
          {{}, false, false, true},
          {{}, true, true, false},
          {{Up}, false, false, true}}},
        {"held over frames, with the keyboard's repeats",
         {{{Down}, true, true, false},
          {{Repeat, Repeat}, true, false, false},
          {{Repeat}, true, false, false},
          {{Up}, false, false, true},
          {{}, false, false, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int n = 0;
        for (const KeyFrame& f : c.frames) {
            Frame(f.events);
            EXPECT_EQ(KeyHeld(SDLK_w), f.held) << "frame " << n;
            EXPECT_EQ(KeyPressed(SDLK_w), f.pressed) << "frame " << n;
            EXPECT_EQ(KeyReleased(SDLK_w), f.released) << "frame " << n;
            ++n;
        }
        Frame({});
        Frame({});
        ASSERT_FALSE(KeyHeld(SDLK_w)) << "every case ends with the key up";
    }
}

TEST_F(EventInput, AFloodOfTapsLeavesNoLongBacklog)
{
    for (int i = 0; i < 40; ++i) {
        queue.events.push_back(Make(Down));
        queue.events.push_back(Make(Up));
    }
    InputUpdate();
    EXPECT_TRUE(KeyPressed(SDLK_w));
    // The taps that waited play out one change a frame, and the key ends up as its last event left it.
    int frames = 0;
    bool held = true;
    while (frames < 30) {
        InputUpdate();
        ++frames;
        if (KeyHeld(SDLK_w) == held)
            break;
        held = KeyHeld(SDLK_w);
        EXPECT_TRUE(held ? KeyPressed(SDLK_w) : KeyReleased(SDLK_w)) << "frame " << frames;
    }
    EXPECT_FALSE(KeyHeld(SDLK_w));
    EXPECT_LE(frames, 9) << "a few taps are kept, not all forty";
    EXPECT_GE(frames, 4) << "the first taps are still seen";
}

// Buttons count from the frame after the pump that took them, as the mouse state always has: a click
// inside one frame is pressed in the next and released in the one after.
TEST_F(EventInput, AClickInsideOneFrameIsSeenWhole)
{
    const struct {
        const char* name;
        std::vector<std::vector<Kind>> frames;
        std::vector<bool> released;
    } cases[] = {
        {"a click inside one frame", {{ButtonDown, ButtonUp}, {}, {}, {}}, {false, false, true, false}},
        {"a double click inside one frame",
         {{ButtonDown, ButtonUp, ButtonDown, ButtonUp}, {}, {}, {}, {}, {}},
         {false, false, true, false, true, false}},
        {"held over frames", {{ButtonDown}, {}, {ButtonUp}, {}, {}}, {false, false, false, true, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (size_t n = 0; n < c.frames.size(); ++n) {
            Frame(c.frames[n]);
            EXPECT_EQ(MouseReleased(0), c.released[n]) << "frame " << n;
            EXPECT_FALSE(MouseReleased(1)) << "frame " << n;
            EXPECT_FALSE(MouseReleased(2)) << "frame " << n;
        }
    }
}

TEST_F(EventInput, KeyEventsStillMarkTheFrame)
{
    Frame({Down, Up});
    EXPECT_TRUE(keyEventSeen);
    Frame({});
    EXPECT_FALSE(keyEventSeen) << "the release that waited for this frame is no new event";
    EXPECT_TRUE(KeyReleased(SDLK_w));
}

// The editor hands its GUI the frame's events itself: every event of the pump, repeats included, in queue
// order, and none of an earlier frame.
TEST_F(EventInput, ThePumpedEventsAreThisFramesQueueInOrder)
{
    Frame({Down, Repeat, ButtonDown, Up});
    const std::vector<SDL_Event>& pumped = PumpedEvents();
    ASSERT_EQ(pumped.size(), 4u);
    EXPECT_EQ(pumped[0].type, SDL_KEYDOWN);
    EXPECT_EQ(pumped[1].key.repeat, 1);
    EXPECT_EQ(pumped[2].type, SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(pumped[3].type, SDL_KEYUP);
    Frame({});
    EXPECT_TRUE(PumpedEvents().empty());
}

// What the editor's GUI and tools read: the pointer and the key strokes as the events gave them, whatever
// the mouse and keyboard state say.
TEST_F(EventInput, ThePointerAndTheKeyStrokesFollowTheEvents)
{
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    };
    auto button = [](bool down, Uint8 which, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    };
    auto wheel = [](int y, bool flipped) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
        return e;
    };
    auto window = [](SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        return e;
    };
    const struct {
        const char* name;
        std::vector<SDL_Event> events;
        int x, y;
        bool inWindow;
        Uint32 held, pressed;
        int wheel;
    } frames[] = {
        {"moved, then pressed",
         {motion(100, 200), button(true, SDL_BUTTON_LEFT, 110, 210)},
         110,
         210,
         true,
         SDL_BUTTON_LMASK,
         SDL_BUTTON_LMASK,
         0},
        {"dragged", {motion(120, 215), motion(150, 220)}, 150, 220, true, SDL_BUTTON_LMASK, 0, 0},
        {"let go, and a middle click inside the frame",
         {button(false, SDL_BUTTON_LEFT, 150, 220), button(true, SDL_BUTTON_MIDDLE, 160, 230),
          button(false, SDL_BUTTON_MIDDLE, 160, 230)},
         160,
         230,
         true,
         0,
         SDL_BUTTON_MMASK,
         0},
        {"the wheel both ways", {wheel(3, false), wheel(1, true)}, 160, 230, true, 0, 0, 2},
        {"left the window", {window(SDL_WINDOWEVENT_LEAVE)}, 160, 230, false, 0, 0, 0},
        {"back", {window(SDL_WINDOWEVENT_ENTER)}, 160, 230, true, 0, 0, 0},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.name);
        queue.events.insert(queue.events.end(), f.events.begin(), f.events.end());
        InputUpdate();
        const PumpedPointerState& p = PumpedPointer();
        EXPECT_EQ(p.x, f.x);
        EXPECT_EQ(p.y, f.y);
        EXPECT_EQ(p.inWindow, f.inWindow);
        EXPECT_EQ(p.held, f.held);
        EXPECT_EQ(p.pressed, f.pressed);
        EXPECT_EQ(p.wheel, f.wheel);
    }

    // Strokes: every key that went down, with its modifiers, in order; repeats and releases are none.
    SDL_Event ctrlW = Make(Down);
    ctrlW.key.keysym.mod = KMOD_LCTRL;
    Frame({Down, Up, Repeat});
    queue.events.push_back(ctrlW);
    InputUpdate();
    ASSERT_EQ(KeyStrokes().size(), 1u) << "the first frame's tap is gone with its frame";
    EXPECT_TRUE(StrokeIs(KeyStrokes()[0], SDLK_w));
    EXPECT_FALSE(StrokeIs(KeyStrokes()[0], SDLK_z));
    EXPECT_EQ(KeyStrokes()[0].mod, KMOD_LCTRL);
    Frame({Up, Down, Up, Repeat, Down});
    EXPECT_EQ(KeyStrokes().size(), 2u);
    Frame({});
    EXPECT_TRUE(KeyStrokes().empty());
}

}  // namespace
