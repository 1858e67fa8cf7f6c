#pragma once

#include "framework/core/FMath.h"
#include "framework/files/Bytes.h"
#include "platform/Geometry.h"

#include <cstdint>
#include <string>

/// A ".mdl" file: a pool of vertex data, and meshes that pick from it. Faces that are seen counter-clockwise are
/// the front ones. Texture coordinates start at the picture's top-left corner.
struct ModelFile {
    /// Binds one position, and its normal, to one, two or three bones. The weight of a single bone is 1.
    struct SkinRecord {
        std::uint16_t position = 0;
        std::uint16_t boneCount = 1;
        std::array<std::uint16_t, 3> bones{};
        std::array<float, 3> weights{1, 0, 0};

        friend bool operator==(const SkinRecord&, const SkinRecord&) = default;
    };

    enum Blend : std::int32_t {
        k_untextured = 0,
        k_textured = 1,
        k_textureAlpha = 2, ///< The texture alone decides what shows through.
        k_additive = 3,     ///< Never lit.
        k_sphereMap = 4,
        k_twoCoordinates = 5, ///< Drawn as k_untextured.
    };

    struct Mesh {
        Blend blend = k_textured;
        std::vector<std::uint16_t> vertexIndices;     ///< For each vertex, its position and normal in the pool.
        std::vector<std::uint16_t> colorIndices;      ///< None, or one for each vertex.
        std::vector<std::uint16_t> coordinateIndices; ///< Likewise.
        std::vector<std::uint16_t> triangleIndices;   ///< Three of the mesh's vertices make a triangle.
        std::string material;

        friend bool operator==(const Mesh&, const Mesh&) = default;
    };

    std::vector<FVector3> positions;
    std::vector<FVector3> normals;     ///< One for each position.
    std::vector<std::uint32_t> colors; ///< 0xAARRGGBB
    std::vector<FPointF> coordinates;
    std::vector<SkinRecord> skin; ///< In any order; the file has them by number of bones.
    FMatrix4 localMatrix;
    std::uint32_t attachBoneHash = 0;  ///< The bone that a rigid model moves with, or 0.
    std::uint32_t attachModelHash = 0; ///< The model of the same stage whose place it takes, or 0.
    std::vector<Mesh> meshes;
    bool transparent = false; ///< Drawn after the opaque models, farthest first.

    static ModelFile read(ByteView bytes);
    Bytes write() const;
    /// Only the vertex pool and the skin, with which every model file opens and which the effect-shaded model shares;
    /// the rest is left empty. `end` gets the offset of the first byte after them.
    static ModelFile readSkin(ByteView bytes, std::size_t& end);
    /// The pool and the skin alone, as `readSkin` reads them.
    Bytes writeSkin() const;
    friend bool operator==(const ModelFile&, const ModelFile&) = default;
};
