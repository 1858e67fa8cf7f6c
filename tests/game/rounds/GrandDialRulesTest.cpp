#include "game/rounds/granddial/GrandDialRules.h"

#include "framework/core/FRandom.h"
#include "game/rounds/granddial/WheelMotion.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <set>

namespace {

using Next = GrandDialRules::Next;
using enum GrandDialRules::Verdict;
using testing::ElementsAre;

/// One letter a seat: h for a human, c for a computer.
ProfileList seat(std::string_view kinds)
{
    ProfileList profiles;
    for (const char kind : kinds)
        profiles.push_back(makeHandle<Profile>(kind == 'h'));
    return profiles;
}

GrandDialRules::Verdict spin(GrandDialRules& rules, int value)
{
    rules.addSpin(value);
    return rules.judge();
}

Next spinAndStay(GrandDialRules& rules, int value)
{
    if (spin(rules, value) == k_mayChoose)
        rules.stay();
    return rules.endTurn();
}

struct Ride {
    int pegs = 0;
    float brakedAt = 0;
};

Ride rideOut(WheelMotion& wheel, int frameMs = 16)
{
    Ride ride;
    for (int frame = 0; frame < 10'000 && wheel.state() != WheelMotion::k_still; ++frame) {
        const WheelMotion::Events events = wheel.step(frameMs);
        ride.pegs += events.passedPeg;
        if (events.beganBraking)
            ride.brakedAt = wheel.angle();
    }
    EXPECT_EQ(wheel.state(), WheelMotion::k_still);
    return ride;
}

TEST(GrandDialRules, JudgesATurnAgainstTheLead)
{
    const struct {
        std::string_view seats;
        std::vector<int> spins;
        std::vector<GrandDialRules::Verdict> verdicts;
    } cases[] = {
        {"hhh", {65, 35}, {k_mayChoose, k_leads}},
        {"hhh", {65, 40}, {k_mayChoose, k_over}},
        {"hhh", {100}, {k_leads}},
        {"hhh", {30, 25}, {k_mustSpinAgain, k_out}},
        {"hhh", {30, 30}, {k_mustSpinAgain, k_ties}},
        {"hh", {65}, {k_leads}},
        {"hh", {60, 5}, {k_mayChoose, k_leads}},
    };
    for (const auto& [seats, spins, verdicts] : cases) {
        GrandDialRules rules(seat(seats));
        spinAndStay(rules, 60);
        std::vector<GrandDialRules::Verdict> given;
        for (const int value : spins) {
            given.push_back(spin(rules, value));
            rules.spinAgain();
        }
        EXPECT_EQ(given, verdicts) << seats << " from " << spins.front();
    }
}

TEST(GrandDialRules, TiesSpinOffUntilOneLeads)
{
    const ProfileList players = seat("hhh");
    GrandDialRules rules(players);
    spinAndStay(rules, 70);
    spin(rules, 20);
    spinAndStay(rules, 20);
    EXPECT_EQ(spinAndStay(rules, 70), Next::k_spinOff);
    EXPECT_THAT(rules.waiting(), ElementsAre(players[2]));

    // A 100 here pays nothing, and earns nothing.
    for (const Next next : {Next::k_turn, Next::k_spinOff, Next::k_turn}) {
        rules.addSpin(100);
        EXPECT_EQ(rules.collectPrize(), 0);
        EXPECT_EQ(rules.endTurn(), next);
    }
    EXPECT_EQ(spin(rules, 95), k_out);
    EXPECT_EQ(rules.endTurn(), Next::k_end);
    EXPECT_THAT(rules.leaders(), ElementsAre(players[0]));
}

TEST(GrandDialRules, AHigherTotalUndoesATie)
{
    const ProfileList players = seat("hhh");
    GrandDialRules rules(players);
    spinAndStay(rules, 70);
    spinAndStay(rules, 70);
    EXPECT_EQ(spinAndStay(rules, 75), Next::k_end);
    EXPECT_THAT(rules.leaders(), ElementsAre(players[2]));
}

TEST(GrandDialRules, AHundredPaysAndEarnsOneBonusSpin)
{
    // Whoever reaches the 100, first or last, takes the bonus spin and wins with it.
    for (const std::size_t hundred : {0, 1}) {
        for (const auto& [value, prize] : {std::pair{5, 10'000}, {15, 10'000}, {100, 25'000}, {95, 0}}) {
            const ProfileList players = seat("hc");
            GrandDialRules rules(players);
            if (hundred == 1)
                spinAndStay(rules, 40);
            rules.addSpin(100);
            EXPECT_EQ(rules.collectPrize(), 1000);
            const Next afterHundred = rules.endTurn();
            if (hundred == 0)
                EXPECT_EQ(spinAndStay(rules, 40), Next::k_bonusSpin);
            else
                EXPECT_EQ(afterHundred, Next::k_bonusSpin);

            rules.addSpin(value);
            EXPECT_EQ(rules.collectPrize(), prize);
            EXPECT_EQ(rules.bonusPrize(), prize);
            EXPECT_EQ(rules.endTurn(), Next::k_end);
            EXPECT_THAT(rules.leaders(), ElementsAre(players[hundred])) << value;
        }
    }
}

TEST(GrandDialRules, AfterATieAtAHundredOnlyTheFirstSpinOffPays)
{
    // A 5 or a 15 pays in a spin-off but only a second 100 makes it the best of wins.
    const struct Turn {
        int value;
        int prize;
        Next next;
        int bonusPrize;
    } fifteens[] = {{100, 1000, Next::k_turn, 0},  {100, 1000, Next::k_spinOffAtHundred, 0},
                    {15, 10'000, Next::k_turn, 0}, {15, 10'000, Next::k_spinOff, 0},
                    {5, 0, Next::k_turn, 0},       {100, 0, Next::k_end, 0}},
      hundreds[] = {{100, 1000, Next::k_turn, 0},
                    {100, 1000, Next::k_spinOffAtHundred, 0},
                    {100, 25'000, Next::k_turn, 25'000},
                    {95, 0, Next::k_end, 25'000}};
    for (const std::span<const Turn> turns : {std::span<const Turn>(fifteens), std::span<const Turn>(hundreds)}) {
        GrandDialRules rules(seat("hh"));
        for (const auto& [value, prize, next, bonusPrize] : turns) {
            rules.addSpin(value);
            EXPECT_EQ(rules.collectPrize(), prize);
            EXPECT_EQ(rules.endTurn(), next);
            EXPECT_EQ(rules.bonusPrize(), bonusPrize) << value;
        }
    }
}

TEST(GrandDialRules, WhenAllGoOverEveryoneSpinsAgain)
{
    GrandDialRules rules(seat("hh"));
    spinAndStay(rules, 105);
    EXPECT_EQ(spinAndStay(rules, 110), Next::k_everyoneAgain);
    EXPECT_TRUE(rules.isFirstTurn());
    EXPECT_EQ(spin(rules, 50), k_mayChoose);
}

TEST(GrandDialRules, AComputerBeatsOnlyAHumanWhoHasSpun)
{
    for (const auto& [seats, value, beaten] : {std::tuple{"hcc", 80, true}, {"hcc", 70, false}, {"cch", 80, false}}) {
        GrandDialRules rules(seat(seats));
        spinAndStay(rules, 70);
        spin(rules, value);
        EXPECT_EQ(rules.isHumanBeaten(), beaten) << seats << value;
    }
}

TEST(GrandDialRules, AComputerWaversOnlyAt55And60)
{
    FRandom random(1);
    for (const auto& [value, answers] :
         {std::pair{50, std::set{false}}, {55, {false, true}}, {60, {false, true}}, {65, {true}}}) {
        GrandDialRules rules(seat("ch"));
        rules.addSpin(value);
        std::set<bool> given;
        for (int i = 0; i < 200; ++i)
            given.insert(rules.wouldComputerStay(random));
        EXPECT_EQ(given, answers) << value;
    }
}

TEST(WheelMotion, AHumanThrowIsNeverAsHardAsTheHardestOfAComputer)
{
    FRandom random(1);
    for (const auto& [draw, hardest] : {std::pair{&getRandomForce, 10.3f}, {&getRandomForceAI, 12.14f}}) {
        std::set<int> hundredths;
        for (int throwing = 0; throwing < 20'000; ++throwing) {
            const float force = draw(random);
            EXPECT_FLOAT_EQ(force, static_cast<float>(std::lround(force * 100)) / 100);
            hundredths.insert(static_cast<int>(std::lround(force * 100)));
        }
        EXPECT_EQ(*hundredths.begin(), 780);
        EXPECT_EQ(*hundredths.rbegin(), std::lround(hardest * 100));
        EXPECT_EQ(hundredths.size(), static_cast<std::size_t>(*hundredths.rbegin() - 780 + 1));
    }
}

TEST(WheelMotion, ReadsTheSegmentWhateverTheSignAndTheTurn)
{
    // On the line between two segments the arrow reads the later one.
    const float line = WheelMotion::k_segmentAngle;
    for (const auto& [angle, score] : {std::pair{0.f, 100},
                                       {-.32f, 15},
                                       {.32f, 15},
                                       {-6.28f, 5},
                                       {-6.3f, 100},
                                       {-line, 15},
                                       {line, 15},
                                       {-std::nextafter(line, 0.f), 100}})
        EXPECT_EQ(WheelMotion::scoreAt(angle), score) << angle;
    // Segment by segment, in the middle of each, the way that the wheel spins.
    const std::array painted{100, 15, 80, 35, 60, 20, 40, 75, 55, 95, 50, 85, 30, 65, 10, 45, 70, 25, 90, 5};
    for (std::size_t segment = 0; segment < painted.size(); ++segment)
        EXPECT_EQ(WheelMotion::scoreAt(-(segment + 0.5f) * line), painted[segment]) << segment;
}

TEST(WheelMotion, AThrowBrakesNearItsTargetAndClicksAtEveryPeg)
{
    for (const int frameMs : {8, 16, 50}) {
        WheelMotion wheel;
        wheel.throwWith(10);
        const Ride ride = rideOut(wheel, frameMs);
        EXPECT_NEAR(ride.brakedAt, -10.5, 0.1);
        EXPECT_NEAR(wheel.angle(), -12.65, 0.1);
        EXPECT_EQ(ride.pegs, static_cast<int>(-wheel.angle() / WheelMotion::k_segmentAngle) + 1);
    }
}

/// The flapper clicks in the very step that takes the wheel past a peg, the peg at the start among them, and in no
/// other: the picture of that step is the one that its sound must go with.
TEST(WheelMotion, EachPegClicksInTheStepThatTakesItPastTheArrow)
{
    // The pegs behind the arrow, as the wheel counts them: the one at 0 is passed as soon as the wheel leaves it.
    const auto pegsBehind = [](float angle) {
        int pegs = 0;
        while (static_cast<float>(pegs) * WheelMotion::k_segmentAngle < std::abs(angle))
            ++pegs;
        return pegs;
    };
    const struct {
        std::string_view ride;
        std::function<void(WheelMotion&)> start;
        int frameMs;
    } cases[] = {
        {"a throw", [](WheelMotion& wheel) { wheel.throwWith(10); }, 16},
        {"in long frames", [](WheelMotion& wheel) { wheel.throwWith(10.3f); }, 50},
        {"backwards", [](WheelMotion& wheel) { wheel.throwWith(-6); }, 16},
        {"hurried", [](WheelMotion& wheel) { wheel.throwWith(10), wheel.skipToStop(); }, 17},
    };
    for (const auto& ride : cases) {
        SCOPED_TRACE(ride.ride);
        WheelMotion wheel;
        ride.start(wheel);
        const int pegsAtStart = pegsBehind(wheel.angle());
        int clicks = 0;
        for (int frame = 0; frame < 10'000 && wheel.state() != WheelMotion::k_still; ++frame) {
            const int before = pegsBehind(wheel.angle());
            const bool clicked = wheel.step(ride.frameMs).passedPeg;
            ASSERT_LE(pegsBehind(wheel.angle()) - before, 1) << "no frame passes two pegs";
            EXPECT_EQ(clicked, pegsBehind(wheel.angle()) > before) << frame;
            clicks += clicked;
        }
        EXPECT_EQ(clicks, pegsBehind(wheel.angle()) - pegsAtStart);
    }
}

TEST(WheelMotion, EachFrameMovesItAsWorkedOutFromItsSpeedAndTarget)
{
    // Worked out a frame at a time: homing at a quarter of the distance a frame before, braking by 0.0001875 a ms from
    // 4.5 radians out, and a wind-up easing in by a 31st that slows by 1.01 a frame, each stored as a float.
    const struct {
        std::string_view ride;
        std::function<void(WheelMotion&)> start;
        int frameMs;
        int frames;
        int brakingFrame;
        float brakedAt;
        float restsAt;
        int clicks;
    } cases[] = {
        {"a throw of 10", [](WheelMotion& wheel) { wheel.throwWith(10); }, 16, 854, 479, -10.511650f, -12.637571f, 41},
        {"in longer frames", [](WheelMotion& wheel) { wheel.throwWith(10); }, 33, 415, 233, -10.542335f, -12.656669f,
         41},
        // Stopped, the wheel has no speed left, so the first frame of the next throw does not move it.
        {"a second throw",
         [](WheelMotion& wheel) {
             wheel.throwWith(10);
             rideOut(wheel);
             wheel.throwWith(8.5f);
         },
         16, 790, 415, -20.900965f, -23.025242f, 33},
        // Put back, it starts afresh from 0, clicking again from the first peg, at the speed that its stop left.
        {"after a reset",
         [](WheelMotion& wheel) {
             wheel.throwWith(10);
             rideOut(wheel);
             wheel.reset();
             wheel.throwWith(10);
         },
         16, 855, 480, -10.519946f, -12.638034f, 41},
        {"hurried", [](WheelMotion& wheel) { wheel.throwWith(10), wheel.skipToStop(); }, 17, 353, 0, 0, -12.626588f, 7},
        {"a wind-up", [](WheelMotion& wheel) { wheel.windUp(2); }, 16, 93, 0, 0, 0.6237946f, 0},
    };
    for (const auto& ride : cases) {
        SCOPED_TRACE(ride.ride);
        WheelMotion wheel;
        ride.start(wheel);
        int frames = 0;
        int brakingFrame = 0;
        float brakedAt = 0;
        int clicks = 0;
        for (bool stopped = false; !stopped && frames < 10'000;) {
            const WheelMotion::Events events = wheel.step(ride.frameMs);
            ++frames;
            clicks += events.passedPeg;
            if (events.beganBraking)
                std::tie(brakingFrame, brakedAt) = std::pair{frames, wheel.angle()};
            stopped = events.stopped;
        }
        EXPECT_EQ(frames, ride.frames);
        EXPECT_EQ(brakingFrame, ride.brakingFrame);
        EXPECT_NEAR(brakedAt, ride.brakedAt, 1e-5);
        EXPECT_NEAR(wheel.angle(), ride.restsAt, 1e-5);
        EXPECT_EQ(clicks, ride.clicks);
    }
}

TEST(WheelMotion, ASkipJumpsOnceAndInSilence)
{
    WheelMotion wheel;
    wheel.throwWith(10);
    EXPECT_TRUE(wheel.skipToStop());
    EXPECT_EQ(wheel.angle(), -10.5f);
    EXPECT_FALSE(wheel.skipToStop());
    EXPECT_EQ(rideOut(wheel).pegs, 7);
    // A press may come between the stop and the reading of the score.
    EXPECT_FALSE(wheel.skipToStop());

    // Heading the other way, it lands short of the target on that side.
    WheelMotion backwards;
    backwards.throwWith(-4);
    EXPECT_TRUE(backwards.skipToStop());
    EXPECT_EQ(backwards.angle(), 1.5f);
    rideOut(backwards);
    EXPECT_THAT(backwards.angle(), testing::AllOf(testing::Gt(1.5f), testing::Le(6)));
}

TEST(WheelMotion, AFreeSpinKeepsItsSpeedAndACoastSlowsByTheFrameInSilence)
{
    // At speed 1 a turn takes ten seconds.
    const double perMs = 2 * std::numbers::pi_v<float> / 10'000.0;
    WheelMotion wheel;
    wheel.spinFreely(-1);
    for (int frame = 0; frame < 20; ++frame) {
        const WheelMotion::Events events = wheel.step(100);
        EXPECT_FALSE(events.passedPeg || events.beganBraking || events.stopped);
    }
    EXPECT_EQ(wheel.state(), WheelMotion::k_freeSpin);
    EXPECT_NEAR(wheel.angle(), -2000 * perMs, 1e-4);

    wheel.coast();
    float before = wheel.angle();
    wheel.step(16);
    EXPECT_NEAR(wheel.angle() - before, -16 * perMs, 1e-6);
    before = wheel.angle();
    wheel.step(50);
    EXPECT_NEAR(wheel.angle() - before, -50 * perMs / 1.01, 1e-6);
    for (int frame = 0; frame < 2000; ++frame)
        EXPECT_FALSE(wheel.step(16).passedPeg);
    EXPECT_EQ(wheel.state(), WheelMotion::k_coasting);

    // Hurried, it brakes towards its target as a thrown wheel does.
    EXPECT_TRUE(wheel.skipToStop());
    EXPECT_EQ(wheel.state(), WheelMotion::k_braking);
    EXPECT_EQ(wheel.angle(), 4.5f);
    WheelMotion spinning;
    spinning.throwWith(2);
    spinning.spinFreely(3);
    EXPECT_TRUE(spinning.skipToStop());
    EXPECT_EQ(spinning.angle(), -3 + 4.5f);
}

TEST(WheelMotion, AWindUpGoesAgainstTheSpinAndADragWithIt)
{
    WheelMotion wheel;
    wheel.windUp(2);
    EXPECT_EQ(rideOut(wheel).pegs, 0);
    EXPECT_NEAR(wheel.angle(), 2 * WheelMotion::k_segmentAngle, 0.005);
    wheel.drag(15 * 36);
    EXPECT_NEAR(wheel.angle(), 0, 0.005);
}

} // namespace
