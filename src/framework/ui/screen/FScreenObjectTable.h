#pragma once

#include "framework/ui/FText.h"
#include "framework/ui/screen/ScreenFile.h"

#include <map>
#include <mutex>

class FAsset;

/// The assets and texts of the banks that are loaded, by id. Any thread may call.
class FScreenObjectTable {
public:
    using Object = std::variant<FHandle<FAsset>, FHandle<std::wstring>>;

    /// An id that is already there keeps its object, and stays until it has been removed as often as it was added.
    void add(ScreenFile::ObjectId id, Object object);
    void remove(ScreenFile::ObjectId id);
    bool contains(ScreenFile::ObjectId id) const;

    /// An id that is missing, or names the other kind of object, is a failure.
    FHandle<FAsset> findAsset(ScreenFile::ObjectId id) const { return find<FAsset>(id); }
    FText findSecondary(ScreenFile::ObjectId id) const { return find<std::wstring>(id); }
    /// Changes the words for everyone who holds the text.
    void rewriteText(ScreenFile::ObjectId id, std::wstring words) { *find<std::wstring>(id) = std::move(words); }

    template <class Asset>
    FHandle<Asset> findAsset(ScreenFile::ObjectId id) const
    {
        auto asset = std::dynamic_pointer_cast<Asset>(findAsset(id));
        if (!asset)
            failWrongKind(id);
        return asset;
    }

private:
    struct Entry {
        Object object;
        int count = 0;
    };

    template <class Kind>
    FHandle<Kind> find(ScreenFile::ObjectId id) const
    {
        const Object object = findObject(id);
        if (!std::holds_alternative<FHandle<Kind>>(object))
            failWrongKind(id);
        return std::get<FHandle<Kind>>(object);
    }
    Object findObject(ScreenFile::ObjectId id) const;
    [[noreturn]] static void failWrongKind(ScreenFile::ObjectId id);

    mutable std::mutex m_mutex;
    std::map<ScreenFile::ObjectId, Entry> m_entries;
};
