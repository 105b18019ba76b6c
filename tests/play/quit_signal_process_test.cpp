// The game program itself, stopped from outside: an interrupt or a termination ends it through the
// normal quit with exit status 0.
#include <csignal>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

struct GameRun {
    std::string output;
    bool exited = false;
    int status = -1;
};

// Starts the game, waits until its main loop runs, sends the signal and collects what it printed.
// Every wait is bounded; a game that does not end is killed and reported.
GameRun SignalTheGame(int signal)
{
    GameRun run;
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeEnds[1], STDOUT_FILENO);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execl("./vaelmark", "vaelmark", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    bool signalled = false;
    char buffer[4096];
    for (int waited = 0; waited < 1200; ++waited) {
        pollfd in = {pipeEnds[0], POLLIN, 0};
        if (poll(&in, 1, 100) > 0) {
            const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            run.output.append(buffer, static_cast<size_t>(n));
        }
        // A few frames into the intro, so the signal meets the running loop.
        if (!signalled && run.output.find("GSM:MainLoop") != std::string::npos) {
            usleep(300000);
            kill(pid, signal);
            signalled = true;
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    for (int waited = 0; waited < 100; ++waited) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            run.exited = WIFEXITED(status);
            run.status = run.exited ? WEXITSTATUS(status) : -1;
            return run;
        }
        usleep(100000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return run;
}

class GameProcess : public testing::TestWithParam<int> { };

TEST_P(GameProcess, QuitsCleanlyOnTheSignal)
{
    ASSERT_EQ(access("./vaelmark", X_OK), 0) << "the game program is built beside the tests";
    const GameRun run = SignalTheGame(GetParam());
    EXPECT_TRUE(run.exited) << "the game ended by itself\n" << run.output.substr(0, 2000);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.output.find("System:Exit\n"), std::string::npos);
    EXPECT_EQ(run.output.find("System:Exit\n"), run.output.rfind("System:Exit\n"));
}

INSTANTIATE_TEST_SUITE_P(InterruptAndTerminate, GameProcess, testing::Values(SIGINT, SIGTERM));

}  // namespace
