#include "framework/core/FDebug.h"
#include "robot/Robot.h"

int main(int argc, char** argv)
{
    std::optional<Robot> robot;
    int exitCode = 0;
    try {
        robot.emplace(RobotOptions::parse(std::vector<std::string>(argv + 1, argv + argc)));
        robot->play();
    } catch (const std::exception& failure) {
        fmt::print(stderr, "{}\n", failure.what());
        exitCode = 1;
    }
    if (robot && exitCode != 0) {
        fmt::print(stderr, "{}\n", robot->whereabouts());
        robot->shoot();
    }
    if (robot)
        fmt::print("{}\n", robot->report());
    return exitCode;
}
