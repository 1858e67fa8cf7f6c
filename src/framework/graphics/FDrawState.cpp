#include "framework/graphics/FDrawState.h"

FDrawState FDrawState::compose(const FContainerTransform& container, const FDrawState* parent, FSize screen)
{
    const FMatrix3 enclosing = parent ? parent->composedMatrix : FMatrix3();
    const FPointF origin = toFloat(container.rect.topLeft());
    const FPointF pivot = toFloat(container.pivot);
    FMatrix3 scaling{{container.scale.x, 0}, {0, container.scale.y}};
    scaling.translation = pivot - scaling.turn(pivot) + origin - toFloat(container.contentOffset);

    FDrawState state;
    state.originMatrix = FMatrix3{.translation = origin};
    state.localMatrix = FMatrix3::rotation(container.angle, pivot) * scaling;
    state.composedMatrix = state.localMatrix * enclosing;
    state.inverseLocal = state.localMatrix.inverse().value_or(FMatrix3());
    state.inverseComposed = parent ? parent->inverseComposed * state.inverseLocal : state.inverseLocal;
    state.isIdentity = state.composedMatrix == FMatrix3();
    if (parent && parent->clipKind == k_nothingVisible)
        return state;

    const FPointF size = toFloat({container.rect.width(), container.rect.height()});
    const FClipPolygon outline = FClipPolygon::placed(size, state.originMatrix * enclosing);
    state.clip = (parent ? parent->clip : FClipPolygon(FRect::at({}, screen))).intersect(outline);
    if (!state.clip.isEmpty())
        state.clipKind = state.clip == outline ? k_whole : k_cut;
    return state;
}
