#include "framework/graphics/FGraphModule.h"

#include "framework/core/FCallQueue.h"
#include "framework/core/FContext.h"
#include "framework/core/FLog.h"
#include "framework/graphics/FFrameSource.h"
#include "framework/graphics/FMaterial.h"
#include "framework/graphics/StatisticsOverlay.h"
#include "framework/media/FPixmap.h"
#include "framework/net/FMonitorModule.h"

#include <algorithm>

namespace {

constexpr int k_megabyte = 1 << 20;

platform::WindowStyle styleOf(WindowMode mode)
{
    switch (mode) {
    case k_modeWindowed: return platform::WindowStyle::k_fixed;
    case k_modeWindowedResizable: return platform::WindowStyle::k_resizable;
    case k_modeFullScreen:
    case k_modeDesktop: break;
    }
    return platform::WindowStyle::k_fullScreen;
}

} // namespace

FGraphModule::FGraphModule(std::unique_ptr<FEngineInterface> engine)
    : FModule(ModuleLevel::k_graphics),
      m_window(context().window()),
      m_device(*context().platform().drawingDevice),
      m_engine(std::move(engine))
{
    provide<FGraphModule>(*this);
}

FGraphModule::~FGraphModule()
{
    closeWindow();
    if (m_engine)
        m_engine->shutdown();
}

void FGraphModule::startHook()
{
    m_started = true;
    openWindow();
    m_features = m_device.features();
    if (!m_features.hardwareRasterization)
        FDebug::Failure(FMessage::k_graphicsStart).raise("hardwareAccelerated");
    if (m_engine)
        m_engine->init(m_device);

    createRenderer();
    if (auto* source = findService<FFrameSource>())
        source->setRenderer(m_renderer);
    service<FProcessModule>().addListener(*this, *this);
}

void FGraphModule::createRenderer()
{
    m_renderer = makeHandle<FRenderer>(m_device);
    applyPixelOffsets();
}

void FGraphModule::openWindow()
{
    // The window opens in the mode wanted, or small where the system refuses that, and works either way.
    const WindowMode wanted = m_windowMode.exchange(k_modeWindowed);
    try {
        if (m_window.open(context().product().displayName, m_virtualSize, styleOf(wanted)))
            m_windowMode = wanted;
        else if (styleOf(wanted) == platform::WindowStyle::k_fullScreen)
            frameworkLog.write("The display refused full screen: the game plays in a window");
        openDevice();
    } catch (const std::runtime_error& error) {
        FDebug::Failure(FMessage::k_graphicsDrawing).raise("Could not create the drawing device! ({})", error.what());
    }
}

void FGraphModule::openDevice()
{
    try {
        m_device.open(m_window);
    } catch (const std::runtime_error& error) {
        // A driver that cannot draw over the whole screen may still draw in a window; it gets that one more try.
        if (m_windowMode != k_modeFullScreen || !m_window.setStyle(styleOf(k_modeWindowed)))
            throw;
        m_windowMode = k_modeWindowed;
        m_device.open(m_window);
        frameworkLog.write("The driver cannot draw over the whole screen ({}): the game plays in a window",
                           error.what());
    }
}

void FGraphModule::closeWindow()
{
    if (m_renderer) {
        if (auto* source = findService<FFrameSource>())
            source->setRenderer({});
        m_renderer.reset();
    }
    m_pointerImages = {};
    m_device.close();
    countVideoMemory();
    if (m_window.isOpen()) {
        m_window.confinePointer(std::nullopt);
        m_window.close();
    }
}

/// A job that finds no window is dropped.
void FGraphModule::post(FThreadedModule::Job job)
{
    const auto ifOpen = [this, job = std::move(job)] {
        if (m_window.isOpen())
            job();
    };
    service<FProcessModule>().postJob(ifOpen, lifeWatch());
}

void FGraphModule::setWindowMode(WindowMode mode)
{
    if (!m_started)
        m_windowMode = mode;
    else if (mode != k_modeDesktop)
        post([this, mode] { applyWindowMode(mode); });
}

