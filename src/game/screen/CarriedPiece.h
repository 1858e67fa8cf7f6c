#pragma once

#include "framework/ui/widgets/FWidgetContainer.h"

#include <optional>

/// A piece that the player picks up with the pointer and carries to where it is to go, as a chip to the top of a
/// board. While it is carried the grab cursor shows, the pointer cannot leave the screen, and the piece takes no input,
/// so that it never catches the pointer that it follows. It rides over everything else on a layer that covers the
/// screen, usually the screen itself.
///
///     m_carried.pickUp(m_chips[top], event.position);     // onPointerDown
///     m_carried.follow(event.position);                   // onPointerMove
///     fits ? m_carried.letGo() : m_carried.putBack();     // onPointerUp
///
/// Positions are the screen's, as the pointer's events give them.
class CarriedPiece {
public:
    explicit CarriedPiece(FWidgetContainer& layer) : m_layer(layer) {}

    /// Takes the piece from where it lies, centred on the pointer, at its own size or at another.
    void pickUp(const FHandle<FWidget>& piece, FPoint pointer, std::optional<FSize> size = {});
    /// Centred on the pointer; a piece that grows or shrinks on the way is given its new size.
    void follow(FPoint pointer, std::optional<FSize> size = {});
    /// The piece stays on the layer where it was let go, for the game to take on from there; the cursor and the
    /// pointer are free again.
    FHandle<FWidget> letGo();
    /// A refused drop: the piece goes back to where it was picked up, as it was there.
    void putBack();

    bool isCarrying() const { return m_piece != nullptr; }
    const FHandle<FWidget>& piece() const { return m_piece; }
    /// Where the piece has its top left corner.
    FPoint screenPosition() const;

private:
    void release();

    FWidgetContainer& m_layer;
    FHandle<FWidget> m_piece;
    FWatched<FWidgetContainer> m_home;
    /// The sibling that lay in front of it at home, so that it goes back to its depth too.
    FWatched<FWidget> m_homeFront;
    FRect m_homeRect;
    FPoint m_centre;
    /// Its size as carried, which its rectangle may not show yet.
    FSize m_size;
    bool m_ignoredInput = false;
};
