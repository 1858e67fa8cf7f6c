#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

namespace {

/// The folder of a run that was killed before it could remove it.
std::string folderOfAKilledRun()
{
    int pipeEnds[2];
    EXPECT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
        std::optional<TemporaryFolder> folder(std::in_place);
        folder->write("save.dat", "kept");
        const std::string& path = folder->path();
        (void)!write(pipeEnds[1], path.data(), path.size());
        _exit(0); // As if killed: nothing is destroyed.
    }
    close(pipeEnds[1]);
    std::string path;
    char buffer[256];
    for (ssize_t count; (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        path.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    return path;
}

} // namespace

TEST(TemporaryFolderTest, TheNextRunRemovesTheFoldersOfKilledRunsButNotOfLiveOnes)
{
    const std::string killed = folderOfAKilledRun();
    ASSERT_TRUE(std::filesystem::exists(killed + "/save.dat"));
    const TemporaryFolder live;
    const TemporaryFolder next;
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_TRUE(std::filesystem::exists(live.path()));
    EXPECT_TRUE(std::filesystem::exists(next.path()));
}
