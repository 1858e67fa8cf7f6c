#pragma once

#include "framework/core/FProcessModule.h"
#include "framework/graphics/FEngineInterface.h"
#include "framework/graphics/FRenderer.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

enum WindowMode {
    k_modeFullScreen = 0,
    k_modeWindowed = 1,
    k_modeWindowedResizable = 2,
    k_modeDesktop = 3, ///< Covers the desktop without counting as full screen. Only as the mode to start in.
};

/// Opens the window and the drawing device, and draws the frames of the FFrameSource service. Any thread may call
/// it, except where a function says otherwise: changes are posted to the main thread.
class FGraphModule final : public FModule, private FMainLoopListener {
public:
    static constexpr std::size_t k_pointerCount = 4;

    explicit FGraphModule(std::unique_ptr<FEngineInterface> engine = {});
    ~FGraphModule() override;

    /// Always: the module offers its operations even before it has started.
    static constexpr bool isAvailable() { return true; }
    /// No frame is drawn until this has been called, which the application does after a replay of the call queue.
    void setReady() { m_ready = true; }

    /// Before the module starts, this chooses the mode to start in. A mode that the system refuses changes nothing.
    void setWindowMode(WindowMode mode);
    WindowMode getWindowMode() const { return m_windowMode; }
    bool isFullScreen() const;
    /// The size of the client area; the picture is scaled to it. Ignored in full screen.
    void setWindowSize(FSize size);
    /// The size of the picture itself.
    void setResolution(FSize size);
    FSize getVirtualSize() const { return m_virtualSize; }
    bool isWidescreen() const;
    /// The part of the client area that shows the picture. Main thread only.
    FRect getViewport() const;

    void showWindow();
    void minimizeWindow();
    /// Returns once the window has closed. Stopping the module closes it too.
    void destroyWindow();

    /// Gives the window, and those opened after, its icon: a picture for each size that it has.
    void setWindowIcon(const std::vector<FHandle<FPixmap>>& sizes);
    /// Keeps the mouse inside a rectangle of the picture.
    void clipCursor(const FRect& area);
    void releaseCursorClip();

    /// Empty while no window is open. Main thread only.
    const FHandle<FRenderer>& getRenderer() const { return m_renderer; }
    /// Gives an image its material, and makes its texture now, as `prepareTexture` does.
    void createMaterial(const FHandle<FPixmap>& image);
    /// Sends the pixels of a decoded image to the device now, on this thread, where the device can do that beside the
    /// frames; otherwise they still go when it is first drawn.
    void prepareTexture(FPixmap& image);
    /// Frees the textures that have died since the last frame began, on this thread, where the device can do that
    /// beside the frames, and counts the video memory anew.
    void releaseTexturesAside();

    /// Pictures that follow the pointers, for a frame source that draws its own. Main thread only.
    void setPointerImage(std::size_t pointer, FHandle<FPixmap> image, FPoint hotspot);
    void setPointerImagePosition(std::size_t pointer, FPoint position);
    /// A hidden pointer keeps its picture and follows its position, but is not drawn. Each is shown at first.
    void setPointerImageVisible(std::size_t pointer, bool visible);
    void drawPointerImages(FRenderer& renderer) const;
    /// Where the offsets rest: there every texel of an unscaled image lies on its own pixel.
    static constexpr FPointF k_restingPixelOffsets{-0.5f, 0.5f};
    /// Moves everything that the renderer draws but rectangle edges from the next frame on, by the offsets' distance
    /// from their rest, in pixels of the picture, with y counted upwards.
    void setPixelOffsets(float x, float y);
    FPointF getPixelOffsets() const { return m_pixelOffsets; }

    /// A hold on the scene that callers may share between threads: while one has it, others that ask for it wait. Any
    /// thread may let it go, which hands it to one waiter. The frames do not take it.
    void acquireSceneLock();
    void releaseSceneLock();
    void lockScene() { acquireSceneLock(); }
    void unlockScene() { releaseSceneLock(); }
    /// Returns once nobody holds it, without keeping it.
    void waitSceneUnlocked();

    /// What the device can do, known once the module has started.
    int maxTextureSize() const { return m_features.maxTextureSize; }
    bool hasHardwareRasterization() const { return m_features.hardwareRasterization; }
    bool supportsD16Depth() const { return m_features.depth16; }
    /// Of each pixel that is drawn.
    static constexpr int bitsPerPixel() { return 32; }
    /// A heading line and an end line, for a report of the machine.
    static std::string describeFeatures() { return "Drawing features\nEnd of drawing features"; }
    /// In bytes; 64 MB when the driver does not tell.
    int videoMemory() const;
    /// From 0, for 12 MB at most, to 5, for more than 260 MB.
    static int classifyVideoMemory(int bytes);
    /// The class of this machine's video memory.
    int videoMemoryClass() const { return classifyVideoMemory(videoMemory()); }

    /// Draws and presents a frame now, as the main loop does, unless the device has lost the display. Main thread only.
    void onPaint() override;
    /// Once more than 2000 ms have passed since it last looked, a full-screen window that no longer covers its
    /// screen, which may have changed its size, takes the whole screen again; a minimised one is left. The main loop
    /// calls it after each pass. Main thread only.
    void checkDisplayMode(int elapsedMs);

private:
    struct PointerImage {
        FHandle<FPixmap> image;
        FPoint hotspot;
        FPoint position;
        bool visible = true;
    };

    struct SceneHold {
        std::mutex mutex;
        std::condition_variable freed;
        bool held = false;
    };
    struct FrameRate {
        std::int64_t since = 0;
        int frames = 0;
        int framesPerSecond = 0;
    };

    void startHook() override;
    void onEventsPumped(int elapsedMs) override { checkDisplayMode(elapsedMs); }
    void stopHook() override { closeWindow(); }

    void post(FThreadedModule::Job job);
    void openWindow();
    void openDevice();
    void closeWindow();
    /// The renderer that the frames draw with, at the pixel offsets set so far.
    void createRenderer();
    void applyWindowMode(WindowMode mode);
    void renderFrame();
    void countFrame();
    void countVideoMemory();
    void applyPixelOffsets();

    platform::Window& m_window;
    platform::DrawingDevice& m_device;
    std::unique_ptr<FEngineInterface> m_engine;
    FHandle<FRenderer> m_renderer;
    platform::DeviceFeatures m_features;
    std::array<PointerImage, k_pointerCount> m_pointerImages;
    FrameRate m_frameRate;
    int m_modeCheckElapsed = 0;
    std::atomic<std::int64_t> m_countedVideoMemory = 0;
    std::atomic<WindowMode> m_windowMode = k_modeWindowed;
    std::atomic<FSize> m_virtualSize = k_screenSize;
    std::atomic<bool> m_started = false;
    std::atomic<bool> m_ready = false;
    std::atomic<FPointF> m_pixelOffsets = k_restingPixelOffsets;
    std::atomic<bool> m_pixelOffsetsChanged = false;
    SceneHold m_sceneHold;
};
