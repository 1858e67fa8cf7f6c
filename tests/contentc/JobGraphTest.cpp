#include "contentc/build/Archives.h"
#include "contentc/build/JobCache.h"
#include "support/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <filesystem>

using namespace contentc;
using testing::HasSubstr;

namespace {

class JobGraphTest : public testing::Test {
protected:
    /// Makes a file of its input and of the first files of the jobs before it.
    Job job(const std::string& name, const std::string& input, std::vector<JobId> after = {},
            Archive archive = Archive::k_main)
    {
        return {.name = name,
                .recipe = "test 1",
                .inputs = {input},
                .after = std::move(after),
                .run = [=, this](const std::vector<Output>& earlier) {
                    ++m_runs;
                    if (input == "bad")
                        throw std::runtime_error("it is bad");
                    std::string text = input;
                    for (const Output& output : earlier)
                        text += asText(output.front().content);
                    return Output{{name, toBytes(asBytes(text)), archive}};
                }};
    }

    /// Says how many jobs had to run.
    int build(const std::string& firstInput, const std::string& out = "out", unsigned threads = 4,
              const std::string& tools = {})
    {
        JobGraph jobs;
        const JobId first = jobs.add(job("first", firstInput + std::string(200, '.')));
        jobs.add(job("second", "2", {first}, Archive::k_french));
        jobs.add(job("other", "3"));
        jobs.add(job("other", "3"));
        m_runs = 0;
        buildArchives(jobs, JobCache(m_folder.path("cache"), tools), {threads}, m_folder.path(out));
        return m_runs;
    }

    TemporaryFolder m_folder;
    std::atomic<int> m_runs = 0;
};

TEST_F(JobGraphTest, RedoesOnlyWhatChangedAndWhatComesAfterIt)
{
    EXPECT_EQ(build("a"), 3);
    EXPECT_EQ(build("a"), 0);
    EXPECT_EQ(build("b"), 2);
    EXPECT_EQ(build("a"), 0);
    EXPECT_EQ(m_folder.run("python3 -m zipfile -e out/VLVOOnline_2.zip french && cat french/*"),
              "2a" + std::string(200, '.'));
}

TEST_F(JobGraphTest, OtherToolsRedoEverything)
{
    EXPECT_EQ(build("a", "out", 4, "tools 1"), 3);
    EXPECT_EQ(build("a", "out", 4, "tools 2"), 3);
    EXPECT_EQ(build("a", "out", 4, "tools 1"), 0);
}

TEST_F(JobGraphTest, DamagedCacheIsMadeAgainIntoTheSameBytes)
{
    build("a");
    m_folder.run("for entry in cache/*/*; do truncate -s -1 $entry; done");
    EXPECT_EQ(build("a", "again", 1), 3);
    for (const Archive archive : {Archive::k_main, Archive::k_english, Archive::k_french})
        EXPECT_EQ(m_folder.read("out/" + archiveFileName(archive)), m_folder.read("again/" + archiveFileName(archive)));
}

TEST_F(JobGraphTest, ReportsEveryFailureOnceAndCachesNone)
{
    JobGraph jobs;
    jobs.add(job("waiting", "1", {jobs.add(job("broken", "bad"))}));
    jobs.add(job("twin", "1"));
    jobs.add(job("twin", "2"));
    const auto run = [&] { jobs.run(JobCache(m_folder.path("cache")), {}); };
    EXPECT_THAT(run, testing::ThrowsMessage<SourceError>(
                         testing::AllOf(HasSubstr("broken: it is bad"), HasSubstr("'twin' is made twice"))));
    EXPECT_EQ(m_runs.exchange(0), 3);
    EXPECT_THROW(run(), SourceError);
    EXPECT_EQ(m_runs, 1);
}

TEST_F(JobGraphTest, JobsThatDifferInAnyPieceAreKeptApartAndEachIsToldAsDone)
{
    JobGraph jobs;
    const auto add = [&](const std::string& recipe, std::vector<std::string> inputs) {
        Job one = job(recipe + inputs.front(), "1"); // A file of its own, under a name that all share.
        one.name = "same";
        one.recipe = recipe;
        one.inputs = std::move(inputs);
        return jobs.add(std::move(one));
    };
    const JobId first = add("test 1", {"ab", "c"});
    EXPECT_EQ(add("test 1", {"ab", "c"}), first);
    // Pieces that run together into the same words, and a recipe whose version was raised.
    EXPECT_NE(add("test 1", {"a", "bc"}), first);
    EXPECT_NE(add("test 2", {"ab", "c"}), first);

    std::vector<std::pair<std::size_t, std::size_t>> told;
    const auto tell = [&](std::size_t done, std::size_t total, const std::string&) { told.emplace_back(done, total); };
    jobs.run(JobCache(m_folder.path("cache")), {1, tell});
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 3}, {2, 3}, {3, 3}}));
}

// Compressed files are read from the middle, and deflating them again gains nothing.
TEST(WholeFileTest, WhatCannotBeWrittenFailsAndLeavesNoDraft)
{
    const TemporaryFolder folder;
    std::filesystem::create_directory(folder.path("taken"));
    const auto names = [&] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            found.push_back(entry.path().filename());
        std::ranges::sort(found);
        return found;
    };
    EXPECT_THAT([&] { writeWholeFile(folder.path("taken"), asBytes("a")); },
                testing::ThrowsMessage<SourceError>(HasSubstr("cannot write '" + folder.path("taken") + "'")));
    EXPECT_THAT(names(), testing::ElementsAre("taken"));
    writeWholeFile(folder.path("new/file"), asBytes("b"));
    EXPECT_EQ(asText(folder.read("new/file")), "b");
    EXPECT_THAT(names(), testing::ElementsAre("new", "taken"));
}

TEST(PackedFileTest, WhatIsCompressedAlreadyIsStoredAndTheRestDeflated)
{
    const Bytes content(4000, 'a');
    const std::pair<OutputFile, FZipMember::Method> cases[] = {
        {{"a.png", content}, FZipMember::k_stored},
        {{"a.jpg", content}, FZipMember::k_stored},
        {{"a.font", content}, FZipMember::k_stored},
        {{"a.gwvideo", content}, FZipMember::k_stored},
        {{"a.theora", content}, FZipMember::k_stored},
        {{"a.vorbis", content}, FZipMember::k_stored},
        {{"a.speex", content}, FZipMember::k_stored},
        {{"a.j32", content}, FZipMember::k_stored},
        {{"note", content, Archive::k_none}, FZipMember::k_stored},
        {{"005/GWScreen", content}, FZipMember::k_deflated},
        {{"a.xml", content}, FZipMember::k_deflated},
        {{"a.gwsample", content}, FZipMember::k_deflated},
    };
    for (const auto& [file, method] : cases) {
        const PackedFile packed = PackedFile::pack(file);
        EXPECT_EQ(packed.member.method, method) << file.name;
        EXPECT_EQ(packed.unpack().content, content) << file.name;
    }
}

} // namespace
