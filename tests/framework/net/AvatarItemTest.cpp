#include "framework/net/AvatarItem.h"

#include "framework/files/FXmlSerializer.h"

#include <gmock/gmock.h>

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

TEST(AvatarItemTest, ReadingReplacesTheListsAndMakesColoursOpaque)
{
    AvatarItem item{1, 2, 3, 4, 5, 6, 7, {8}, 9, 10, 11, 12, 13, 14, {{}}, {15, 16}, {{1, 2, L"a", L"b", L"c", 3}}};
    item.palettes[0].color = FColor::rgba(10, 20, 30, 77);
    FXmlSerializer xml(written(item, k_allFields), "item");
    setMasks(xml, k_allFields);

    AvatarItem read;
    read.resources.resize(3);
    read.serialize(xml);
    item.palettes[0].color.a = 255;
    EXPECT_EQ(read, item);
}

TEST(AvatarItemTest, AColourComponentOutOfRangeFailsTheDocumentButNotTheOthers)
{
    FXmlSerializer xml("<root><r>300</r><g>20</g><b>30</b></root>", "palette");
    xml.setFieldMask(AvatarItemPalette::k_recordKind, AvatarItemPalette::k_color);
    AvatarItemPalette palette;
    palette.serialize(xml);
    EXPECT_FALSE(xml.isGood());
    EXPECT_EQ(palette.color, FColor::rgba(0, 20, 30));
}

} // namespace
