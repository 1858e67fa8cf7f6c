#include "contentc/CommandLine.h"

#include "contentc/Compilers.h"
#include "contentc/source/Location.h"

#include <gmock/gmock.h>

using namespace contentc;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

CommandLine commandLine(std::vector<const char*> arguments)
{
    return CommandLine(arguments, "preview view lang size");
}

} // namespace

TEST(CommandLine, TakesNumbersAndChoicesAsGiven)
{
    const CommandLine given = commandLine({"--preview", "27,35", "--view", "-1", "--lang", "fr", "--threads", "3"});
    EXPECT_EQ(given.numbers("preview"), (std::vector{27, 35}));
    EXPECT_EQ(given.number("view"), -1);
    EXPECT_EQ(given.choice("lang", "en fr", "en"), "fr");
    EXPECT_EQ(given.runOptions().threads, 3u);

    const CommandLine none = commandLine({});
    EXPECT_EQ(none.number("view"), std::nullopt);
    EXPECT_TRUE(none.numbers("preview").empty());
    EXPECT_EQ(none.choice("lang", "en fr", "en"), "en");
    EXPECT_GE(none.runOptions().threads, 1u);
}

// A value that it cannot use is refused by name, rather than read as a default that the caller did not ask for.
TEST(CommandLine, RefusesValuesThatItCannotUse)
{
    const std::pair<std::vector<const char*>, std::function<void(const CommandLine&)>> cases[] = {
        {{"--view", "abc"}, [](const CommandLine& line) { line.number("view"); }},
        {{"--view"}, [](const CommandLine& line) { line.number("view"); }},
        {{"--preview", "35,x"}, [](const CommandLine& line) { line.numbers("preview"); }},
        {{"--lang", "de"}, [](const CommandLine& line) { line.choice("lang", "en fr", "en"); }},
        {{"--threads", "many"}, [](const CommandLine& line) { line.runOptions(); }},
        {{"--threads", "0"}, [](const CommandLine& line) { line.runOptions(); }},
    };
    for (const auto& [arguments, use] : cases) {
        const CommandLine line = commandLine(arguments);
        EXPECT_THAT([&] { use(line); }, ThrowsMessage<SourceError>(HasSubstr(std::string(arguments[0]) + " takes")))
            << arguments[0];
    }
}

// A part of the content goes only into a folder named for it, from compilers that there are: in the game's own folder
// it would stand for the whole of its content.
TEST(CommandLine, ChoosesCompilersOnlyForArchivesOfTheirOwn)
{
    const auto chosen = [](std::vector<const char*> arguments) {
        std::string names;
        for (const Compiler& compiler : chosenCompilers(CommandLine(arguments, "only out")))
            names += std::string(compiler.name) + ' ';
        return names;
    };
    EXPECT_EQ(chosen({"--only", "scenes,sounds", "--out", "part"}), "sounds scenes ");
    EXPECT_THAT(chosen({}), HasSubstr("banks sounds "));

    for (const std::vector<const char*>& arguments : std::vector<std::vector<const char*>>{
             {"--only", "sound", "--out", "part"}, {"--only", "sounds"}, {"--only", "--out", "part"}}) {
        EXPECT_THAT([&] { chosen(arguments); }, ThrowsMessage<SourceError>(HasSubstr("--only "))) << arguments.size();
    }
}
