#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <optional>

namespace {

/// A run that made a folder and waits, alive, until it is killed.
struct WaitingRun {
    pid_t pid = 0;
    std::string folder;
};

WaitingRun startARunThatWaits()
{
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::optional<TemporaryFolder> folder(std::in_place);
        folder->write("save.dat", "kept");
        const std::string line = folder->path() + "\n";
        (void)!write(pipeEnds[1], line.data(), line.size());
        for (;;)
            pause();
    }
    close(pipeEnds[1]);
    std::string path;
    for (char c; read(pipeEnds[0], &c, 1) == 1 && c != '\n';)
        path += c;
    close(pipeEnds[0]);
    return {child, path};
}

/// Killed, it leaves its folder behind: nothing is destroyed.
void kill(const WaitingRun& run)
{
    ::kill(run.pid, SIGKILL);
    waitpid(run.pid, nullptr, 0);
}

} // namespace

TEST(TemporaryFolderTest, TheNextRunRemovesTheFoldersOfKilledRunsButNotOfLiveOnes)
{
    // While it lives, no other run takes its folder away: the tests of other processes make folders too.
    const WaitingRun run = startARunThatWaits();
    ASSERT_TRUE(std::filesystem::exists(run.folder + "/save.dat"));
    kill(run);
    const std::string& killed = run.folder;
    const TemporaryFolder live;
    const TemporaryFolder next;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(live.path()));
    EXPECT_TRUE(std::filesystem::exists(next.path()));
}
