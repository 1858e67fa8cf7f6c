#pragma once

#include "framework/core/FHandle.h"
#include "framework/files/Bytes.h"

#include <string>

class AGResourceManager;

enum class AGResourceType {
    k_modelAnimation = 1,
    k_skinAnimation = 2,
    k_material = 3,
    k_texture = 4,
    k_camera = 6,
    k_light = 7,
    k_model = 8,
    k_skin = 9,
    k_textureAnim = 10,
};

/// Base of all that the engine reads from a file. It lives for as long as someone holds it.
class AGResource {
public:
    virtual ~AGResource() = default;
    AGResource(const AGResource&) = delete;
    AGResource& operator=(const AGResource&) = delete;

    /// The hash of the name that it was asked for by.
    std::uint32_t nameHash() const { return m_nameHash; }
    const std::string& path() const { return m_path; }

    /// The three parts of the path: with its closing slash, bare, and with its dot.
    std::string directory() const { return m_path.substr(0, nameStart()); }
    std::string baseName() const { return m_path.substr(nameStart(), extensionStart() - nameStart()); }
    std::string extension() const { return m_path.substr(extensionStart()); }

protected:
    AGResource() = default;

private:
    friend AGResourceManager;

    /// The directory, the base name and the extension are read from it as they are asked for.
    void setPath(std::string path) { m_path = std::move(path); }
    /// Reads the resource, and loads those that it names.
    virtual void load(ByteView bytes, AGResourceManager& resources) = 0;
    /// The slow part of reading that `load` may leave for later, so that it can be done beside that of others. Any
    /// thread may call it, at any time; after the first success it does nothing.
    virtual void decode() {}
    virtual bool isDecoded() const { return true; }

    std::size_t nameStart() const { return m_path.rfind('/') + 1; }
    std::size_t extensionStart() const
    {
        const std::size_t dot = m_path.rfind('.');
        return dot == std::string::npos || dot < nameStart() ? m_path.size() : dot;
    }

    std::string m_path;
    std::uint32_t m_nameHash = 0;
};
