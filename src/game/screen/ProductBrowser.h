#pragma once

#include "game/screen/PricingGameScreen.h"

#include <functional>
#include <optional>
#include <vector>

class ImageButton;

/// A row of products that the contestant looks at one at a time, each under a view of its own: two arrows move the
/// camera to the next one that is not taken yet, and a pick button takes the one in view. The game decides what
/// taking means; the browser only keeps the controls true to what can be done.
///
/// While it is open, an arrow is enabled exactly when a product that is not taken lies that way, and the pick exactly
/// when the product in view is not taken and the camera stands still. Closing it disables everything, and a camera move
/// under way then arrives to nothing: a pick made while the camera moves cannot let the arrows come back.
class ProductBrowser {
    using Step = PricingGameScreen::Step;

public:
    struct Hint {
        FText text;
        PopupSide side;
        const FWidget* anchor;
    };

    struct Layout {
        std::size_t count = 0;
        /// Product i stands under view `firstView` + i.
        int firstView = 1;
        FTiming move{1000, EasingCurve::k_easeOut};
        /// Each product that the camera passes takes `move.ms`; else every move does.
        bool moveTimeByDistance = false;
        /// Shown each time the camera comes to rest while open: the first set while the next arrow leads somewhere,
        /// the second when it does not (an empty second set is the first).
        std::vector<Hint> hints;
        std::vector<Hint> hintsAtEnd;
        /// Runs whenever the controls change: as the camera sets off or comes to rest, as the product in view is taken
        /// and as the browser closes. For what marks the product in view.
        std::function<void()> changed;
    };

    struct Controls {
        /// One arrow for the whole row, or one at each product (whose state then follows the product it stands at).
        std::vector<ImageButton*> previous;
        std::vector<ImageButton*> next;
        FButton* pick = nullptr;
    };

    /// Takes the clicks of the arrows; the game keeps that of the pick.
    ProductBrowser(PricingGameScreen& game, Controls controls, Layout layout);

    /// Brings the controls to life at a product, by default the first not taken, after the camera has gone there.
    void open(std::optional<std::size_t> at = {});
    void close();
    /// Marks the product taken; an open browser then sets its controls again where it stands.
    void take(std::size_t product);
    /// Moves the camera to a product with the controls closed, then goes on.
    void lookAt(std::size_t product, Step arrived = PricingGameScreen::nothing);

    std::size_t current() const { return m_current; }
    const Controls& controls() const { return m_controls; }
    bool isOpen() const { return m_open; }
    bool isMoving() const { return m_moving; }
    bool isTaken(std::size_t product) const { return m_taken.at(product); }
    std::size_t takenCount() const;
    std::optional<std::size_t> firstFree() const;
    /// What the controls allow now, from the browser's own state: a widget read back in the same job may not have
    /// caught up with what was just set.
    bool canPick() const { return m_open && !m_moving && !m_taken.at(m_current); }
    bool leads(int direction) const { return m_open && !m_moving && nearestFree(m_current, direction).has_value(); }
    /// The nearest product not taken beyond `from`, by -1 or +1.
    std::optional<std::size_t> nearestFree(std::size_t from, int direction) const;

    void previous() { browse(-1); }
    void next() { browse(1); }

private:
    void browse(int direction);
    void moveTo(std::size_t product, Step arrived);
    void setControls();
    void disableControls();
    void showHints();

    PricingGameScreen& m_game;
    Controls m_controls;
    Layout m_layout;
    std::vector<bool> m_taken;
    std::size_t m_current = 0;
    bool m_open = false;
    bool m_moving = false;
    /// A move that a later move or `close` has overtaken arrives to nothing.
    int m_move = 0;
};
