#pragma once

#include "framework/media/FPixmap.h"
#include "framework/media/image/Bitmap.h"
#include "support/Failures.h"
#include "support/Printers.h"
#include "support/TestContext.h"

/// A context with the loader modules, and a folder in which other programs make and read files.
class MediaTest : public testing::Test {
protected:
    MediaTest();

    /// An asset as a screen file makes it: it knows its file, and has not loaded it.
    template <class Asset>
    static FHandle<Asset> makeAsset(std::string name, Bytes content, unsigned flags = 0)
    {
        auto asset = makeHandle<Asset>();
        asset->setFlags(flags);
        asset->setFile(makeMemoryFile(std::move(name), std::move(content)));
        return asset;
    }

    static FHandle<FPixmap> loadPixmap(std::string name, Bytes content)
    {
        return makeHandle<FPixmap>(makeMemoryFile(std::move(name), std::move(content)));
    }

    /// Runs ffmpeg with these arguments, the last of which is the file to make, and returns that file.
    Bytes ffmpeg(const std::string& arguments) const;
    /// The same for a first input that is `picture`.
    Bytes ffmpeg(const Bitmap& picture, const std::string& arguments) const;
    Bytes cjpeg(const Bitmap& picture, const std::string& options = "") const;

    const TemporaryFolder& folder() const { return m_context.home(); }

private:
    TestContext m_context;
};

/// Gradients, hard edges and noise, in colour and in alpha.
Bitmap makeBusyPicture(FSize size, unsigned seed = 1);
Bitmap fromBgra(FSize size, ByteView bytes);
Bitmap pictureOf(FPixmap& pixmap);
/// The largest difference in any channel; 256 if the sizes differ.
int difference(const Bitmap& a, const Bitmap& b);
