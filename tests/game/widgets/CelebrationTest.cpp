#include "bindings/Bank011Binding.h"
#include "framework/core/FRandom.h"
#include "framework/media/FAssetProxy.h"
#include "game/widgets/FloatingTextLayer.h"
#include "game/widgets/ParticleShower.h"
#include "game/widgets/Timeline.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

class PartyScreen final : public FScreen, public Bank011Binding {};

class CelebrationTest : public testing::Test {
protected:
    template <class Widget, class... Args>
    FHandle<Widget> add(Args... args)
    {
        FHandle<Widget> widget;
        game.run([&] { widget = screen.makeChild<Widget>(args...); });
        return widget;
    }

    /// A sprite's flight, in ms from the layer's start: it is launched when it shows, and lands when it hides again.
    struct Flight {
        std::int64_t launchedAtMs = -1;
        std::int64_t landedAtMs = -1;
        FPoint start;
        FPoint last;
    };

    /// Starts the layer and follows each of its sprites for 200 frames.
    std::vector<Flight> follow(FloatingTextLayer& layer)
    {
        std::vector<Flight> flights(layer.children().size());
        game.run([&] { layer.start(); });
        const std::int64_t startMs = game.now();
        for (int frame = 0; frame < 200; ++frame) {
            for (std::size_t i = 0; i < flights.size(); ++i) {
                const FWidget& sprite = *layer.getChild(i);
                Flight& flight = flights[i];
                if (!sprite.isVisible()) {
                    if (flight.launchedAtMs >= 0 && flight.landedAtMs < 0)
                        flight.landedAtMs = game.now() - startMs;
                    continue;
                }
                if (flight.launchedAtMs < 0)
                    flight = {game.now() - startMs, -1, sprite.getPosition(), {}};
                flight.last = sprite.getPosition();
            }
            game.frame();
        }
        return flights;
    }

    GameRun game;
    PartyScreen& screen = game.show<PartyScreen>(k_screenHub);
};

