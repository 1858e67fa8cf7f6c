#include "framework/scene/formats/VertexColorAnimationFile.h"

#include "framework/scene/formats/Encoding.h"

using File = VertexColorAnimationFile;

namespace {

/// Runs, until one that skips nothing and has no slot.
template <class Coder>
void codeRuns(Coder& coder, std::vector<File::SlotRun>& runs)
{
    for (std::size_t i = 0;; ++i) {
        const bool isNew = i == runs.size(); // Always, when reading; the end, when writing.
        File::SlotRun& run = elementAt(runs, i);
        auto slotCount = static_cast<std::uint8_t>(run.slots.size());
        FDebug::check(isNew || (run.slots.size() <= 255 && (run.skipped != 0 || slotCount != 0)),
                      "a run of slots has 1 to 255 slots, or skips some");
        coder(run.skipped, slotCount);
        if (run.skipped == 0 && slotCount == 0) {
            runs.pop_back();
            return;
        }
        for (std::size_t slot = 0; slot < slotCount; ++slot)
            coder(elementAt(run.slots, slot));
    }
}

} // namespace

template <class Coder>
static void code(Coder& coder, File& file)
{
    coder(file.slotSources, file.channels);
    const std::size_t meshCount = coder.count(file.meshes);
    for (std::size_t i = 0; i < meshCount; ++i)
        coder(elementAt(file.meshes, i).hasSlots);
    for (File::Mesh& mesh : file.meshes)
        if (mesh.hasSlots)
            codeRuns(coder, mesh.runs);

    coder(file.keyedVertexCount, file.keyFrames);
    checkKeyFrames(file.keyFrames);
    // Without key frames there are no colours to read, and nothing to bound the count by.
    if (!file.keyFrames.empty())
        for (std::size_t vertex = 0; vertex < file.keyedVertexCount; ++vertex)
            coder.elements(elementAt(file.keyedColors, vertex), file.keyFrames.size());
    for (File::Mesh& mesh : file.meshes)
        for (std::size_t vertex = 0; vertex < file.keyedVertexCount; ++vertex)
            coder(elementAt(mesh.keyedVertices, vertex));
}

VertexColorAnimationFile VertexColorAnimationFile::read(ByteView bytes)
{
    // Only the effect-shaded library reads these.
    return decodeWith<VertexColorAnimationFile>(bytes, ReaderOf::k_sceneLibrary);
}

Bytes VertexColorAnimationFile::write() const
{
    return encode(*this);
}
