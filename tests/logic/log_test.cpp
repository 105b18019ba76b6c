// The report levels and the repeat count, on a clock the test moves by hand.
#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "framework/Log.h"

namespace {

double fakeNow = 0.0;
double FakeClock() { return fakeNow; }

class LogLines : public testing::Test {
protected:
    void SetUp() override
    {
        fakeNow = 1000.0;
        Log::SetClock(FakeClock);
        Log::FlushRepeats();
        wasVerbose = Log::VerboseEnabled();
        testing::internal::CaptureStdout();
    }

    void TearDown() override
    {
        std::fflush(stdout);
        testing::internal::GetCapturedStdout();
        Log::FlushRepeats();
        Log::SetClock(nullptr);
        Log::SetVerbose(wasVerbose);
    }

    // What was printed since the last call.
    std::string Taken()
    {
        std::fflush(stdout);
        const std::string text = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        return text;
    }

    bool wasVerbose = false;
};

TEST_F(LogLines, VerboseLinesPrintOnlyWhenAskedForAndTheOthersAlways)
{
    for (bool verbose : {false, true}) {
        Log::SetVerbose(verbose);
        EXPECT_EQ(Log::VerboseEnabled(), verbose);
        Log::Verbose("close\n");
        Log::Info("Next Level: %d\n", 9);
        Log::Error("Level %s is not a list of objects\n", "a.json");
        fakeNow += 5.0;  // the same error again later is a new report
        EXPECT_EQ(Taken(),
                  std::string(verbose ? "close\n" : "") + "Next Level: 9\nLevel a.json is not a list of objects\n")
            << "verbose " << verbose;
    }
}

TEST_F(LogLines, AnErrorRepeatedWithinASecondPrintsOnceThenItsCount)
{
    const char* pair = "FMOD error! (30) An invalid object handle was used.\nStop_Sound: stop error\n";
    Log::Error("FMOD error! (%d) %s\n%s error\n", 30, "An invalid object handle was used.", "Stop_Sound: stop");
    for (int i = 0; i < 37; ++i) {
        fakeNow += 0.02;
        Log::Error("%s", pair);
        Log::Info("GSM:Update\n");  // other lines between the repeats go out as they come
    }
    std::string text = Taken();
    EXPECT_EQ(text.find(pair), 0u) << text;
    EXPECT_EQ(text.find(pair, 1), std::string::npos) << "printed once within its second:\n" << text;
    EXPECT_EQ(text.find("repeated"), std::string::npos) << "the count waits for the second to end";

    fakeNow += 0.2;  // 0.94 s after the first report: still inside its second
    Log::Tick();
    EXPECT_EQ(Taken(), "");
    fakeNow += 0.1;
    Log::Tick();
    EXPECT_EQ(Taken(), "Stop_Sound: stop error (repeated 37 times)\n");
    Log::Tick();
    EXPECT_EQ(Taken(), "") << "a count is given once";

    // While the error keeps coming it stays counted, a line a second.
    fakeNow += 0.5;
    Log::Error("%s", pair);
    EXPECT_EQ(Taken(), "");
    fakeNow += 0.5;
    Log::Tick();
    EXPECT_EQ(Taken(), "Stop_Sound: stop error (repeated 1 time)\n");

    // A quiet second ends it, with no line of its own; the next time the text prints in full at once.
    fakeNow += 1.0;
    Log::Tick();
    EXPECT_EQ(Taken(), "");
    Log::Error("%s", pair);
    EXPECT_EQ(Taken(), pair);
}

TEST_F(LogLines, RepeatsAreCountedPerTextAndFlushedAtTheEnd)
{
    struct Case {
        const char* text;
        int times;
        const char* shown;
    };
    const Case cases[] = {
        {"FMOD error! (74) The requested event, bus or vca could not be found.\nLoad_Sound: Get Event "
         "\"event:/SFX/Explosion\" failed error\n",
         3, "Load_Sound: Get Event \"event:/SFX/Explosion\" failed error (repeated 2 times)\n"},
        {"Load_Sound: Get Event \"event:/SFX/EnemyHit\" failed error\n", 1, nullptr},
        {"no line end", 2, "no line end (repeated 1 time)\n"},
    };
    std::string expectedFirst;
    for (const Case& c : cases) {
        expectedFirst += c.text;
        for (int i = 0; i < c.times; ++i)
            Log::Error("%s", c.text);
    }
    EXPECT_EQ(Taken(), expectedFirst);
    // Shut-down does not wait for the second to end.
    Log::FlushRepeats();
    const std::string counts = Taken();
    for (const Case& c : cases) {
        if (c.shown)
            EXPECT_NE(counts.find(c.shown), std::string::npos) << counts;
        else
            EXPECT_EQ(counts.find(c.text), std::string::npos) << "a single report has no count:\n" << counts;
    }
    EXPECT_EQ(std::count(counts.begin(), counts.end(), '\n'), 2) << counts;
}

}  // namespace
