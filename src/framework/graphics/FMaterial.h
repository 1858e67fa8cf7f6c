#pragma once

#include "framework/core/FHandle.h"
#include "platform/DrawingDevice.h"

#include <atomic>
#include <mutex>

class FPixmap;

/// The texture of one pixmap, which keeps it for as long as its pixels stay the same. Any thread may make or destroy
/// one; the pixels go to the device when they are first drawn, unless `prepareTexture` sent them before. Once they are
/// there, the pixmap may let its own go.
class FMaterial final {
public:
    /// The pixmap's material, made now if it has none. Empty when it has no pixels; a failure unless they are BGRA.
    static FHandle<FMaterial> of(FPixmap& pixmap);

    /// From the root pixmap whose material this is, held locked. Null when the device refuses; the next call tries
    /// again. Main thread only.
    const platform::Texture* texture(platform::DrawingDevice& device, FPixmap& root);
    /// Makes the texture now, on any thread, where the device can do that beside the drawing: so that the first frame
    /// that draws the pixmap need not.
    void prepareTexture(platform::DrawingDevice& device, FPixmap& root);
    bool hasTexture() const;
    /// The size of the texture: the pixmap's stored pixels, which a trimmed picture has fewer of than its canvas. 0
    /// until the texture is made, and again once it is let go.
    int width() const;
    int height() const;
    /// The next draw makes the texture again, from the root's pixels: the same for as long as the material lives, and
    /// decoded again if they were let go. Any thread.
    void releaseTexture();
    /// While it is kept, by any number of holders, the frames do not let its texture go for being left undrawn: for a
    /// picture that is seldom on display but must then be drawn at once. `releaseTexture` still lets it go.
    void keepTexture() { ++m_keepers; }
    void stopKeepingTexture() { --m_keepers; }
    bool isTextureKept() const { return m_keepers > 0; }

private:
    /// Unless the texture is made, makes it from the root's pixels with `create`, under the lock, and lets the pixmap's
    /// own go once it is.
    template <typename Create>
    const platform::Texture* makeTexture(FPixmap& root, Create create);

    mutable std::mutex m_mutex;
    std::unique_ptr<platform::Texture> m_texture;
    int m_width = 0;
    int m_height = 0;
    /// The texture once made, for the draws that find it without the mutex.
    std::atomic<const platform::Texture*> m_made = nullptr;
    std::atomic<int> m_keepers = 0;
};
