#pragma once

#include "framework/core/FMath.h"
#include "framework/files/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

/// What an effect-shaded model file holds after the vertex pool and the skin that it shares with ".mdl"
/// (`ModelFile::readSkin`): where the model stands, what it hangs on, its meshes and the materials they draw with.
/// Mesh i draws with material i, so there are at least as many materials as meshes.
struct SceneModelFile {
    /// One drawable piece: its vertices pick a point (with its normal), a colour and texture coordinates from the
    /// pool, and its indices name vertices, as a strip or as a list of triangles.
    struct Mesh {
        std::uint32_t kept = 0;                   ///< Carried along, never used.
        std::vector<std::uint16_t> pointMap;      ///< One for each vertex.
        std::vector<std::uint16_t> colorMap;      ///< For the first vertices; none leaves the mesh without colours.
        std::vector<std::uint16_t> coordinateMap; ///< Likewise for texture coordinates.
        std::vector<std::uint16_t> indices;
        std::uint32_t triangleCount = 0; ///< What a list draws; a strip draws one fewer than each index past the first.
        bool strip = false;

        friend bool operator==(const Mesh&, const Mesh&) = default;
    };

    /// How much the pool before it holds, which the maps must stay within.
    struct Pool {
        std::size_t points = 0;
        std::size_t colors = 0;
        std::size_t coordinates = 0;
    };

    FMatrix4 world;
    std::uint32_t boneHash = 0; ///< The bone of the skeleton that the model hangs on, or 0.
    std::uint32_t linkHash = 0; ///< The model whose world matrix it copies, or 0.
    std::vector<Mesh> meshes;
    std::vector<std::string> materials;
    bool inFront = false; ///< Drawn over what is nearer.

    /// A map or an index that leaves its array, a list with more triangles than its indices hold, a strip of fewer
    /// than two indices, or fewer materials than meshes: the file is corrupted.
    static SceneModelFile read(ByteView bytes, const Pool& pool);
    /// Checks nothing, so that tests can make what the reader refuses.
    Bytes write() const;
    friend bool operator==(const SceneModelFile&, const SceneModelFile&) = default;
};
