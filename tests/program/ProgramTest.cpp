#include "program/Program.h"

#include "game/menus/hub/HubScreen.h"
#include "game_harness/GameRun.h"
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

/// Leaves a contestant who plays in a window, and returns where the main menu's first button is.
FPoint prepareSaves(const Program& program)
{
    GameRun game({.home = program.dataFolder()});
    const auto& hub = dynamic_cast<HubScreen&>(game.show(k_screenHub));
    game.advance(3000);
    game.application().setFullScreen(false);
    game.application().saveParams();
    game.application().saveProfile();
    return game.findPointOn(*hub.m_solo).value();
}

} // namespace

TEST(Program, IsDescribedToTheDesktopOnceInstalledAndSaysWhatKeepsItFromStarting)
{
    const Program program;
    const std::string installed = "usr/bin/valuvio";
    program.home().run(VALUVIO_INSTALL_COMMAND " --prefix usr");
    EXPECT_EQ(program.home().run("cd usr/share && desktop-file-validate applications/valuvio.desktop && appstreamcli "
                                 "validate --no-net --pedantic metainfo/*.xml >/dev/null && ls icons/*/*/apps"),
              "valuvio.svg\n");
    EXPECT_THAT(runBlind(program, installed), AllOf(HasSubstr("no display"), EndsWith("exit 1\n")));

    program.home().run("truncate -s 100000 usr/share/valuvio/VLVOOnline_1.zip");
    EXPECT_THAT(runBlind(program, installed),
                AllOf(HasSubstr("corrupted"), HasSubstr("VLVOOnline_1.zip"), EndsWith("exit 1\n")));

    program.home().run("mv usr/share/valuvio/* .");
    EXPECT_THAT(runBlind(program, installed),
                AllOf(HasSubstr("missing"), HasSubstr("VLVOOnline.zip"), EndsWith("exit 1\n")));
}

TEST(Program, SaysWhatKeepsItFromStartingInFullWhateverTheLocale)
{
    const VirtualDisplay display({1024, 768});
    Program program;
    program.home().run(VALUVIO_INSTALL_COMMAND
                       " --prefix usr && : >usr/share/valuvio/VLVOOnline_2.zip && mkdir -p "
                       "config/Corvane/VLVOOnline && echo LANGUAGE=1036 >config/Corvane/VLVOOnline/preferences");
    // The box is as wide as its French text, which a locale that is not UTF-8 would have cut at its first accent.
    std::vector<int> widths;
    for (const std::string locale : {"C.UTF-8", "C"}) {
        program.start("env LC_ALL=" + locale + " usr/bin/valuvio");
        std::optional<FRect> box;
        ASSERT_TRUE(Program::waitUntil([&] { return (box = display.findWindow(k_title)) || program.hasEnded(); }));
        ASSERT_TRUE(box) << locale << program.log();
        widths.push_back(box->width());
        program.signal("KILL");
        Program::waitUntil([&] { return !display.findWindow(k_title); });
    }
    EXPECT_EQ(widths.back(), widths.front());
}

TEST(Program, RunsOnceAtATimeAndEndsCleanlyOnASignal)
{
    const VirtualDisplay display({1024, 768});
    Program program;
    // A hang-up is what a logout sends: it quits as the window's close button does, and so saves.
    const std::string settings = program.dataFolder() + "/VLVOOnlineParams.xml";
    for (const auto& [signal, exitCode, saves] :
         {std::tuple{"KILL", 137, false}, {"TERM", 0, true}, {"HUP", 0, true}}) {
        program.home().run("rm -rf data");
        program.start();
        ASSERT_TRUE(Program::waitUntil([&] { return display.findWindow(k_title).has_value(); })) << program.log();

        program.home().run(program.command() + " again");
        EXPECT_TRUE(program.waitForLog("Started again with \"again\""));
        ASSERT_TRUE(program.waitForLog("Loaded ")) << program.log();

        program.signal(signal);
        EXPECT_EQ(program.exitCode(), exitCode) << signal << program.log();
        EXPECT_EQ(program.home().run("[ -s '" + settings + "' ] && printf saved || true"), saves ? "saved" : "")
            << signal;
        Program::waitUntil([&] { return !display.findWindow(k_title); });
    }
}