void FGraphModule::applyWindowMode(WindowMode mode)
{
    if (mode == m_windowMode)
        return;
    if (m_window.setStyle(styleOf(mode)))
        m_windowMode = mode;
    else if (mode == k_modeFullScreen)
        frameworkLog.write("The display refused full screen: the game stays in a window");
}

bool FGraphModule::isFullScreen() const
{
    const FSize size = m_virtualSize;
    return m_windowMode == k_modeFullScreen && size.width >= k_screenSize.width && size.height >= k_screenSize.height;
}

void FGraphModule::setWindowSize(FSize size)
{
    post([this, size] {
        if (styleOf(m_windowMode) != platform::WindowStyle::k_fullScreen)
            m_window.setClientSize(size);
    });
}

void FGraphModule::setResolution(FSize size)
{
    FDebug::check(!size.isEmpty(), "The picture must have a size");
    m_virtualSize = size;
    post([this, size] { m_window.setPictureSize(size); });
    setWindowSize(size);
}

bool FGraphModule::isWidescreen() const
{
    const FSize size = m_virtualSize;
    return size.width * k_screenSize.height > size.height * k_screenSize.width;
}

FRect FGraphModule::getViewport() const
{
    return m_window.viewport();
}

void FGraphModule::showWindow()
{
    post([this] { m_window.show(); });
}

void FGraphModule::minimizeWindow()
{
    post([this] { m_window.minimize(); });
}

void FGraphModule::destroyWindow()
{
    // The main thread may be waiting for the scene lock, to draw.
    std::optional<FSceneLock::Released> released;
    if (auto* queue = findService<FCallQueue>(); queue && queue->sceneLock().isHeldByCaller())
        released.emplace(queue->sceneLock());
    service<FProcessModule>().postJobAndWait([this] { closeWindow(); }, lifeWatch());
}

void FGraphModule::setWindowIcon(const std::vector<FHandle<FPixmap>>& sizes)
{
    std::vector<platform::IconImage> icon;
    for (const FHandle<FPixmap>& picture : sizes) {
        const std::lock_guard lock(picture->rootPixmap().mutex());
        const PixelRecord& pixels = picture->pixelData();
        icon.push_back({.size = pixels.size, .pixels = pixels.argbFromTop(pixels.size)});
    }
    // Unlike the other changes, this one waits for a window that has not opened yet.
    service<FProcessModule>().postJob([this, icon = std::move(icon)] { m_window.setIcon(icon); }, lifeWatch());
}

void FGraphModule::clipCursor(const FRect& area)
{
    post([this, area] { m_window.confinePointer(area); });
}

void FGraphModule::releaseCursorClip()
{
    post([this] { m_window.confinePointer(std::nullopt); });
}

void FGraphModule::createMaterial(const FHandle<FPixmap>& image)
{
    if (image)
        prepareTexture(*image);
}

void FGraphModule::prepareTexture(FPixmap& image)
{
    FPixmap& root = image.rootPixmap();
    const std::lock_guard lock(root.mutex());
    if (const FHandle<FMaterial> material = FMaterial::of(root))
        material->prepareTexture(m_device, root);
}

void FGraphModule::releaseTexturesAside()
{
    m_device.releaseAside();
    countVideoMemory();
}

void FGraphModule::setPointerImage(std::size_t pointer, FHandle<FPixmap> image, FPoint hotspot)
{
    m_pointerImages.at(pointer).image = std::move(image);
    m_pointerImages.at(pointer).hotspot = hotspot;
}

void FGraphModule::setPointerImagePosition(std::size_t pointer, FPoint position)
{
    m_pointerImages.at(pointer).position = position;
}

void FGraphModule::setPointerImageVisible(std::size_t pointer, bool visible)
{
    m_pointerImages.at(pointer).visible = visible;
}

void FGraphModule::drawPointerImages(FRenderer& renderer) const
{
    for (const PointerImage& pointer : m_pointerImages) {
        if (pointer.visible)
            renderer.drawImageAt(pointer.image, pointer.position - pointer.hotspot);
    }
}

void FGraphModule::setPixelOffsets(float x, float y)
{
    // The renderer belongs to the main thread, which takes the offset up as its next frame begins.
    m_pixelOffsets = FPointF{x, y};
    m_pixelOffsetsChanged = true;
}

