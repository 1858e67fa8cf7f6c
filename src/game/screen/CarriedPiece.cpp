#include "game/screen/CarriedPiece.h"

#include "framework/graphics/FGraphModule.h"
#include "game/app/VLVOOnlineUserInterface.h"

#include <algorithm>

void CarriedPiece::pickUp(const FHandle<FWidget>& piece, FPoint pointer, std::optional<FSize> size)
{
    if (m_piece)
        putBack();
    m_piece = piece;
    m_homeRect = piece->getRect();
    m_home = piece->getParent();
    m_homeFront = nullptr;
    if (m_home) {
        const auto& siblings = m_home->children();
        const auto at = std::ranges::find(siblings, piece);
        if (at != siblings.end() && at + 1 != siblings.end())
            m_homeFront = *(at + 1);
    }
    m_ignoredInput = piece->ignoresInput();
    piece->setIgnoreInput(true);
    piece->reparent(&m_layer);
    m_size = m_homeRect.size();
    follow(pointer, size);
    piece->bringToFront();

    service<FGraphModule>().clipCursor(FRect::at(m_layer.getScreenPosition(), m_layer.getSize()));
    getApplication().changeCursor(CursorType::k_grab);
}

void CarriedPiece::follow(FPoint pointer, std::optional<FSize> size)
{
    if (!m_piece)
        return;
    m_size = size.value_or(m_size);
    m_centre = m_layer.mapFromAncestor(pointer);
    m_piece->setRect(FRect::around(m_centre, m_size));
}

FPoint CarriedPiece::screenPosition() const
{
    return m_layer.mapToScreen(m_layer.mapToParent(FRect::around(m_centre, m_size).topLeft()));
}

FHandle<FWidget> CarriedPiece::letGo()
{
    FHandle<FWidget> piece = m_piece;
    release();
    return piece;
}

void CarriedPiece::putBack()
{
    if (!m_piece)
        return;
    m_piece->reparent(m_home);
    m_piece->setRect(m_homeRect);
    if (m_homeFront)
        m_piece->placeBehind(m_homeFront);
    release();
}

void CarriedPiece::release()
{
    if (!m_piece)
        return;
    m_piece->setIgnoreInput(m_ignoredInput);
    m_piece = nullptr;
    service<FGraphModule>().releaseCursorClip();
    getApplication().restoreDefaultCursor();
}
