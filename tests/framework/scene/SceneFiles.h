#pragma once

#include "framework/files/FFileModule.h"
#include "framework/scene/FSceneResourceCache.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/SceneModelFile.h"

#include <gtest/gtest.h>

/// A cache over files that a test adds as it goes.
class SceneFiles : public testing::Test {
protected:
    void addFile(const std::string& name, Bytes bytes) { m_files.mount(makeMemoryFile(name, std::move(bytes))); }

    /// Writes the file under the name, and loads it as a shared resource.
    template <class Resource, class File>
    Resource& load(const std::string& name, const File& file)
    {
        addFile(name, file.write());
        return *m_cache.getOrCreate<Resource>(name);
    }
    template <class Resource>
    Resource& load(const std::string& name)
    {
        return *m_cache.getOrCreate<Resource>(name);
    }

    FFileModule m_files;
    FSceneResourceCache m_cache{m_files};
};

/// The vertex pool and skin of the points, then the rest of a model file.
inline Bytes modelBytes(const ModelFile& points, const SceneModelFile& rest)
{
    Bytes bytes = points.writeSkin();
    const Bytes tail = rest.write();
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

/// The file cut short at each of its sizes.
inline std::vector<Bytes> damagedCopies(const Bytes& bytes)
{
    std::vector<Bytes> copies;
    for (std::size_t size = 0; size < bytes.size(); ++size)
        copies.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    return copies;
}