TEST(Program, IsClickedIntoAShowAndClosed)
{
    const VirtualDisplay display({1024, 768});
    Program program;
    const FPoint button = prepareSaves(program);
    program.start();
    ASSERT_TRUE(program.waitForLog("Loaded ")) << program.log();
    const FRect window = display.findWindow(k_title).value();
    EXPECT_EQ(window.size(), k_screenSize);

    // The first button of each menu is in the same place, and a press anywhere moves the call-down on.
    const FPoint point = window.topLeft() + button;
    const auto clickUntilLogged = [&](std::string_view text) {
        return Program::waitUntil([&] {
            program.home().run(fmt::format("xdotool mousemove {} {} sleep 0.2 click 1 sleep 0.2", point.x, point.y));
            return program.log().find(text) != std::string::npos;
        });
    };
    ASSERT_TRUE(clickUntilLogged("Single_BiddersBench")) << program.log();
    ASSERT_TRUE(clickUntilLogged("Showing product")) << program.log();

    // A window manager under load can let the key go by, so it is pressed again until the program has gone.
    Program::waitUntil([&] {
        program.home().run("xdotool key alt+F4 sleep 1");
        return program.hasEnded();
    });
    EXPECT_EQ(program.exitCode(), 0) << program.log();
}

TEST(Program, EndsOnASignalWithABoxUpAndTheBoxEndsWithIt)
{
    const VirtualDisplay display({1024, 768});
    const auto scribble = [](Program& program) {
        program.home().run(fmt::format("mkdir -p '{0}' && echo '<scribble' >'{0}/VLVOOnlineSave.xml' && "
                                       "echo '<scrawl' >'{0}/VLVOOnlineSave.previous.xml'",
                                       program.dataFolder()));
    };
    const auto blockTheFolder = [](Program& program) { program.home().run("mkdir -p data && : >data/Corvane"); };
    // Where the box is ended, the desktop's own box maker is tried next, if it has one: the signal that ended the
    // first box must keep that one from coming up, and waiting, for nobody.
    const auto ownBoxMaker = [&scribble](Program& program) {
        scribble(program);
        program.home().run("mkdir -p bin && printf '#!/bin/sh\\nexec sleep 600\\n' >bin/zenity && chmod +x bin/zenity");
    };
    struct Case {
        std::string what;
        std::function<void(Program&)> prepare;
        std::string signal;
        int exitCode;
        /// Otherwise the signal comes when the window is up, and the quit's save fails: that is only logged.
        bool boxUp = true;
        /// A box maker of the desktop's own comes first on the path.
        bool ownBoxMaker = false;
    };
    const Case cases[] = {
        {"both saves damaged", scribble, "TERM", 0},
        {"both saves damaged, interrupted", scribble, "INT", 0},
        {"both saves damaged, killed", scribble, "KILL", 137},
        {"no folder to save in", blockTheFolder, "TERM", 0, false},
        {"both saves damaged, a box maker of the desktop's own next", ownBoxMaker, "TERM", 0, true, true},
    };
    for (const Case& c : cases) {
        Program program;
        c.prepare(program);
        program.start(c.ownBoxMaker ? "env PATH=\"$PWD/bin:$PATH\" " VALUVIO_PROGRAM : VALUVIO_PROGRAM);
        // The box is a process of the program's own.
        const auto boxes = [&program] {
            std::string found = program.home().run("pgrep -P $(cat pid) || true");
            std::replace(found.begin(), found.end(), '\n', ' ');
            return found;
        };
        if (c.boxUp) {
            ASSERT_TRUE(Program::waitUntil([&] { return !boxes().empty() || program.hasEnded(); })) << c.what;
        } else {
            ASSERT_TRUE(Program::waitUntil([&] { return program.log().find("Loaded ") != std::string::npos; }))
                << c.what << program.log();
        }
        const std::string box = boxes();
        ASSERT_EQ(box.empty(), !c.boxUp) << c.what << program.log();

        // Nobody answers the box: a game that waited for it would never end.
        program.signal(c.signal);
        EXPECT_TRUE(Program::waitUntil([&] { return program.hasEnded(); })) << c.what;
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.what << program.log();
        // Gone, or at most a zombie that waits for whoever adopted it.
        const auto boxLeft = [&] {
            return program.home().run(fmt::format(
                "for box in {} ''; do [ -z \"$box\" ] || ps -o stat= -p $box | grep -v Z || true; done", box));
        };
        EXPECT_TRUE(Program::waitUntil([&] { return boxLeft().empty(); })) << c.what;
        if (!c.boxUp) {
            EXPECT_THAT(program.log(), HasSubstr("cannot be saved")) << c.what;
        }
    }
}
