#include "framework/scene/formats/ModelFile.h"

#include "framework/scene/formats/Encoding.h"

namespace {

void checkIndices(const std::vector<std::uint16_t>& indices, std::size_t limit, const char* cause)
{
    FDebug::checkFile(std::ranges::all_of(indices, [limit](std::size_t index) { return index < limit; }), cause);
}

/// Whole: a normal for each position, and every skin record on one. The effect-shaded models are read as their
/// software skin takes them: it does without the normals past the end of theirs, and skips records on no position.
enum class Pool { k_whole, k_asSkinned };

template <class Coder>
void codePool(Coder& coder, ModelFile& file, Pool pool)
{
    const std::size_t positionCount = coder.count(file.positions);
    const std::size_t normalCount = coder.count(file.normals);
    const std::size_t colorCount = coder.count(file.colors);
    const std::size_t coordinateCount = coder.count(file.coordinates);
    FDebug::checkFile(pool == Pool::k_asSkinned || normalCount == positionCount,
                      "there must be a normal for each position");
    coder.elements(file.positions, positionCount);
    coder.elements(file.normals, normalCount);
    coder.elements(file.colors, colorCount);
    coder.elements(file.coordinates, coordinateCount);
}

template <class Coder>
void codeSkin(Coder& coder, ModelFile& file, Pool pool)
{
    using Record = ModelFile::SkinRecord;
    std::ranges::stable_sort(file.skin, {}, &Record::boneCount);
    std::array<std::uint32_t, 3> runs{};
    for (const Record& record : file.skin) {
        FDebug::check(record.boneCount >= 1 && record.boneCount <= runs.size(), "a vertex has one to three bones");
        ++runs[record.boneCount - 1u];
    }
    coder(runs);

    std::size_t next = 0;
    for (std::size_t boneCount = 1; boneCount <= runs.size(); ++boneCount)
        for (std::size_t i = 0; i < runs[boneCount - 1]; ++i) {
            Record& record = elementAt(file.skin, next++);
            record.boneCount = static_cast<std::uint16_t>(boneCount);
            coder(record.position);
            FDebug::checkFile(pool == Pool::k_asSkinned || record.position < file.positions.size(),
                              "a skin record names no position");
        }
    for (Record& record : file.skin)
        for (std::uint16_t& bone : std::span(record.bones).first(record.boneCount))
            coder(bone);
    for (Record& record : file.skin)
        for (float& weight : std::span(record.weights).first(record.boneCount > 1 ? record.boneCount : 0))
            coder(weight);
}

/// The sections that the two kinds of model share.
template <class Coder>
void codeSkinSections(Coder& coder, ModelFile& file, Pool pool = Pool::k_whole)
{
    codePool(coder, file, pool);
    codeSkin(coder, file, pool);
}

template <class Coder>
void codeMesh(Coder& coder, ModelFile::Mesh& mesh)
{
    coder.reserved(4);
    coder(mesh.blend);
    const std::size_t vertexCount = coder.count(mesh.vertexIndices);
    const std::size_t colorCount = coder.count(mesh.colorIndices);
    const std::size_t coordinateCount = coder.count(mesh.coordinateIndices);
    const std::size_t indexCount = coder.count(mesh.triangleIndices);
    auto triangleCount = static_cast<std::uint32_t>(indexCount / 3);
    coder(triangleCount);
    coder.reserved(4);

    FDebug::checkFile(mesh.blend >= ModelFile::k_untextured && mesh.blend <= ModelFile::k_twoCoordinates,
                      "unknown blend mode");
    FDebug::checkFile((colorCount == 0 || colorCount == vertexCount) &&
                          (coordinateCount == 0 || coordinateCount == vertexCount),
                      "a mesh has colours or coordinates for only some of its vertices");
    FDebug::checkFile(triangleCount <= indexCount / 3, "a mesh has more triangles than indices for them");

    coder.elements(mesh.vertexIndices, vertexCount);
    coder.elements(mesh.colorIndices, colorCount);
    coder.elements(mesh.coordinateIndices, coordinateCount);
    coder.elements(mesh.triangleIndices, indexCount);
    mesh.triangleIndices.resize(std::size_t{3} * triangleCount);
}

void checkMesh(const ModelFile::Mesh& mesh, const ModelFile& file)
{
    checkIndices(mesh.vertexIndices, file.positions.size(), "a vertex names no position");
    checkIndices(mesh.colorIndices, file.colors.size(), "a vertex names no colour");
    checkIndices(mesh.coordinateIndices, file.coordinates.size(), "a vertex names no texture coordinates");
    checkIndices(mesh.triangleIndices, mesh.vertexIndices.size(), "a triangle names no vertex");
}

} // namespace

template <class Coder>
static void code(Coder& coder, ModelFile& file)
{
    codeSkinSections(coder, file);
    coder(file.localMatrix);
    const std::size_t meshCount = coder.count(file.meshes);
    const std::size_t materialCount = coder.count(file.meshes);
    FDebug::checkFile(materialCount == meshCount, "there must be a material for each mesh");
    coder(file.attachBoneHash, file.attachModelHash);

    for (std::size_t i = 0; i < meshCount; ++i) {
        codeMesh(coder, elementAt(file.meshes, i));
        checkMesh(file.meshes[i], file);
    }
    for (ModelFile::Mesh& mesh : file.meshes)
        coder(mesh.material);
    coder(file.transparent);
}

ModelFile ModelFile::readSkin(ByteView bytes, std::size_t& end)
{
    Decoder decoder(bytes, ReaderOf::k_sceneLibrary);
    ModelFile file;
    codeSkinSections(decoder, file, Pool::k_asSkinned);
    end = decoder.position();
    return file;
}

Bytes ModelFile::writeSkin() const
{
    Encoder encoder;
    ModelFile copy = *this;
    codeSkinSections(encoder, copy, Pool::k_asSkinned);
    return encoder.take();
}

ModelFile ModelFile::read(ByteView bytes)
{
    return decode<ModelFile>(bytes);
}

Bytes ModelFile::write() const
{
    return encode(*this);
}
