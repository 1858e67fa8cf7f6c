#pragma once

#include "framework/core/FColor.h"

#include <string>
#include <vector>

class FXmlSerializer;

/// The records of the online avatar shop, which the network's item event brings (`FNetworkListener::onAvatarItem`).
/// The game keeps no catalogue of them.
///
/// A record with a `k_recordKind` serializes only the fields of the mask that the document has for that kind
/// (`FXmlSerializer::setFieldMask`), and fails without one.

struct AvatarItemResource {
    static constexpr int k_recordKind = -999997;
    enum Field {
        k_id = 0x1,
        k_type = 0x2,
        k_fileName = 0x4,
        k_filePrefix = 0x8,
        k_fileChecksum = 0x10,
        k_fileSize = 0x20,
    };

    void serialize(FXmlSerializer& xml);
    friend bool operator==(const AvatarItemResource&, const AvatarItemResource&) = default;

    int id = -1;
    int type = -1;
    std::wstring fileName;
    std::wstring filePrefix;
    std::wstring fileChecksum;
    int fileSize = 0;
};

struct AvatarItemPalette {
    static constexpr int k_recordKind = -999998;
    enum Field { k_id = 0x1, k_type = 0x2, k_color = 0x4, k_resource = 0x8 };

    /// The colour goes without its alpha, and is read as opaque. Of the resource only the id goes.
    void serialize(FXmlSerializer& xml);
    friend bool operator==(const AvatarItemPalette&, const AvatarItemPalette&) = default;

    int id = -1;
    int type = -1;
    FColor color = k_black;
    AvatarItemResource resource;
};

struct AvatarItemSilhouette {
    void serialize(FXmlSerializer& xml);
    friend bool operator==(const AvatarItemSilhouette&, const AvatarItemSilhouette&) = default;

    int id = 0;
    int descriptionText = 0;
};

struct AvatarItemProvenance {
    void serialize(FXmlSerializer& xml);
    friend bool operator==(const AvatarItemProvenance&, const AvatarItemProvenance&) = default;

    int relativeId = 0;
    int type = 0;
};

struct AvatarItem {
    static constexpr int k_recordKind = -1000000;
    enum Field {
        k_id = 0x1,
        k_store = 0x2,
        k_category = 0x4,
        k_brand = 0x8,
        k_nameText = 0x10,
        k_sex = 0x20,
        k_silhouette = 0x40,
        k_rarity = 0x80,
        k_game = 0x100,
        k_cost = 0x200,
        k_promotionCount = 0x400,
        k_previewResource = 0x800,
        k_palettes = 0x1000,
        k_quantity = 0x2000,
        k_provenance = 0x4000,
        k_resources = 0x8000,
        k_model = 0x10000,
    };

    /// Of the silhouette only the id goes.
    void serialize(FXmlSerializer& xml);
    friend bool operator==(const AvatarItem&, const AvatarItem&) = default;

    int id = 0;
    int model = 0;
    int store = 0;
    int category = 0;
    int brand = 0;
    int nameText = 0;
    int sex = 0;
    AvatarItemSilhouette silhouette;
    int rarity = 0;
    int game = 0;
    int cost = 0;
    int promotionCount = 0;
    int previewResource = 0;
    int quantity = 0;
    std::vector<AvatarItemPalette> palettes;
    AvatarItemProvenance provenance;
    std::vector<AvatarItemResource> resources;
};
