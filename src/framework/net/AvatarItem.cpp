#include "framework/net/AvatarItem.h"

#include "framework/core/FDebug.h"
#include "framework/files/FXmlSerializer.h"

namespace {

/// Serializes the fields that the document's mask for a kind of record asks for.
class MaskedFields {
public:
    MaskedFields(FXmlSerializer& xml, int recordKind) : m_xml(xml), m_mask(xml.fieldMask(recordKind))
    {
        FDebug::check(m_mask.has_value(), "No field mask for an avatar item record");
    }

    bool has(int field) const { return (*m_mask & field) != 0; }

    template <class Value>
    void serialize(int field, std::string_view key, Value& value) const
    {
        if (has(field))
            m_xml.serialize(key, value);
    }

    /// A list that is read keeps nothing of its old records, not even the fields that their mask leaves out.
    template <class Record>
    void serialize(int field, std::string_view key, std::vector<Record>& records) const
    {
        if (!has(field))
            return;
        if (m_xml.isReading())
            records.clear();
        m_xml.serialize(key, records);
    }

private:
    FXmlSerializer& m_xml;
    std::optional<int> m_mask;
};

} // namespace

void AvatarItemResource::serialize(FXmlSerializer& xml)
{
    const MaskedFields fields(xml, k_recordKind);
    fields.serialize(k_id, "id_resource", id);
    fields.serialize(k_type, "id_type_resource", type);
    fields.serialize(k_fileName, "file_name", fileName);
    fields.serialize(k_filePrefix, "file_prefix", filePrefix);
    fields.serialize(k_fileChecksum, "file_checksum", fileChecksum);
    fields.serialize(k_fileSize, "file_size", fileSize);
}

void AvatarItemPalette::serialize(FXmlSerializer& xml)
{
    const MaskedFields fields(xml, k_recordKind);
    fields.serialize(k_id, "id_palette", id);
    fields.serialize(k_type, "id_type_palette", type);
    fields.serialize(k_resource, "id_palette_resource", resource.id);
    fields.serialize(k_color, "r", color.r);
    fields.serialize(k_color, "g", color.g);
    fields.serialize(k_color, "b", color.b);
    if (fields.has(k_color) && xml.isReading())
        color.a = 255;
}

void AvatarItemSilhouette::serialize(FXmlSerializer& xml)
{
    xml.serialize("id_silhouette", id);
    xml.serialize("description", descriptionText);
}

void AvatarItemProvenance::serialize(FXmlSerializer& xml)
{
    xml.serialize("id_provenance_relatif", relativeId);
    xml.serialize("id_type_provenance", type);
}

void AvatarItem::serialize(FXmlSerializer& xml)
{
    const MaskedFields fields(xml, k_recordKind);
    fields.serialize(k_id, "id_item", id);
    fields.serialize(k_model, "id_model", model);
    fields.serialize(k_store, "id_store", store);
    fields.serialize(k_category, "id_item_category", category);
    fields.serialize(k_brand, "id_brand", brand);
    fields.serialize(k_nameText, "name", nameText);
    fields.serialize(k_sex, "id_sex", sex);
    fields.serialize(k_silhouette, "id_silhouette", silhouette.id);
    fields.serialize(k_rarity, "id_rarity", rarity);
    fields.serialize(k_game, "id_game", game);
    fields.serialize(k_cost, "cost", cost);
    fields.serialize(k_promotionCount, "cntpromo", promotionCount);
    fields.serialize(k_previewResource, "id_resource_preview", previewResource);
    fields.serialize(k_palettes, "list_id_palettes", palettes);
    fields.serialize(k_quantity, "qty", quantity);
    if (fields.has(k_provenance))
        provenance.serialize(xml);
    fields.serialize(k_resources, "list_resources", resources);
}
