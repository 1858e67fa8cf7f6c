#include "game/screen/ProductBrowser.h"

#include "bindings/Game_OspreyScreenBinding.h"
#include "game/widgets/ImageButton.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

using namespace testing;

namespace {

/// A set with five views that plays nothing, for a browser over four products under views 1 to 4.
struct BrowsingGame : Game_OspreyScreenBinding {
    using PricingGameScreen::Step;
};

class ProductBrowserTest : public Test {
protected:
    ProductBrowserTest()
    {
        game.model().startMiniGame(k_screenOsprey);
        screen = &game.show<BrowsingGame>(k_screenOsprey);
        game.run([&] {
            const auto arrow = [this](int x) {
                const auto button = makeHandle<FButton>();
                button->setRect({x, 200, x + 40, 240});
                return screen->makeChild<ImageButton>(button, makeHandle<FImage>(), ImageButton::Pictures{}).get();
            };
            pick = screen->makeChild<FButton>();
            const ProductBrowser::Hint browse{makeText(L"Browse"), PopupSide::k_leftRising, pick.get()};
            const ProductBrowser::Hint choose{makeText(L"Choose"), PopupSide::k_rightRising, pick.get()};
            browser.emplace(*screen, ProductBrowser::Controls{{arrow(100)}, {arrow(600)}, pick.get()},
                            ProductBrowser::Layout{.count = 4,
                                                   .moveTimeByDistance = true,
                                                   .hints = {browse, choose},
                                                   .hintsAtEnd = {choose},
                                                   .changed = [this] { changes += allowed(); }});
        });
    }

    /// What may be clicked now: previous, pick, next.
    std::string controls() const
    {
        const ProductBrowser::Controls& c = browser->controls();
        return std::string{c.previous[0]->button().isEnabled() ? '<' : '-', pick->isEnabled() ? 'o' : '-',
                           c.next[0]->button().isEnabled() ? '>' : '-'};
    }

    std::size_t hints() const
    {
        return static_cast<std::size_t>(std::ranges::count_if(screen->children(), [](const FHandle<FWidget>& child) {
            return dynamic_cast<const MessagePopup*>(child.get()) != nullptr;
        }));
    }

    /// The same, as the browser tells it.
    std::string allowed() const
    {
        return {browser->leads(-1) ? '<' : '-', browser->canPick() ? 'o' : '-', browser->leads(1) ? '>' : '-'};
    }

    void settle() { game.advance(4000); }

    GameRun game;
    BrowsingGame* screen = nullptr;
    FHandle<FButton> pick;
    std::optional<ProductBrowser> browser;
    /// The controls each time the browser said they changed.
    std::string changes;
};

} // namespace

TEST_F(ProductBrowserTest, ArrowsLeadOnlyToProductsNotTakenAndWakeWhenTheCameraRests)
{
    game.run([&] {
        browser->take(0);
        browser->open();
    });
    EXPECT_EQ(controls(), "---") << "nothing is live while the camera moves";
    settle();
    EXPECT_EQ(browser->current(), 1u);
    EXPECT_EQ(screen->getCurrentView(), screen->getView(2));
    EXPECT_EQ(controls(), "-o>");
    EXPECT_EQ(hints(), 2u);

    game.run([&] {
        browser->take(2);
        browser->next();
    });
    game.advance(1900);
    EXPECT_TRUE(browser->isMoving()) << "passing a product takes a second more";
    game.advance(300);
    EXPECT_EQ(browser->current(), 3u);
    EXPECT_EQ(controls(), "<o-");
    EXPECT_EQ(hints(), 1u) << "the hints for the end of the row";

    changes.clear();
    game.run([&] { browser->take(3); });
    EXPECT_EQ(controls(), "<--");
    EXPECT_EQ(changes, "<--");
    game.run([&] { browser->previous(); });
    settle();
    EXPECT_EQ(browser->current(), 1u);
    EXPECT_EQ(controls(), "-o-");
    EXPECT_EQ(browser->firstFree(), 1u);
    EXPECT_EQ(browser->takenCount(), 3u);
}

TEST_F(ProductBrowserTest, AMoveThatClosingOvertakesArrivesToNothing)
{
    game.run([&] { browser->open(); });
    settle();
    game.run([&] { browser->next(); });
    game.advance(300);
    game.run([&] {
        browser->close();
        screen->clearPopups();
        browser->take(browser->current());
    });
    settle();
    EXPECT_EQ(browser->current(), 1u);
    EXPECT_EQ(controls(), "---");
    EXPECT_EQ(hints(), 0u);
    EXPECT_EQ(changes.substr(changes.size() - 3), "---") << "a closed browser says so, and nothing after";

    // Looking on with the controls closed, and opening again where the first free product is.
    std::string steps;
    game.run([&] { browser->lookAt(3, [&] { steps += 'a'; }); });
    settle();
    EXPECT_EQ(steps, "a");
    EXPECT_EQ(controls(), "---");
    game.run([&] { browser->open(); });
    settle();
    EXPECT_EQ(browser->current(), 0u);
    EXPECT_EQ(controls(), "-o>");
}
