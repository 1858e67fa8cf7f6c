#pragma once

#include "framework/files/Bytes.h"
#include "framework/scene/formats/FTrack.h"

#include <cstdint>

/// A colour channel of a vertex-colour animation: its byte track's values are the channel's weight, and its colour keys
/// the colours that it lays over the slots that they name.
using FColorChannel = FByteTrack;

/// A vertex-colour animation: colour slots, each starting from one of the skin's base colours, channels that fade
/// colours of their own over them, and keyed vertices that take one colour for each key frame. Each mesh lists the
/// vertices that each slot and each keyed vertex paint.
struct VertexColorAnimationFile {
    using Rgb = std::array<std::uint8_t, 3>;

    /// A run of slots of one mesh, numbered on from where the previous run ended.
    struct SlotRun {
        std::uint8_t skipped = 0;                      ///< Slots between the previous run and this one.
        std::vector<std::vector<std::uint32_t>> slots; ///< For each slot, the vertices it paints; at most 255.

        friend bool operator==(const SlotRun&, const SlotRun&) = default;
    };

    struct Mesh {
        bool hasSlots = false;
        std::vector<SlotRun> runs; ///< Only when it has slots.
        /// For each keyed vertex, the mesh's vertices that show its colour.
        std::vector<std::vector<std::uint32_t>> keyedVertices;

        friend bool operator==(const Mesh&, const Mesh&) = default;
    };

    std::vector<std::uint32_t> slotSources; ///< For each slot, the base colour that it starts from.
    std::vector<FColorChannel> channels;    ///< Each fades its colour keys over the slots that they name.
    std::vector<Mesh> meshes;
    std::uint32_t keyedVertexCount = 0;
    std::vector<float> keyFrames; ///< Ascending; shared by all keyed vertices.
    /// For each keyed vertex, a colour for each key frame; none when there are no key frames.
    std::vector<std::vector<Rgb>> keyedColors;

    static VertexColorAnimationFile read(ByteView bytes);
    Bytes write() const;
    friend bool operator==(const VertexColorAnimationFile&, const VertexColorAnimationFile&) = default;
};
