#pragma once

#include "framework/graphics/FDrawState.h"

#include <vector>

/// A rectangle as it lands on the screen.
struct FClippedQuad {
    FClipPolygon outline;
    /// Takes a point of the screen to (s, t), which run from 0 to 1 across and down the whole rectangle.
    FMatrix3 toParameters;
};

/// The drawing states of the containers that are being drawn, innermost on top.
class FDrawStateStack {
public:
    void push(const FContainerTransform& container, FSize screen);
    void pop();
    void clear() { m_states.clear(); }
    /// Null when the stack is empty.
    const FDrawState* top() const { return m_states.empty() ? nullptr : &m_states.back(); }

    /// A rectangle in the top state's coordinates, which `placement` may turn first.
    FClippedQuad buildClippedQuad(FPointF origin, FPointF size, const FMatrix3& placement = {}) const;

private:
    std::vector<FDrawState> m_states;
};
