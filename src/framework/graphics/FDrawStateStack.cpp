#include "framework/graphics/FDrawStateStack.h"

void FDrawStateStack::push(const FContainerTransform& container, FSize screen)
{
    m_states.push_back(FDrawState::compose(container, top(), screen));
}

void FDrawStateStack::pop()
{
    if (!m_states.empty())
        m_states.pop_back();
}

FClippedQuad FDrawStateStack::buildClippedQuad(FPointF origin, FPointF size, const FMatrix3& placement) const
{
    FMatrix3 toScreen = FMatrix3{{size.x, 0}, {0, size.y}, origin} * placement;
    if (top())
        toScreen = toScreen * top()->composedMatrix;
    const FClipPolygon whole = FClipPolygon::placed({1, 1}, toScreen);
    // Under a scale of zero there is no inverse, and no outline to use it on.
    return {top() ? top()->clip.intersect(whole) : whole, toScreen.inverse().value_or(FMatrix3())};
}
