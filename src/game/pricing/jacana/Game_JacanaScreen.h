#pragma once

#include "bindings/Game_JacanaScreenBinding.h"
#include "game/pricing/jacana/JacanaRules.h"
#include "game/screen/ProductBrowser.h"

#include <optional>

class BlinkingButton;
class ImageButton;

enum class JacanaPhase {
    k_JAStart,
    k_JASayProductIntro,
    k_JAScrollToProduct,
    k_JAShowProduct,
    k_JAChooseProduct,
    k_JASayPriceSelected,
    k_JAScrollPricesInOrder,
    k_JARevealPricesInOrder,
    k_JASayPrizeReveal,
    k_JAWinOrLose,
};

/// Three framed products on a gallery wall. The contestant looks at them one at a time and picks the one believed to
/// cost the most; the other two prices are told first, then the chosen one. The dearest, or one that ties with it in
/// whole dollars, wins all three.
class Game_JacanaScreen final : public PhasedGame<Game_JacanaScreenBinding, JacanaPhase> {
public:
    Game_JacanaScreen();

private:
    friend class JacanaPlayer;
    friend class JacanaPlayTest;
    using enum JacanaPhase;

    void startGame() override;
    void runPhase(JacanaPhase phase) override;

    JacanaGallery hangProducts();
    void makeArrows();
    void makeGlows();
    void showFrames(bool lit);
    void chooseProduct();
    /// The glow and the arrows follow the product in view while the contestant browses.
    void followBrowser();
    void selectProduct(std::size_t product);
    void sayPriceSelected();
    void revealNextPrice();
    void winOrLose();

    std::array<FHandle<ProductWidget>, k_jacanaProducts> m_productWidgets;
    ProductList m_items;
    JacanaGallery m_gallery = hangProducts();
    std::array<FHandle<ImageButton>, 2 * k_jacanaProducts> m_arrows;
    std::array<FHandle<BlinkingButton>, k_jacanaProducts> m_glows;
    std::optional<ProductBrowser> m_browser;
    /// The product being introduced.
    std::size_t m_current = 0;
    std::size_t m_selected = 0;
    std::array<std::size_t, k_jacanaProducts> m_revealOrder{};
    /// Which reveal line comes next, from 1 to 3.
    std::size_t m_revealLine = 1;
    /// The product whose glow blinks, while the contestant browses.
    std::optional<std::size_t> m_glowing;
};
