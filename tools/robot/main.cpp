#include "framework/core/FDebug.h"
#include "robot/Robot.h"

int main(int argc, char** argv)
{
    std::optional<Robot> robot;
    int exitCode = 0;
    try {
        RobotOptions options = RobotOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            fmt::print("{}\n", RobotOptions::k_usage);
            return 0;
        }
        robot.emplace(std::move(options));
        robot->play();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        exitCode = 1;
    }
    if (robot && exitCode != 0) {
        fmt::print(stderr, "{}\n", robot->whereabouts());
        // The last look is a help, and may fail as the run did: when the pictures cannot be written, say.
        try {
            robot->shoot();
        } catch (const std::exception& failure) {
            fmt::print(stderr, "{}\n", failure.what());
        }
    }
    // Every run ends with its line, even one that could not start.
    fmt::print("{}\n", robot ? robot->report() : Robot::reportOfNoRun());
    return exitCode;
}
