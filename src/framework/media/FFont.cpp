#include "framework/media/FFont.h"

#include "framework/media/text/FFontModule.h"

namespace {

thread_local std::vector<FHandle<FPixmap>>* t_gatheredAtlases = nullptr;

} // namespace

FFont::AtlasGathering::AtlasGathering(std::vector<FHandle<FPixmap>>& atlases)
    : m_outer(std::exchange(t_gatheredAtlases, &atlases))
{
}

FFont::AtlasGathering::~AtlasGathering()
{
    t_gatheredAtlases = m_outer;
}

bool FFont::AtlasGathering::take(const FHandle<FPixmap>& atlas)
{
    if (!t_gatheredAtlases)
        return false;
    t_gatheredAtlases->push_back(atlas);
    return true;
}

int FFontMetrics::findKerning(wchar_t first, wchar_t second) const
{
    const auto found = kerning.find(kerningKey(first, second));
    return found != kerning.end() ? found->second : 0;
}

const FGlyph* FFontMetrics::findGlyph(wchar_t code) const
{
    const auto found = glyphs.find(code);
    return found != glyphs.end() ? &found->second : nullptr;
}

void FFont::readDescription(BigEndianReader& reader)
{
    reader.readUChar(); // Reserved.
}

void FFont::setGlyphs(FHandle<FPixmap> atlas, FFontMetrics metrics)
{
    if (metrics.scale < 1)
        FDebug::corruptedFile().raise("m_atlasScale ({}) >= 1", metrics.scale);

    const std::lock_guard lock(mutex());
    m_atlas = std::move(atlas);
    m_metrics = std::move(metrics);
    markLoaded();
}

FHandle<FPixmap> FFont::atlas()
{
    const auto lock = lockLoaded();
    return m_atlas;
}

int FFont::getLineHeight(float spacing)
{
    return static_cast<int>(spacing * static_cast<float>(lineBox().height()) / static_cast<float>(scale()));
}

std::optional<FGlyph> FFont::findGlyph(wchar_t code)
{
    const auto lock = lockLoaded();
    const FGlyph* glyph = m_metrics.findGlyph(code);
    return glyph ? std::optional(*glyph) : std::nullopt;
}

int FFont::kerning(wchar_t first, wchar_t second)
{
    const auto lock = lockLoaded();
    return m_metrics.findKerning(first, second);
}

FAssetLoaderInterface* FFont::chooseLoader()
{
    return &service<FFontModule>();
}

void FFont::releaseData()
{
    m_atlas.reset();
    m_metrics = {};
}

std::unique_lock<std::recursive_mutex> FFont::lockLoaded()
{
    std::unique_lock lock(mutex());
    ensureLoaded();
    return lock;
}