TEST_F(CelebrationTest, FallenParticlesDoNotPileUp)
{
    const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
    for (const auto mode : {ParticleShower::Mode::k_rain, ParticleShower::Mode::k_fountain}) {
        game.run([&] { shower->setMode(mode, 100); });
        game.advance(20'000);
        // The rain brings one every 41 ms for up to five seconds, the fountain one every 11 ms for less than two.
        EXPECT_THAT(shower->children().size(), testing::AllOf(testing::Gt(20u), testing::Lt(200u)));
    }
    game.run([&] { shower->setMode(ParticleShower::Mode::k_off); });
    EXPECT_TRUE(shower->children().empty());
}

TEST_F(CelebrationTest, PiecesComeByTheTimeGoneByAndWhatIsLeftOverFromABatchIsDropped)
{
    using Mode = ParticleShower::Mode;
    struct Case {
        Mode mode;
        int rate;
        int frames;
        std::size_t pieces;
    };
    // Frames of 16 ms. The millisecond that makes a batch counts towards none: the rain at 10 makes one in the 401st
    // millisecond, in the 26th frame, and the next in the 802nd, in the 51st; at 100 one every 41 ms; the fountain at
    // 10 one every 101 ms, and at 1000 one every other millisecond.
    for (const auto& [mode, rate, frames, pieces] : {Case{Mode::k_rain, 10, 25, 0},
                                                     {Mode::k_rain, 10, 26, 1},
                                                     {Mode::k_rain, 10, 50, 1},
                                                     {Mode::k_rain, 10, 51, 2},
                                                     {Mode::k_rain, 100, 30, 11},
                                                     {Mode::k_fountain, 10, 28, 4},
                                                     {Mode::k_fountain, 1000, 2, 16}}) {
        const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
        game.run([&] { shower->setMode(mode, rate); });
        game.frame(frames);
        EXPECT_EQ(shower->children().size(), pieces) << rate << " " << frames;
        game.run([&] { screen.removeChild(shower); });
    }
}

/// However long the frames, the pieces come as the time goes by: slow frames bring them in bigger batches, and as many.
TEST_F(CelebrationTest, PiecesComeAsThickAtEveryFrameRate)
{
    using Mode = ParticleShower::Mode;
    struct Case {
        Mode mode;
        int rate;
        int frameMs;
        int ms;
        std::size_t pieces;
    };
    // The rain at 100 makes one every 41 ms and the fountain at 100 one every 11 ms: over a second of rain, and half a
    // second of fountain, before any piece has left the screen.
    for (const auto& [mode, rate, frameMs, ms, pieces] : {Case{Mode::k_rain, 100, 16, 1000, 24},
                                                          {Mode::k_rain, 100, 33, 1000, 24},
                                                          {Mode::k_rain, 100, 67, 1000, 24},
                                                          {Mode::k_fountain, 100, 16, 500, 45},
                                                          {Mode::k_fountain, 100, 33, 500, 45}}) {
        const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
        game.run([&] { shower->setMode(mode, rate); });
        for (int frame = 0; frame < (ms + frameMs / 2) / frameMs; ++frame)
            game.stall(frameMs);
        EXPECT_EQ(shower->children().size(), pieces) << rate << " in frames of " << frameMs << " ms";
        game.run([&] { screen.removeChild(shower); });
    }
}

TEST_F(CelebrationTest, APieceShowsTheNextOfItsPicturesEvery50MillisecondsOfItsAge)
{
    const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
    game.run([&] { shower->setMode(ParticleShower::Mode::k_rain, 10); });
    ASSERT_TRUE(game.runUntil([&] { return !shower->children().empty(); }));
    const FHandle<FWidget> piece = shower->getChild(0);
    const auto& frames = dynamic_cast<const FAssetProxy&>(*dynamic_cast<const FImage&>(*piece).getImage());
    const int first = frames.currentFrame();
    // Its age began with the 16 ms of the frame it came in; 2544 ms on it is 2560 ms old, 51 pictures on.
    game.frame(159);
    ASSERT_EQ(shower->getChild(0), piece) << "still falling";
    EXPECT_EQ(frames.currentFrame(), (first + 51) % frames.getFrameCount());
}

TEST_F(CelebrationTest, ASpriteSetsOffSlowlyAndGathersSpeed)
{
    const auto layer = add<FloatingTextLayer>(screen.m_fountainStar, 1, 400);
    const FWidget& sprite = *layer->getChild(0);
    game.run([&] { layer->start(); });
    ASSERT_TRUE(game.runUntil([&] { return sprite.isVisible(); }));
    // Where it is at each frame of its flight, which ends as it hides.
    std::vector<FPoint> way;
    while (sprite.isVisible() && way.size() < 200) {
        way.push_back(sprite.getPosition());
        game.frame();
    }
    ASSERT_GT(way.size(), 40u);
    const auto covered = [&](std::size_t at) { return std::hypot(way[at].x - way[0].x, way[at].y - way[0].y); };
    EXPECT_LT(covered(way.size() / 2), covered(way.size() - 1) / 3);
}

TEST_F(CelebrationTest, ParticlesNeitherComeNorMoveWhileTheGameIsPausedOrSuspended)
{
    const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
    const auto places = [&] {
        std::vector<FRect> rects;
        for (const auto& particle : shower->children())
            rects.push_back(particle->getRect());
        return rects;
    };
    const std::array<std::function<void(bool)>, 2> stops{[&](bool on) { game.application().setPaused(on); },
                                                         [&](bool on) { game.application().setSuspended(on); }};
    for (const auto mode : {ParticleShower::Mode::k_rain, ParticleShower::Mode::k_fountain}) {
        game.run([&] { shower->setMode(mode, 100); });
        for (const auto& stop : stops) {
            game.advance(500);
            game.run([&] { stop(true); });
            const auto before = places();
            ASSERT_FALSE(before.empty());
            game.advance(1000);
            EXPECT_EQ(places(), before);
            game.run([&] { stop(false); });
            game.advance(100);
            EXPECT_NE(places(), before);
        }
    }
}

namespace {

/// The chances of the first raindrop after `seed`, drawn as the shower draws them.
struct RaindropChances {
    RaindropChances(std::uint32_t seed, FVideoAsset& picture)
    {
        FRandom chances(seed);
        const int frameCount = picture.getFrameCount();
        chances.random(0, frameCount - 1);
        const bool turnsBack = chances.random(0, 1) == 1;
        const int period = chances.random(frameCount * 18000, frameCount * 27000);
        turnPeriodMs = turnsBack ? -period : period;
        const int percent = chances.random(50, 100);
        fallMs = static_cast<int>(static_cast<float>(chances.random(75, 125)) / 100 * 4000);
        size = {picture.getSize().width * percent / 100, picture.getSize().height * percent / 100};
        do
            x = static_cast<int>(chances.gaussian(400, 20));
        while (x < 150 || x > 650 - size.width);
        drift = chances.random(0, 200) * (x < 400 ? -1 : 1);
        if (x > 300 && x < 500)
            drift /= 2;
    }

    int turnPeriodMs;
    int fallMs;
    FSize size;
    int x = 0;
    int drift;
};

} // namespace

TEST_F(CelebrationTest, ARaindropDrawsItsChancesInItsOwnOrderAndFallsByItsMove)
{
    // Beside the seed of any drop, the first after 1 whose drop starts in the very middle and drifts a way right.
    std::uint32_t middle = 1;
    while (RaindropChances(middle, *screen.m_confetti).x != 400 ||
           RaindropChances(middle, *screen.m_confetti).drift < 20)
        ++middle;
    for (const std::uint32_t seed : {2010u, middle}) {
        const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
        game.run([&] { shower->setMode(ParticleShower::Mode::k_rain, 100); });
        // The first drop comes in the 41st millisecond, in the third frame.
        game.frame(2);
        ASSERT_TRUE(shower->children().empty());
        service<FRandom>().seed(seed);
        game.frame();
        ASSERT_EQ(shower->children().size(), 1u);

        const RaindropChances chances(seed, *screen.m_confetti);
        const FWidget& drop = *shower->children().front();
        EXPECT_EQ(drop.getSize(), chances.size) << seed;
        EXPECT_FLOAT_EQ(drop.getRotation(), 16.0f * 360 / static_cast<float>(chances.turnPeriodMs)) << seed;
        // Its move has taken one frame of its way, which ends just below the screen.
        const FPoint from{chances.x, -chances.size.height};
        const FPoint to{chances.x + chances.drift, 601};
        const FPoint way = to - from;
        EXPECT_EQ(drop.getPosition(), from + FPoint(way.x * 16 / chances.fallMs, way.y * 16 / chances.fallMs)) << seed;
        // And so on down its whole way, in its own time.
        for (int ms = 32; ms < chances.fallMs; ms += 16) {
            game.frame();
            ASSERT_EQ(drop.getPosition(), from + FPoint(way.x * ms / chances.fallMs, way.y * ms / chances.fallMs))
                << seed << " at " << ms;
        }
        game.run([&] { screen.removeChild(shower); });
    }
}

TEST_F(CelebrationTest, AFountainPieceDrawsItsChancesAndRisesFromTheMiddleUnderGravity)
{
    for (const std::uint32_t seed : {2010u, 4811u, 4812u}) {
        const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
        game.run([&] { shower->setMode(ParticleShower::Mode::k_fountain, 100); });
        // At 100 a second the first piece comes in the 11th millisecond, in the first frame.
        service<FRandom>().seed(seed);
        game.frame();
        ASSERT_EQ(shower->children().size(), 1u);

        // Its chances, drawn as the shower draws them: its first picture, its size, then across and up.
        FRandom chances(seed);
        const int firstPicture = chances.random(0, screen.m_fountainStar->getFrameCount() - 1);
        const int percent = chances.random(50, 150);
        float vx = 0;
        while (vx == 0) {
            vx = static_cast<float>(chances.random(0, 500'000)) / 1'000'000;
            if (chances.random(0, 1) == 1)
                vx = -vx;
        }
        float vy = -static_cast<float>(chances.random(575'000, 1'150'000)) / 1'000'000;
        const FSize picture = screen.m_fountainStar->getSize();
        const FSize size{picture.width * percent / 100, picture.height * percent / 100};

        const FWidget& piece = *shower->children().front();
        EXPECT_EQ(piece.getSize(), size) << seed;
        // Its age starts at its first picture's, so it shows that one for the rest of its 50 ms.
        const auto& frames = dynamic_cast<const FAssetProxy&>(*dynamic_cast<const FImage&>(piece).getImage());
        EXPECT_EQ(frames.currentFrame(), firstPicture) << seed;
        // From its centre on the screen's, it moves a frame of 16 ms at a time and gravity pulls it back.
        float x = static_cast<float>(400 - size.width / 2);
        float y = static_cast<float>(300 - size.height / 2);
        std::vector<FPoint> expected;
        std::vector<FPoint> flown;
        for (int frame = 0; frame < 40; ++frame) {
            x = std::trunc(x + vx * 16);
            y = std::trunc(y + vy * 16);
            vy += 0.002f * 16;
            expected.push_back({static_cast<int>(x), static_cast<int>(y)});
            flown.push_back(piece.getPosition());
            game.frame();
        }
        EXPECT_EQ(flown, expected) << seed;
        game.run([&] { screen.removeChild(shower); });
    }
}

TEST_F(CelebrationTest, AFountainPieceFliesWholePixelsAFrameSoItsSidewaysStepNeverChanges)
{
    const auto shower = add<ParticleShower>(screen.m_confetti, screen.m_fountainStar);
    game.run([&] { shower->setMode(ParticleShower::Mode::k_fountain, 100); });
    game.frame(2);
    const FHandle<FWidget> piece = shower->children().front();
    std::vector<int> steps;
    for (int frame = 0; frame < 30; ++frame) {
        const int left = piece->getLeft();
        game.frame();
        steps.push_back(piece->getLeft() - left);
    }
    EXPECT_THAT(steps, testing::Each(steps.front()));
}

TEST_F(CelebrationTest, SpritesWithoutASpreadFlyAtOnceAndHide)
{
    const auto layer = add<FloatingTextLayer>(screen.m_fountainStar, 5, 0);
    const auto flying = [&] { return std::ranges::count_if(layer->children(), &FWidget::isVisible); };
    game.run([&] { layer->start(); });
    game.frame(2);
    EXPECT_EQ(flying(), 5);
    game.advance(1700);
    EXPECT_EQ(flying(), 0);
}

TEST_F(CelebrationTest, SpritesAlongTheTopLeaveFromLeftToRightWithinHalfASecondAndDriftDownToTheRight)
{
    constexpr int k_spread = 400;
    const auto layer = add<FloatingTextLayer>(screen.m_fountainStar, 5, k_spread);
    const std::vector<Flight> flights = follow(*layer);

    EXPECT_EQ(flights.front().start, FPoint(0, 0));
    EXPECT_LE(flights.front().launchedAtMs, ApplicationDriver::k_frameMs);
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const auto& [launchedAtMs, landedAtMs, start, last] = flights[i];
        EXPECT_GE(launchedAtMs, 0) << i;
        EXPECT_EQ(start.y, 0);
        EXPECT_NEAR(launchedAtMs, start.x * 500 / k_spread, ApplicationDriver::k_frameMs) << i;
        EXPECT_GE(start.x, i > 0 ? flights[i - 1].start.x : 0);
        EXPECT_THAT(last.x - start.x, testing::AllOf(testing::Ge(0), testing::Le(250)));
        EXPECT_THAT(last.y - start.y, testing::AllOf(testing::Ge(0), testing::Le(100)));
        EXPECT_EQ(layer->getChild(i)->getSize(), FSize(64, 64));
    }
}

TEST_F(CelebrationTest, ASpritesPicturesComeRoundTwiceOrThriceInItsFlight)
{
    // The chances after a seed: the flight's length, and then into how many rounds of its pictures it is cut.
    const auto chancesOf = [](std::uint32_t seed) {
        FRandom chances(seed);
        const int flightMs = chances.random(800, 1600);
        return std::pair{flightMs, chances.random(2, 3)};
    };
    std::uint32_t thrice = 1;
    while (chancesOf(thrice).second != 3)
        ++thrice;
    std::uint32_t twice = 1;
    while (chancesOf(twice).second != 2)
        ++twice;
    for (const std::uint32_t seed : {twice, thrice}) {
        const auto layer = add<FloatingTextLayer>(screen.m_fountainStar, 1, 0);
        const auto& sprite = dynamic_cast<const FImage&>(*layer->getChild(0));
        const auto& frames = dynamic_cast<const FAssetProxy&>(*sprite.getImage());
        service<FRandom>().seed(seed);
        game.run([&] { layer->start(); });
        // The times at which its pictures start again from the first.
        std::vector<std::int64_t> rounds;
        const std::int64_t startMs = game.now();
        for (int last = frames.currentFrame(); rounds.size() < 3; last = frames.currentFrame()) {
            game.frame();
            if (frames.currentFrame() < last)
                rounds.push_back(game.now() - startMs);
        }
        const auto [flightMs, cuts] = chancesOf(seed);
        for (const std::int64_t roundMs : {rounds[1] - rounds[0], rounds[2] - rounds[1]})
            EXPECT_NEAR(roundMs, flightMs / cuts, 16) << seed;
        game.run([&] { screen.removeChild(layer); });
    }
}

TEST_F(CelebrationTest, SpritesKeepTheSizeTheyAreGivenThroughTheirFlightsAndTheNext)
{
    const auto layer = add<FloatingTextLayer>(screen.m_fountainStar, 5, 400);
    game.run([&] { layer->setItemSize({32, 48}); });
    for (int flight = 0; flight < 2; ++flight) {
        follow(*layer);
        for (const auto& sprite : layer->children())
            EXPECT_EQ(sprite->getSize(), FSize(32, 48)) << flight;
    }
}

TEST_F(CelebrationTest, SpritesAlongTheSideLeaveADownwardLineInAnyOrderAndDriftSlowlyDownToTheLeft)
{
    constexpr int k_spread = 300;
    const auto layer = add<FloatingTextLayer>(screen.m_fountainStar, 8, k_spread, FloatingTextLayer::Layout::k_side);
    const std::vector<Flight> flights = follow(*layer);

    EXPECT_EQ(flights.front().start, FPoint(200, 0));
    for (std::size_t i = 0; i < flights.size(); ++i) {
        const auto& [launchedAtMs, landedAtMs, start, last] = flights[i];
        EXPECT_EQ(start.x, 200) << i;
        EXPECT_THAT(start.y, testing::AllOf(testing::Ge(0), testing::Le(k_spread))) << i;
        EXPECT_NEAR(launchedAtMs, start.y * 500 / k_spread, ApplicationDriver::k_frameMs) << i;
        EXPECT_THAT(landedAtMs - launchedAtMs, testing::AllOf(testing::Ge(1200 - ApplicationDriver::k_frameMs),
                                                              testing::Le(2400 + ApplicationDriver::k_frameMs)))
            << i;
        EXPECT_THAT(start.x - last.x, testing::AllOf(testing::Ge(0), testing::Le(200))) << i;
        EXPECT_THAT(last.y - start.y, testing::AllOf(testing::Ge(0), testing::Le(250))) << i;
    }
}

TEST_F(CelebrationTest, ATimelineKeepsTimeAcrossItsStepsAndDropsThemOnRequest)
{
    int ticks = 0;
    FHandle<Timeline> steps;
    game.run([&] {
        steps = screen.makeEffect<Timeline>(screen);
        for (int i = 0; i < 100; ++i)
            steps->then(20, [&] { ++ticks; });
    });
    game.advance(1008);
    EXPECT_NEAR(ticks, 50, 1);

    game.run([&] { steps->clear(); });
    const int before = ticks;
    game.advance(500);
    EXPECT_EQ(ticks, before);
}

/// A count that adds its next tick as each one comes keeps time too, though frames do not fall on its ticks; a step
/// added later, from outside, counts from then.
TEST_F(CelebrationTest, AStepThatAddsTheNextKeepsTimeAndOneAddedLaterCountsFromThen)
{
    int ticks = 0;
    FHandle<Timeline> steps;
    std::function<void()> tick = [&] {
        ++ticks;
        steps->after(20, tick);
    };
    game.run([&] {
        steps = screen.makeEffect<Timeline>(screen);
        steps->after(20, tick);
    });
    game.advance(1008);
    EXPECT_NEAR(ticks, 50, 1);

    game.run([&] { steps->clear(); });
    game.advance(8);
    bool done = false;
    game.run([&] { steps->after(17, [&] { done = true; }); });
    game.frame();
    EXPECT_FALSE(done);
    game.frame();
    EXPECT_TRUE(done);
}

/// A step that is hurried runs at once, and the one after it waits its whole delay from then.
TEST_F(CelebrationTest, AHurriedStepRunsAtOnceAndTheNextCountsFromIt)
{
    std::vector<std::string> ran;
    FHandle<Timeline> steps;
    game.run([&] {
        steps = screen.makeEffect<Timeline>(screen);
        steps->after(1000, [&] { ran.emplace_back("first"); }).then(500, [&] { ran.emplace_back("second"); });
    });
    game.advance(200);
    game.run([&] { steps->hurry(); });
    EXPECT_THAT(ran, testing::ElementsAre("first"));
    game.advance(450);
    EXPECT_THAT(ran, testing::ElementsAre("first"));
    game.advance(100);
    EXPECT_THAT(ran, testing::ElementsAre("first", "second"));
    EXPECT_FALSE(steps->isWaiting());
    game.run([&] { steps->hurry(); });
    EXPECT_THAT(ran, testing::ElementsAre("first", "second"));
}

} // namespace