void FGraphModule::applyPixelOffsets()
{
    const FPointF offsets = m_pixelOffsets;
    // The renderer counts y downwards, and from nothing.
    m_renderer->setPixelOffset({offsets.x - k_restingPixelOffsets.x, k_restingPixelOffsets.y - offsets.y});
}

void FGraphModule::acquireSceneLock()
{
    std::unique_lock lock(m_sceneHold.mutex);
    m_sceneHold.freed.wait(lock, [this] { return !m_sceneHold.held; });
    m_sceneHold.held = true;
}

void FGraphModule::releaseSceneLock()
{
    {
        const std::lock_guard lock(m_sceneHold.mutex);
        m_sceneHold.held = false;
    }
    m_sceneHold.freed.notify_all();
}

void FGraphModule::waitSceneUnlocked()
{
    std::unique_lock lock(m_sceneHold.mutex);
    m_sceneHold.freed.wait(lock, [this] { return !m_sceneHold.held; });
}

int FGraphModule::videoMemory() const
{
    if (m_features.videoMemory <= 0)
        return 64 * k_megabyte;
    return static_cast<int>(std::min<std::int64_t>(m_features.videoMemory, std::numeric_limits<int>::max()));
}

int FGraphModule::classifyVideoMemory(int bytes)
{
    constexpr std::array k_classLimits{12, 32, 68, 132, 260};
    return static_cast<int>(
        std::ranges::count_if(k_classLimits, [=](int limit) { return bytes > limit * k_megabyte; }));
}

void FGraphModule::onPaint()
{
    if (!m_renderer || (!m_ready && !context().showStatistics))
        return;
    // A device that has lost the display draws nothing until it can be reset, and the paint that resets it draws
    // nothing either: the next one does, or tries the reset again.
    switch (m_device.readiness()) {
    case platform::DeviceReadiness::k_lost: return;
    case platform::DeviceReadiness::k_resettable: m_device.reset(); return;
    case platform::DeviceReadiness::k_ready: break;
    }
    if (m_pixelOffsetsChanged.exchange(false))
        applyPixelOffsets();
    m_renderer->beginFrame(m_window.pictureSize());
    if (m_ready)
        renderFrame();
    // The application may have closed the window.
    if (!m_renderer)
        return;

    countFrame();
    countVideoMemory();
    if (context().showStatistics)
        drawStatistics(*m_renderer, statisticsText(FMemoryManager::figures(), m_frameRate.framesPerSecond));
    try {
        m_device.present();
    } catch (const std::runtime_error& error) {
        FDebug::Failure(FMessage::k_graphicsDrawing).raise("({}) Cannot end the frame!", error.what());
    }
}

void FGraphModule::checkDisplayMode(int elapsedMs)
{
    constexpr int k_checkPeriodMs = 2000;
    m_modeCheckElapsed += elapsedMs;
    if (m_modeCheckElapsed <= k_checkPeriodMs)
        return;
    m_modeCheckElapsed %= k_checkPeriodMs;
    if (m_window.isOpen() && !m_window.isMinimized() && isFullScreen() &&
        m_window.clientSize() != m_window.screenSize())
        m_window.setStyle(platform::WindowStyle::k_fullScreen);
}

void FGraphModule::renderFrame()
{
    std::optional<FCallQueue::Ownership> ownership;
    if (auto* queue = findService<FCallQueue>())
        ownership.emplace(*queue);
    if (m_engine)
        m_engine->tick();
    if (auto* source = findService<FFrameSource>()) {
        source->updateFrame();
        source->drawFrame();
    }
}

void FGraphModule::countFrame()
{
    constexpr int k_secondMs = 1000;
    if (auto* monitor = findService<FMonitorModule>())
        monitor->onFrame();
    ++m_frameRate.frames;
    const std::int64_t now = context().now();
    if (const std::int64_t span = now - m_frameRate.since; span >= k_secondMs)
        m_frameRate = {.since = now, .framesPerSecond = static_cast<int>(m_frameRate.frames * k_secondMs / span)};
}

void FGraphModule::countVideoMemory()
{
    const std::int64_t inUse = m_device.videoMemoryInUse();
    FMemoryManager::countVideoMemory(inUse - m_countedVideoMemory.exchange(inUse));
}
