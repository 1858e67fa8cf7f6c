#include "game/widgets/BackgroundLights.h"

#include "bindings/Bank061Binding.h"
#include "game/screen/OverlayRun.h"

#include <gmock/gmock.h>

namespace {

struct Bulb {
    const FImage* unlit;
    const FImage* glow;
};

/// In the order of the arcade, from the foot of the left half arch.
std::vector<Bulb> bulbsOf(const BackgroundLights& lights, const Bank061Binding& bank)
{
    std::vector<const FImage*> unlit;
    std::vector<const FImage*> glows;
    for (const auto& child : lights.children()) {
        const auto* image = &dynamic_cast<const FImage&>(*child);
        (image->getImage() == bank.m_rigBulb ? unlit : glows).push_back(image);
    }
    // Every unlit bulb went behind all that was there before it.
    std::ranges::reverse(unlit);
    std::vector<Bulb> bulbs;
    for (std::size_t index = 0; index < std::min(unlit.size(), glows.size()); ++index)
        bulbs.push_back({unlit[index], glows[index]});
    return bulbs;
}

/// The groups whose glows are bright; bulb g is of group g.
std::string litGroupsOf(const BackgroundLights& lights, const Bank061Binding& bank)
{
    const std::vector<Bulb> bulbs = bulbsOf(lights, bank);
    std::string groups;
    for (std::size_t group = 0; group < 4; ++group)
        groups += bulbs[group].glow->getAlpha() > 155 ? static_cast<char>('0' + group) : '.';
    return groups;
}

/// An arcade round a group of that size.
FHandle<BackgroundLights> rigLights(OverlayRun& game, const Bank061Binding& bank, FSize size)
{
    FHandle<BackgroundLights> lights;
    game.run([&] {
        const auto rig = game.screen.makeChild<FWidgetContainer>();
        rig->setRect(FRect::at({}, size));
        lights = game.screen.makeChild<BackgroundLights>(bank);
        lights->initializeBackground(rig);
    });
    return lights;
}

} // namespace

TEST(BackgroundLights, TheArcadeScalesToItsGroupWithTheBulbsRoundedAndTheirSizesCut)
{
    OverlayRun game;
    const Bank061Binding bank;
    struct Case {
        FSize rig;
        std::size_t bulb;
        FRect unlit;
        FRect glow;
    };
    for (const auto& [size, index, unlit, glow] : {
             Case{{1600, 615}, 0, {225, 282, 235, 292}, {223, 280, 237, 294}},
             // 307 / 615 is a little under a half: 92 of its heights come to 45.9, and ten to 4.99.
             Case{{800, 307}, 191, {792, 46, 797, 50}, {791, 45, 798, 52}},
         }) {
        const FHandle<BackgroundLights> lights = rigLights(game, bank, size);
        const std::vector<Bulb> bulbs = bulbsOf(*lights, bank);
        ASSERT_EQ(bulbs.size(), 192u);
        EXPECT_EQ(bulbs[index].unlit->getRect(), unlit) << size.width;
        EXPECT_EQ(bulbs[index].glow->getRect(), glow) << size.width;
    }
}

TEST(BackgroundLights, TwoNeighbouringGroupsOfFourAreLitAndThePairMovesOnEveryFifthOfASecondEvenInAPause)
{
    OverlayRun game;
    const Bank061Binding bank;
    const FHandle<BackgroundLights> lights = rigLights(game, bank, {800, 307});
    const auto litGroups = [&] { return litGroupsOf(*lights, bank); };
    std::vector<std::string> steps;
    // The first step comes with the first update; each fade takes the whole of its step.
    game.advance(180);
    steps.push_back(litGroups());
    for (int step = 1; step < 5; ++step) {
        // The arcade is the set's, and goes on behind the pause menu.
        if (step == 3)
            game.run([&] { game.application().setPaused(true); });
        game.advance(200);
        steps.push_back(litGroups());
        // Group 0 went dim on the first step and stays so on the second: its glow rests at its dim alpha.
        if (step == 1) {
            EXPECT_EQ(bulbsOf(*lights, bank)[0].glow->getAlpha(), 55);
        }
    }
    EXPECT_THAT(steps, testing::ElementsAre(".12.", "..23", "0..3", "01..", ".12."));
}

TEST(BackgroundLights, SwitchedOffTheArcadeIsDarkAndStillAndSwitchedOnItChasesAgainFromItsFirstStep)
{
    OverlayRun game;
    const Bank061Binding bank;
    const FHandle<BackgroundLights> lights = rigLights(game, bank, {800, 307});
    const auto alphas = [&] {
        std::vector<int> glows;
        for (const Bulb& bulb : bulbsOf(*lights, bank))
            glows.push_back(bulb.glow->getAlpha());
        return glows;
    };
    game.advance(500);
    game.run([&] { lights->switchOff(true); });
    game.advance(200);
    const std::vector<int> dark = alphas();
    game.advance(1000);
    EXPECT_FALSE(lights->isVisible());
    EXPECT_EQ(alphas(), dark) << "still";

    game.run([&] { lights->switchOff(false); });
    game.advance(180);
    EXPECT_TRUE(lights->isVisible());
    EXPECT_EQ(litGroupsOf(*lights, bank), ".12.");
}
