#include "framework/scene/formats/SceneModelFile.h"

#include "framework/scene/formats/Encoding.h"

namespace {

void checkIndices(const std::vector<std::uint16_t>& indices, std::size_t limit, const char* cause)
{
    FDebug::checkFile(std::ranges::all_of(indices, [limit](std::size_t index) { return index < limit; }), cause);
}

void checkMesh(const SceneModelFile::Mesh& mesh, const SceneModelFile::Pool& pool)
{
    const std::size_t vertexCount = mesh.pointMap.size();
    FDebug::checkFile(mesh.colorMap.size() <= vertexCount && mesh.coordinateMap.size() <= vertexCount,
                      "a mesh has more colours or texture coordinates than vertices");
    checkIndices(mesh.pointMap, pool.points, "a vertex names no point");
    checkIndices(mesh.colorMap, pool.colors, "a vertex names no colour");
    checkIndices(mesh.coordinateMap, pool.coordinates, "a vertex names no texture coordinates");
    checkIndices(mesh.indices, vertexCount, "an index names no vertex");
    if (mesh.strip)
        FDebug::checkFile(mesh.indices.size() >= 2, "a strip has fewer than two indices");
    else
        FDebug::checkFile(mesh.triangleCount <= mesh.indices.size() / 3, "a list has more triangles than indices");
}

} // namespace

template <class Coder>
static void code(Coder& coder, SceneModelFile::Mesh& mesh)
{
    coder(mesh.kept);
    const std::size_t vertexCount = coder.count(mesh.pointMap);
    const std::size_t colorCount = coder.count(mesh.colorMap);
    const std::size_t coordinateCount = coder.count(mesh.coordinateMap);
    const std::size_t indexCount = coder.count(mesh.indices);
    coder(mesh.triangleCount, mesh.strip);
    coder.elements(mesh.pointMap, vertexCount);
    coder.elements(mesh.colorMap, colorCount);
    coder.elements(mesh.coordinateMap, coordinateCount);
    coder.elements(mesh.indices, indexCount);
}

template <class Coder>
static void code(Coder& coder, SceneModelFile& file, const SceneModelFile::Pool& pool)
{
    // Only the reader checks, so that tests can write the files that it must refuse.
    constexpr bool reading = std::is_same_v<Coder, Decoder>;
    coder(file.world);
    const std::size_t meshCount = coder.count(file.meshes);
    const std::size_t materialCount = coder.count(file.materials);
    if (reading)
        FDebug::checkFile(materialCount >= meshCount, "a mesh has no material");
    coder(file.boneHash, file.linkHash);
    for (std::size_t i = 0; i < meshCount; ++i) {
        code(coder, elementAt(file.meshes, i));
        if (reading)
            checkMesh(file.meshes[i], pool);
    }
    coder.elements(file.materials, materialCount);
    coder(file.inFront);
}

SceneModelFile SceneModelFile::read(ByteView bytes, const Pool& pool)
{
    // Only the effect-shaded library reads these.
    return decodeWith<SceneModelFile>(bytes, ReaderOf::k_sceneLibrary, pool);
}

Bytes SceneModelFile::write() const
{
    return encode(*this, Pool{});
}
