#pragma once

#include "framework/core/Hash.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FRenderContext3D.h"
#include "framework/scene/FSceneResourceCache.h"
#include "platform/DrawingDevice.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

/// A cache over files that the test adds, and a render context, with its shading, whose device draws nothing.
class MaterialRig : public testing::Test {
protected:
    MaterialRig()
    {
        m_renderContext.m_device = m_device.get();
        m_renderContext.m_effect.load(*m_device);
    }

    void addPng(const std::string& name, const Bitmap& image)
    {
        m_context.addFile(name, encodePng(image, PngChannels::k_colorAndAlpha));
    }
    template <class File>
    void add(const std::string& name, const File& file)
    {
        m_context.addFile(name, file.write());
    }

    /// Adds the file cut short every `step` bytes, and returns the names of those pieces and of a missing file.
    std::vector<std::string> addPiecesOf(const Bytes& file, std::size_t step, const std::string& extension)
    {
        std::vector<std::string> names{"missing" + extension};
        for (std::size_t size = 0; size < file.size(); size += step) {
            names.push_back("short" + std::to_string(size) + extension);
            m_context.addFile(names.back(), ByteView(file).first(size));
        }
        return names;
    }

    template <class Resource>
    Resource* load(std::string_view name)
    {
        return m_cache.getOrCreate<Resource>(name);
    }
    /// Adds no reference.
    template <class Resource>
    Resource* find(std::string_view name) const
    {
        return m_cache.find<Resource>(ResourceKey::of(hashName(name)));
    }

    TestContext m_context;
    FSceneResourceCache m_cache{service<FFileModule>()};
    std::unique_ptr<platform::DrawingDevice> m_device = platform::makeBlindDevice();
    FRenderContext3D m_renderContext;
};
