#include "program/Program.h"

#include "support/VirtualDisplay.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

const std::string k_title = "Valuvio 2010";

/// What a program prints with no display, and its exit code.
std::string runBlind(const Program& program, const std::string& path)
{
    return program.home().run("unset DISPLAY WAYLAND_DISPLAY; " + program.command(path) + "; echo exit $?");
}

} // namespace

TEST(Program, SaysWhatKeepsItFromStartingAndFindsItsDataOnceInstalled)
{
    const Program program;
    const std::string installed = program.home().path("usr/bin/valuvio");
    program.home().run(VALUVIO_INSTALL_COMMAND " --prefix usr");
    EXPECT_THAT(runBlind(program, installed), AllOf(HasSubstr("no display"), EndsWith("exit 1\n")));

    program.home().run("truncate -s 100000 usr/share/valuvio/VLVOOnline_1.zip");
    EXPECT_THAT(runBlind(program, installed),
                AllOf(HasSubstr("corrupted"), HasSubstr("VLVOOnline_1.zip"), EndsWith("exit 1\n")));

    program.home().run("mv usr/share/valuvio/* .");
    EXPECT_THAT(runBlind(program, installed),
                AllOf(HasSubstr("missing"), HasSubstr("VLVOOnline.zip"), EndsWith("exit 1\n")));
}

TEST(Program, RunsOnceAtATimeAndEndsCleanlyOnASignal)
{
    const VirtualDisplay display({1024, 768});
    Program program;
    for (const auto& [signal, exitCode] : {std::pair{"KILL", 137}, {"TERM", 0}}) {
        program.start();
        ASSERT_TRUE(Program::waitUntil([&] { return display.findWindow(k_title).has_value(); })) << program.log();

        program.home().run(program.command() + " again");
        EXPECT_TRUE(program.waitForLog("Started again with \"again\""));

        program.signal(signal);
        EXPECT_EQ(program.exitCode(), exitCode) << program.log();
        Program::waitUntil([&] { return !display.findWindow(k_title); });
    }
}
