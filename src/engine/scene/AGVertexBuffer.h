#pragma once

#include "framework/scene/formats/ModelFile.h"

#include <span>

class AGSkin;

/// The positions and normals that the meshes of a model share, and their skinning.
class AGVertexBuffer {
public:
    struct Point {
        FVector3 position;
        FVector3 normal;
    };

    AGVertexBuffer() = default;
    explicit AGVertexBuffer(const ModelFile& file);

    bool hasSkin() const { return !m_records.empty(); }
    std::size_t bonesNeeded() const { return m_bonesNeeded; }

    /// How `skin` goes about it. Both ways give the same bits.
    enum class Way {
        k_plain,
        k_wide, ///< Eight floats at a time, where the processor can.
    };
    /// The wide way where the processor has the instructions for it.
    static Way fastestWay();

    /// Points that no record names stay where they were modelled. The skeleton must have the bones needed.
    void skin(const AGSkin& skeleton, Way way = fastestWay());
    /// As last skinned.
    const std::vector<Point>& points() const { return m_points; }
    /// The lowest and the highest corner of a box that holds all the points, as last skinned.
    std::pair<FVector3, FVector3> bounds() const { return m_bounds; }
    /// The same for those points alone, as last skinned.
    std::pair<FVector3, FVector3> boundsOf(std::span<const std::uint16_t> points) const;

private:
    std::vector<Point> m_points;
    std::pair<FVector3, FVector3> m_bounds;
    /// Of the points that no record names, which stay where they were modelled.
    std::pair<FVector3, FVector3> m_unskinnedBounds;
    std::vector<Point> m_rest;
    std::vector<ModelFile::SkinRecord> m_records;
    std::size_t m_bonesNeeded = 0;
};
