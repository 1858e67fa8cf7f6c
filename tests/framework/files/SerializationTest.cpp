#include "framework/files/ByteReader.h"
#include "framework/files/ByteWriter.h"
#include "framework/files/FDigest.h"
#include "framework/files/FXmlSerializer.h"
#include "support/Failures.h"

namespace {

struct Record {
    void serialize(FXmlSerializer& xml)
    {
        xml.serialize("name", name);
        xml.serialize("won", won);
        xml.serialize("prices", prices);
    }
    bool operator==(const Record&) const = default;

    std::wstring name;
    bool won = false;
    std::vector<float> prices;
};

Record readRecord(const std::string& content)
{
    FXmlSerializer xml("<root>" + content + "</root>", "save.xml");
    Record record;
    record.serialize(xml);
    FDebug::check(xml.isGood(), "not good");
    return record;
}

} // namespace

TEST(Xml, WritesTheCompactLayoutAndReadsItBack)
{
    std::vector<Record> records{{L"Zoé <&>", true, {1.1f, 2}}, {}};
    FXmlSerializer out;
    out.serialize("list", records);
    EXPECT_EQ(out.toString(), "<root><list count=\"2\"><_0><name>Zoé &lt;&amp;&gt;</name><won>true</won>"
                              "<prices count=\"2\"><_0>1.1</_0><_1>2</_1></prices></_0>"
                              "<_1><name></name><won>false</won><prices count=\"0\"/></_1></list></root>");

    std::vector<Record> read;
    FXmlSerializer(out.toString(), "").serialize("list", read);
    EXPECT_EQ(read, records);
    EXPECT_EQ(readRecord("<prices count='0'/><won>true</won><extra/><name>A</name>"), (Record{L"A", true}));

    // The ends of a float's range read back as they were written.
    records = {{L"", false, {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()}}};
    FXmlSerializer ends;
    ends.serialize("list", records);
    FXmlSerializer(ends.toString(), "").serialize("list", read);
    EXPECT_EQ(read, records);
}

TEST(Xml, SaysWhatIsWrong)
{
    const std::pair<std::string, std::string> cases[] = {
        {"<name>", "Malformed XML at line 1"},
        {"<name/>", "Could not go in section won\n  in save.xml"},
        {"<name/><won/>", "No text"},
        {"<name>\xFF</name>", "UTF-8 text\n  in save.xml"},
        {"<name/><won>true</won><prices count='4000000000'/>", "count"},
        {"<name/><won>maybe</won><prices count='0'/>", "not good"},
        {"<name/><won>true</won><prices count='1'><_0>1,5</_0></prices>", "not good"},
        {"<name/><won>maybe</won><prices count='1'><_0>2</_0></prices>", "not good"},
        {"<name/><won>true</won><prices count='2'><_0>2</_0></prices>", "The count of prices"},
    };
    for (const auto& broken : cases)
        EXPECT_THAT([&] { readRecord(broken.first); }, failsWith(broken.second));
    EXPECT_THAT([] { FXmlSerializer().endSection(); }, failsWith("No section to leave"));
}

TEST(Bytes, IntegersFollowTheByteOrderAndFloatsDoNot)
{
    BigEndianWriter writer;
    writer.writeInt16(-2);
    writer.writeFloat(1);
    writer.writeString("hi");
    EXPECT_EQ(hexDigits(writer.bytes()), "fffe0000803f000000026869");

    BigEndianReader reader(writer.bytes());
    EXPECT_EQ(reader.readShort(), -2);
    EXPECT_EQ(reader.readFloat(), 1);
    EXPECT_EQ(reader.readString(), "hi");
    EXPECT_THAT([&] { reader.readUChar(); }, failsWith("val != eof"));
    reader.seek(reader.size());
    EXPECT_TRUE(reader.atEnd());
    EXPECT_THAT([&] { reader.seek(reader.size() + 1); }, failsWith("No more bytes"));

    EXPECT_EQ(LittleEndianReader(writer.bytes()).readUShort(), 0xFEFF);
    EXPECT_THAT([&] { BigEndianReader(writer.bytes()).readCount(); }, failsWith("No more bytes"));
    EXPECT_THAT([] { BigEndianReader(asBytes("no end")).readCString(); }, failsWith("No more bytes"));
}

TEST(Digest, IsSha1AndStartsOver)
{
    FDigest digest;
    digest.add("earlier").final();
    EXPECT_EQ(hexDigits(digest.add("a").add("bc").final()), "a9993e364706816aba3e25717850c26c9cd0d89d");

    // Lengths round the end of a block, where the padding and the length take a block of their own or share one.
    const struct {
        std::string text;
        std::string_view digest;
    } cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {std::string(55, '0'), "8fffd3df3d041baf53b27f42ec802cfb362710bd"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(64, '0'), "0114498021cb8c4f1519f96bdf58dd806f3adb63"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(hexDigits(digest.add(text).final()), expected) << text.size() << " bytes";

    // A million bytes in pieces that straddle the blocks.
    const std::string piece(997, 'a');
    for (int added = 0; added < 1'000'000; added += 997)
        digest.add(std::string_view(piece).substr(0, std::min(997, 1'000'000 - added)));
    EXPECT_EQ(hexDigits(digest.final()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
}
