#include "framework/net/AvatarItem.h"

#include "framework/files/FXmlSerializer.h"

#include <gmock/gmock.h>

#include <regex>

namespace {

constexpr int k_allFields = -1;

void setMasks(FXmlSerializer& xml, int itemFields)
{
    xml.setFieldMask(AvatarItem::k_recordKind, itemFields);
    xml.setFieldMask(AvatarItemPalette::k_recordKind, k_allFields);
    xml.setFieldMask(AvatarItemResource::k_recordKind, k_allFields);
}

std::string written(AvatarItem item, int fields)
{
    FXmlSerializer xml;
    setMasks(xml, fields);
    item.serialize(xml);
    return xml.toString();
}

TEST(AvatarItemTest, OnlyTheFieldsOfTheMaskAreWritten)
{
    AvatarItem item;
    item.id = 7;
    item.cost = 250;
    EXPECT_EQ(written(item, AvatarItem::k_id | AvatarItem::k_cost),
              "<root><id_item>7</id_item><cost>250</cost></root>");

    FXmlSerializer withoutMasks;
    EXPECT_ANY_THROW(item.serialize(withoutMasks));
}

/// The names of the elements, in the order they are written.
template <class Record>
std::string keysWritten(Record record, int fields)
{
    FXmlSerializer xml;
    xml.setFieldMask(AvatarItem::k_recordKind, k_allFields);
    xml.setFieldMask(Record::k_recordKind, fields);
    record.serialize(xml);
    const std::string text = xml.toString();
    std::string keys;
    const std::regex element(R"(<(\w+))");
    for (auto found = std::sregex_iterator(text.begin(), text.end(), element); found != std::sregex_iterator(); ++found)
        if ((*found)[1] != "root")
            keys += (keys.empty() ? "" : " ") + (*found)[1].str();
    return keys;
}

/// The bits and the order are those that the online service uses.
TEST(AvatarItemTest, EachFieldHasItsOwnBitAndAllAreWrittenInTheirOrder)
{
    const std::pair<int, std::string_view> itemFields[] = {
        {0x1, "id_item"},
        {0x10000, "id_model"},
        {0x2, "id_store"},
        {0x4, "id_item_category"},
        {0x8, "id_brand"},
        {0x10, "name"},
        {0x20, "id_sex"},
        {0x40, "id_silhouette"},
        {0x80, "id_rarity"},
        {0x100, "id_game"},
        {0x200, "cost"},
        {0x400, "cntpromo"},
        {0x800, "id_resource_preview"},
        {0x1000, "list_id_palettes"},
        {0x2000, "qty"},
        {0x4000, "id_provenance_relatif id_type_provenance"},
        {0x8000, "list_resources"},
    };
    std::string all;
    for (const auto& [bit, keys] : itemFields) {
        EXPECT_EQ(keysWritten(AvatarItem(), bit), keys) << bit;
        all += (all.empty() ? "" : " ") + std::string(keys);
    }
    EXPECT_EQ(keysWritten(AvatarItem(), k_allFields), all);

    for (const auto& [bit, keys] :
         {std::pair{0x1, "id_palette"}, {0x2, "id_type_palette"}, {0x4, "r g b"}, {0x8, "id_palette_resource"}})
        EXPECT_EQ(keysWritten(AvatarItemPalette(), bit), keys) << bit;
    for (const auto& [bit, keys] : {std::pair{0x1, "id_resource"},
                                    {0x2, "id_type_resource"},
                                    {0x4, "file_name"},
                                    {0x8, "file_prefix"},
                                    {0x10, "file_checksum"},
                                    {0x20, "file_size"}})
        EXPECT_EQ(keysWritten(AvatarItemResource(), bit), keys) << bit;

    // Each kind of record finds its mask by the number that the service gives it.
    FXmlSerializer byNumber;
    byNumber.setFieldMask(-1000000, AvatarItem::k_palettes | AvatarItem::k_resources);
    byNumber.setFieldMask(-999998, AvatarItemPalette::k_id);
    byNumber.setFieldMask(-999997, AvatarItemResource::k_fileName);
    AvatarItem item;
    item.palettes.resize(1);
    item.resources.resize(1);
    item.serialize(byNumber);
    EXPECT_EQ(byNumber.toString(), "<root><list_id_palettes count=\"1\"><_0><id_palette>-1</id_palette></_0>"
                                   "</list_id_palettes><list_resources count=\"1\"><_0><file_name></file_name></_0>"
                                   "</list_resources></root>");

    // A silhouette on its own, which has no mask, has both its fields.
    FXmlSerializer xml;
    AvatarItemSilhouette{3, 4}.serialize(xml);
    EXPECT_EQ(xml.toString(), "<root><id_silhouette>3</id_silhouette><description>4</description></root>");
}

TEST(AvatarItemTest, ReadingReplacesTheListsAndMakesColoursOpaque)
{
    AvatarItem item{1, 2, 3, 4, 5, 6, 7, {8}, 9, 10, 11, 12, 13, 14, {{}}, {15, 16}, {{1, 2, L"a", L"b", L"c", 3}}};
    item.palettes[0].color = FColor::rgba(10, 20, 30, 77);
    FXmlSerializer xml(written(item, k_allFields), "item");
    setMasks(xml, k_allFields);

    // Old records go, even with what the mask leaves out of the new ones.
    xml.setFieldMask(AvatarItemResource::k_recordKind, k_allFields & ~AvatarItemResource::k_fileSize);
    AvatarItem read;
    read.resources.assign(3, {.fileSize = 99});
    read.serialize(xml);
    item.palettes[0].color.a = 255;
    item.resources[0].fileSize = 0;
    EXPECT_EQ(read, item);
}

TEST(AvatarItemTest, AColourComponentOutOfRangeFailsTheDocumentButNotTheOthers)
{
    FXmlSerializer xml("<root><r>300</r><g>20</g><b>30</b></root>", "palette");
    xml.setFieldMask(AvatarItemPalette::k_recordKind, AvatarItemPalette::k_color);
    // Whatever its alpha was, a colour read is opaque.
    AvatarItemPalette palette;
    palette.color.a = 77;
    palette.serialize(xml);
    EXPECT_FALSE(xml.isGood());
    EXPECT_EQ(palette.color, FColor::rgba(0, 20, 30));
}

} // namespace
