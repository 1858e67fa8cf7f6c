#pragma once

#include "framework/graphics/FClipPolygon.h"
#include "framework/graphics/FMatrix3.h"

/// How a container places its children. They are rotated, then scaled, about the pivot, and then moved.
struct FContainerTransform {
    FRect rect; ///< In the parent's coordinates.
    FPoint contentOffset;
    FPoint pivot;    ///< In the container's coordinates.
    float angle = 0; ///< In degrees, counter-clockwise.
    FPointF scale{1, 1};
};

/// One level of nesting: where a container's children land on the screen, and what they may cover there. The clip
/// is the container's rectangle as its parent places it; its own rotation and scale apply to its children only.
struct FDrawState {
    enum ClipKind { k_whole = 1, k_cut = 2, k_nothingVisible = 3 };

    /// Without a parent, the container stands on a screen of that size.
    static FDrawState compose(const FContainerTransform& container, const FDrawState* parent, FSize screen);

    FMatrix3 originMatrix;   ///< To the container's top-left corner in its parent's coordinates.
    FMatrix3 localMatrix;    ///< From the children's coordinates to the parent's.
    FMatrix3 composedMatrix; ///< From the children's coordinates to the screen.
    /// The inverses of the two. Where a scale of zero flattens the container, its own is the identity.
    FMatrix3 inverseLocal;
    FMatrix3 inverseComposed;
    FClipPolygon clip;
    ClipKind clipKind = k_nothingVisible;
    /// The children stand on the screen as they are: nothing moves, turns or scales them.
    bool isIdentity = true;
};
