#include "platform/XErrors.h"

#include "XRequests.h"
#include "platform/SdlWindow.h"
#include "platform/gl/GlContext.h"
#include "support/VirtualDisplay.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

using namespace platform;

TEST(XErrorsNoted, NotesWhatTheServerRefusesWhileItLivesAndThenHandsErrorsBack)
{
    const VirtualDisplay display({800, 600});
    SdlWindow window;
    window.open("Window under test", {320, 240}, WindowStyle::k_fixed);
    handOverErrorsToANullHandler();
    {
        const XErrorsNoted outer;
        EXPECT_EQ(outer.first(), "");
        {
            const XErrorsNoted inner;
            askTheServerAmiss(window.handle());
            XErrorsNoted::waitForAnswers(window.handle());
            EXPECT_NE(inner.first().find("BadWindow"), std::string::npos) << inner.first();
        }
        // The inner one took it; the next goes to the outer, which keeps the first that it saw.
        EXPECT_EQ(outer.first(), "");
        askTheServerAmiss(window.handle());
        XErrorsNoted::waitForAnswers(window.handle());
        const std::string said = outer.first();
        EXPECT_NE(said.find("BadWindow"), std::string::npos);
        askTheServerAmiss(window.handle());
        XErrorsNoted::waitForAnswers(window.handle());
        EXPECT_EQ(outer.first(), said);
    }
    EXPECT_TRUE(handOverErrorsToANullHandler());
}

TEST(SdlWindow, SaysWhyWhereTheDisplayRefusesWhatTheDriverAsksOfItForAWindowAndContext)
{
    // This machine's driver for Vulkan, asked for, cannot draw on the virtual display, and the display answers its
    // try with an error, which Xlib on its own would end the program for.
    const VirtualDisplay display({800, 600});
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        setenv("MESA_LOADER_DRIVER_OVERRIDE", "zink", 1);
        try {
            SdlWindow window;
            window.open("Window under test", {320, 240}, WindowStyle::k_fixed);
            makeWindowContext(window);
        } catch (const std::runtime_error&) {
            _exit(3);
        }
        _exit(4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 4)
        GTEST_SKIP() << "the driver draws on this display";
    EXPECT_EQ(WEXITSTATUS(status), 3);
}
