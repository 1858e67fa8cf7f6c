#pragma once

#include "framework/core/FGraphSceneObjectBase.h"
#include "framework/files/FFileEntry.h"

#include <atomic>
#include <mutex>

class FAssetLoaderInterface;

/// Base of pictures, fonts, sounds and videos. An asset knows its file from the start, but decodes it only when
/// someone first needs it, on that thread, through the loader of its format.
class FAsset : public FGraphSceneObjectBase {
public:
    enum class State { k_empty = 0, k_loading = 1, k_loaded = 4 };

    /// The flag bits of an asset's record in a screen file.
    enum Flag : unsigned {
        k_loadOnUse = 1,
        k_loadOnRequest = 2,
        k_streamed = 4,
    };

    ~FAsset() override;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    unsigned flags() const { return m_flags; }
    void setFlags(unsigned flags) { m_flags = flags; }
    bool isStreamed() const { return m_flags & k_streamed; }

    /// Names the file to load from, and loads nothing.
    void setFile(FFileHandle file);
    /// Loads from a stream or a file, at once unless the flags put that off.
    void setData(FStreamHandle stream);
    void attachFile(FFileHandle file);
    void attachNamedFile(std::string_view name);

    /// Null for an asset that loads from a stream, or from nothing.
    FFileHandle file() const;
    /// The name of its file or stream; empty for an asset that was made in memory.
    std::string name() const;
    /// In lower case and with its dot.
    std::string extension() const;
    /// What the loader decodes. It stands at its start when `decode` is called.
    FStreamHandle data() const;
    void setLoader(FAssetLoaderInterface* loader);

    /// Returns when the asset is loaded, or has nothing to load from. A failure names the file.
    virtual void ensureLoaded();
    /// Drops the decoded data; the next use decodes it again. Unless forced, it waits for the last user to leave.
    /// An asset that has nothing to load from keeps its data.
    virtual void unload(bool force = false);
    virtual bool isReady() const { return m_state == State::k_loaded; }

    /// Users are those who are showing or playing the asset.
    virtual void addUser();
    virtual void removeUser();
    /// Loads are counted: the first decodes the asset, and giving the last back unloads it.
    void acquireLoad();
    /// Counts as a load, but leaves the decoding to the first use.
    virtual void holdLoad();
    virtual void releaseLoad();

    /// Held while the asset loads or unloads. Its holder may take it again.
    std::recursive_mutex& mutex() const { return m_mutex; }

protected:
    FAsset();

    /// The loader for this asset's file, if it has not been given one.
    virtual FAssetLoaderInterface* chooseLoader() { return nullptr; }
    /// Frees what the loader decoded.
    virtual void releaseData() {}
    /// For an asset that is filled by hand instead of by a loader.
    void markLoaded() { setState(State::k_loaded); }
    /// While its loader fills it. Read with the asset's mutex held.
    bool isDecoding() const { return m_decoding; }
    /// The one it was given, or else the one it chooses; null if none.
    FAssetLoaderInterface* loader();

private:
    void setSource(FFileHandle file, FStreamHandle stream);
    void loadUnlessDeferred();
    void load();
    void setState(State state);

    mutable std::recursive_mutex m_mutex;
    std::atomic<State> m_state = State::k_empty;
    int m_id = 0;
    unsigned m_flags = 0;
    int m_users = 0;
    int m_loads = 0;
    bool m_decoding = false;
    bool m_unloadPending = false;
    FFileHandle m_file;
    FStreamHandle m_data;
    FAssetLoaderInterface* m_loader = nullptr;
};
