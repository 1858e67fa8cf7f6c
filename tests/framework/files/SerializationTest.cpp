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
    };
    for (const auto& broken : cases)
        EXPECT_THAT([&] { readRecord(broken.first); }, failsWith(broken.second));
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

    EXPECT_EQ(LittleEndianReader(writer.bytes()).readUShort(), 0xFEFF);
    EXPECT_THAT([&] { BigEndianReader(writer.bytes()).readCount(); }, failsWith("No more bytes"));
    EXPECT_THAT([] { BigEndianReader(asBytes("no end")).readCString(); }, failsWith("No more bytes"));
}

TEST(Digest, IsSha1AndStartsOver)
{
    FDigest digest;
    digest.add("earlier").final();
    EXPECT_EQ(hexDigits(digest.add("a").add("bc").final()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}
