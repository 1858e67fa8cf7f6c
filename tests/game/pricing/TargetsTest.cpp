#include "framework/ui/Widgets.h"
#include "framework/ui/screen/FScreen.h"
#include "game/pricing/merlin/Game_MerlinScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game_harness/GameRun.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

/// Something that the player clicks, and where on the screen it is clicked when that is not anywhere on it. A target
/// that is offered in one view only must be clear of everything there; one that may be offered in any view, of the
/// contestant, who stands in all of them.
struct Target {
    const FWidget* meant;
    std::string name;
    std::function<FPoint()> point;
    std::optional<int> view;
};

/// What a game waits for the player to click, besides its buttons.
class TargetWalk {
public:
    static std::vector<Target> areasOf(FScreen& screen)
    {
        std::vector<Target> found;
        if (auto* merlin = dynamic_cast<Game_MerlinScreen*>(&screen)) {
            // The board is played in the last view.
            const int board = screen.getViewCount() - 1;
            for (std::size_t hole = 0; hole < k_merlinHoles; ++hole)
                found.push_back(
                    {merlin->m_punchBoard.get(), fmt::format("Merlin's hole {}", hole),
                     [merlin, hole] { return merlin->m_gridArea->mapToScreen(merlin->cellOf(hole).center()); }, board});
            for (const FButton* choice : {merlin->m_keepButton.get(), merlin->m_tryAgainButton.get()})
                found.push_back({choice, ApplicationDriver::nameOf(*choice), {}, board});
        }
        return found;
    }
};

namespace {

/// Every button of the set, that is of what the views move: the frame's own stay where they are.
void collectButtons(const FWidget& widget, bool inSet, std::vector<Target>& found)
{
    if (const auto* button = dynamic_cast<const FButton*>(&widget);
        button && inSet && !button->getRect().isEmpty() && !button->ignoresInput())
        return found.push_back({button, ApplicationDriver::nameOf(*button), {}, std::nullopt});
    if (const auto* container = dynamic_cast<const FWidgetContainer*>(&widget)) {
        for (const auto& child : container->children())
            collectButtons(*child, inSet || container->getViewDepth() != 0, found);
    }
}

/// Shows a widget and every hidden container around it, for as long as it lives.
class ShownForALook {
public:
    ShownForALook(GameRun& game, const FWidget& widget) : m_game(game)
    {
        for (const FWidget* shown = &widget; shown; shown = shown->getParent())
            if (!shown->isVisible())
                m_hidden.push_back(const_cast<FWidget*>(shown));
        m_game.run([this] {
            for (FWidget* hidden : m_hidden)
                hidden->setVisible(true);
        });
    }
    ~ShownForALook()
    {
        m_game.run([this] {
            for (FWidget* hidden : m_hidden)
                hidden->setVisible(false);
        });
    }
    ShownForALook(const ShownForALook&) = delete;
    ShownForALook& operator=(const ShownForALook&) = delete;

private:
    GameRun& m_game;
    std::vector<FWidget*> m_hidden;
};

/// What stands over a target where the pointer cannot reach it; none when it can, or when the view leaves the target
/// out of the picture.
std::optional<std::string> coverOf(GameRun& game, const GameScreen& screen, const Target& target)
{
    const ShownForALook shown(game, *target.meant);
    const FPoint middle = target.point ? target.point() : target.meant->mapToScreen(target.meant->getRect().center());
    if (!FRect::at({}, k_screenSize).contains(middle))
        return std::nullopt;
    if (!target.point && game.findPointOn(*target.meant))
        return std::nullopt;
    const FWidget* met = game.widgetAt(middle);
    if (met && met->isWithin(*target.meant))
        return std::nullopt;
    if (!target.view && !(met && met->isWithin(*screen.contestantPanel())))
        return std::nullopt;
    return fmt::format("{} at {}, {}", met ? ApplicationDriver::nameOf(*met) : std::string("nothing"), middle.x,
                       middle.y);
}

} // namespace

TEST(PricingGames, EveryTargetCanBeReachedInEachView)
{
    for (int id = k_screenKestrel; id <= k_screenWhimbrel; ++id) {
        GameRun game;
        game.run([&] { game.application().showScreen(game.model().startMiniGame(static_cast<ScreenId>(id))); });
        auto& screen = dynamic_cast<GameScreen&>(game.waitForScreen(id));
        game.advance(20'000);
        // So that the game's own moves of the view stand still while the views are walked.
        game.run([&] { game.application().setPaused(true); });
        std::vector<Target> targets = TargetWalk::areasOf(screen);
        collectButtons(screen, false, targets);
        for (int view = 0; view < screen.getViewCount(); ++view) {
            game.run([&] { screen.setView(view); });
            game.frame();
            for (const Target& target : targets)
                if (target.view.value_or(view) != view)
                    continue;
                else if (const auto cover = coverOf(game, screen, target))
                    ADD_FAILURE() << "Game " << id << ", view " << view << ": " << target.name << " is under "
                                  << *cover;
        }
    }
}

namespace {

/// Whether every pixel of a row or column of the picture is black, which is where a view shows past its set.
bool isBare(const Bitmap& picture, FPoint from, FPoint step, int count)
{
    for (int i = 0; i < count; ++i)
        if (colorDistance(picture.at(from.x + i * step.x, from.y + i * step.y), k_black) > 24)
            return false;
    return true;
}

} // namespace

/// A view that reaches past its set shows what is behind it, black, as a band along an edge of the screen: no view of
/// any game does so, at any edge.
TEST(PricingGames, EveryViewFillsTheScreenToItsEdges)
{
    const int w = k_screenSize.width;
    const int h = k_screenSize.height;
    const std::array<std::tuple<const char*, FPoint, FPoint, int>, 4> edges{{
        {"top", {0, 0}, {1, 0}, w},
        {"bottom", {0, h - 1}, {1, 0}, w},
        {"left", {0, 0}, {0, 1}, h},
        {"right", {w - 1, 0}, {0, 1}, h},
    }};
    for (int id = k_screenKestrel; id <= k_screenWhimbrel; ++id) {
        GameRun game({.pictures = true});
        game.run([&] { game.application().showScreen(game.model().startMiniGame(static_cast<ScreenId>(id))); });
        auto& screen = dynamic_cast<GameScreen&>(game.waitForScreen(id));
        game.advance(20'000);
        game.run([&] { game.application().setPaused(true); });
        for (int view = 0; view < screen.getViewCount(); ++view) {
            game.run([&] { screen.setView(view); });
            game.frame();
            const Bitmap picture = game.takePicture();
            for (const auto& [edge, from, step, count] : edges)
                EXPECT_FALSE(isBare(picture, from, step, count))
                    << "Game " << id << ", view " << view << ": the " << edge << " edge is black";
        }
    }
}
