#pragma once

#include "framework/core/FMath.h"
#include "framework/files/Bytes.h"
#include "framework/scene/formats/ModelFile.h"

#include <span>

class FSkeleton;

/// A model's points as its file gives them, with the bones that move each, and the points and normals that the
/// last `deform` made of them. The meshes pick their vertices from here; the vertex colours are the base that
/// vertex-colour animations start from.
class FSoftwareSkin {
public:
    /// Reads the vertex pool and the skin with which a model file opens, and gives the offset of what follows
    /// them. A damaged section is a file-corrupted failure, and leaves the skin as it was.
    std::size_t read(ByteView bytes);

    /// Moves each point that has bones by their skinning matrices, blended by its weights, and its normal by their
    /// normal matrices. Points of no bone, and those that name a bone the skeleton lacks, keep what they had;
    /// before the first deform that is where the file put them.
    void deform(const FSkeleton& skeleton);
    /// How many times `deform` has written the outputs; a mesh copies them when this has moved since it last
    /// looked. Zero for a skin that no bone moves.
    std::uint64_t deformations() const { return m_deformations; }
    bool hasDeformed() const { return m_deformations != 0; }

    std::span<const FVector3> positions() const { return m_file.positions; }
    std::span<const FVector3> normals() const { return m_file.normals; }
    std::span<const std::uint32_t> colors() const { return m_file.colors; }
    std::span<const FPointF> coordinates() const { return m_file.coordinates; }
    /// One for each position, but none at all when no point has bones.
    std::span<const FVector3> deformedPositions() const { return m_deformedPositions; }
    std::span<const FVector3> deformedNormals() const { return m_deformedNormals; }

private:
    ModelFile m_file;
    std::vector<FVector3> m_deformedPositions;
    std::vector<FVector3> m_deformedNormals;
    std::uint64_t m_deformations = 0;
};
