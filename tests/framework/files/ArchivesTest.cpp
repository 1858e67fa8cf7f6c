#include "framework/core/FRandom.h"
#include "framework/files/ByteReader.h"
#include "framework/files/FZipArchive.h"
#include "support/Failures.h"
#include "support/TestContext.h"

using namespace testing;

namespace {

/// Long enough to span several buffers, and compressible.
Bytes sampleContent()
{
    FRandom random(1);
    Bytes bytes(200000);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(random.range('a', 'h'));
    return bytes;
}

Bytes archiveOf(const std::map<std::string, std::string>& files)
{
    std::vector<FZipMember> members;
    for (const auto& [name, content] : files)
        members.push_back(FZipMember::pack(name, asBytes(content)));
    return writeZipArchive(members);
}

Bytes readOnlyEntry(const Bytes& archive)
{
    return readZipArchive(makeMemoryStream(archive, "data.zip")).at(0)->open()->readAll();
}

} // namespace

TEST(Archives, ThoseOfOtherProgramsReadBackAndSeekBothWays)
{
    const Bytes content = sampleContent();
    const TemporaryFolder folder;
    folder.write("Art/Big Prize.bin", content);
    folder.write("Art/empty", "");
    folder.run("zip -qr deflated.zip Art && zip -qr0 stored.zip Art && zip -qr - Art | cat >piped.zip &&"
               "echo a comment | zip -qz deflated.zip && python3 -m zipfile -c python.zip Art");

    for (const char* archive : {"deflated.zip", "stored.zip", "piped.zip", "python.zip"}) {
        SCOPED_TRACE(archive);
        FFileModule files;
        files.mountArchive(folder.path(archive));
        EXPECT_EQ(files.readFile("art\\BIG prize.bin"), content);
        EXPECT_THAT(files.readFile("Art/empty"), IsEmpty());

        const FStreamHandle stream = files.openFile("Art/Big Prize.bin");
        for (const std::size_t position : {150000, 10, 199900, 70000}) {
            stream->seek(position);
            EXPECT_EQ(stream->readBytes(100), toBytes(ByteView(content).subspan(position, 100)));
        }
        EXPECT_THAT([&] { stream->readBytes(content.size()); }, failsWith("No more bytes"));
    }
}

TEST(Streams, EndWhereTheirBytesEnd)
{
    const FStreamHandle stream = makeMemoryStream(toBytes(asBytes("prize")), "data.bin");
    std::array<std::uint8_t, 8> room{};
    EXPECT_EQ(stream->read(std::span(room).first(2)), 2);
    EXPECT_EQ(stream->readAll(), toBytes(asBytes("prize"))) << "all of it, wherever it was";
    stream->seek(1);
    EXPECT_EQ(stream->read(room), 4);
    EXPECT_EQ(stream->read(room), 0);
    stream->seek(0);
    EXPECT_THAT([&] { stream->readBytes(6); }, failsWith("No more bytes\n  in data.bin"));
    EXPECT_THAT([&] { stream->seek(6); }, failsWith("No more bytes"));

    EXPECT_EQ(makeSubStream(stream, 1, 4, "rize")->readAll(), toBytes(asBytes("rize")));
    EXPECT_THAT([&] { makeSubStream(stream, 1, 5, "past"); }, failsWith("No more bytes\n  in past"));
    EXPECT_THAT([&] { makeSubStream(stream, 6, 0, "beyond"); }, failsWith("No more bytes\n  in beyond"));
}

TEST(Archives, OursAreReadByOtherPrograms)
{
    const TemporaryFolder folder;
    folder.write("ours.zip", archiveOf({{"a/long", std::string(1000, 'x')}, {"short", "y"}}));
    EXPECT_EQ(folder.run("python3 -m zipfile -e ours.zip out && cat out/a/long out/short"),
              std::string(1000, 'x') + 'y');
}

TEST(Archives, NoDamageGoesUnnoticedOrWorse)
{
    for (const auto method : {FZipMember::k_stored, FZipMember::k_deflated}) {
        const Bytes content = toBytes(ByteView(sampleContent()).first(300));
        const Bytes good = writeZipArchive(std::array{FZipMember::pack("prize", content, method)});
        for (std::size_t at = 0; at < good.size(); ++at) {
            EXPECT_THAT([&] { readOnlyEntry(toBytes(ByteView(good).first(at))); }, failsWith("data.zip"));
            Bytes damaged = good;
            damaged[at] ^= 0x14;
            try {
                EXPECT_EQ(readOnlyEntry(damaged), content) << "byte " << at;
            } catch (const FDebug::LoomcraftException& failure) {
                EXPECT_THAT(failure.what(), AnyOf(HasSubstr("data.zip"), HasSubstr("prize")));
            }
        }
    }
}

TEST(Archives, AnyCommentMayFollowAndAFolderIsNoFile)
{
    const std::array members{FZipMember::pack("folder/", {}), FZipMember::pack("folder/prize", asBytes("y"))};
    EXPECT_EQ(members[1].method, FZipMember::k_stored) << "deflating one byte makes it longer";
    // The longest comment there may be, and one that holds what looks like the end of an archive but for its length.
    const std::string fakeEnd = std::string("PK\x05\x06", 4) + std::string(18, '\0') + "tail";
    for (const std::string& comment : {std::string(0xFFFF, 'c'), fakeEnd}) {
        Bytes archive = writeZipArchive(members);
        archive[archive.size() - 2] = static_cast<std::uint8_t>(comment.size());
        archive[archive.size() - 1] = static_cast<std::uint8_t>(comment.size() >> 8);
        archive.insert(archive.end(), comment.begin(), comment.end());
        const auto files = readZipArchive(makeMemoryStream(archive, "data.zip"));
        ASSERT_EQ(files.size(), 1) << comment.size() << " bytes of comment";
        EXPECT_EQ(files[0]->name(), "folder/prize");
        EXPECT_EQ(files[0]->open()->readAll(), toBytes(asBytes("y")));
    }
}

TEST(Archives, AnEntryThatCannotBeReadAsItSaysIsRefusedByName)
{
    // Fields of an entry in the archive's directory, by where they lie in it.
    constexpr std::size_t k_flags = 8, k_packedSize = 20, k_size = 24, k_headerOffset = 42;
    const struct {
        FZipMember::Method method;
        std::size_t field;
        std::uint32_t value;
        const char* refusal;
    } cases[] = {
        {FZipMember::k_stored, k_flags, 1, "Encrypted"},
        {FZipMember::k_deflated, k_packedSize, 0xFFFFFFFF, "zip64"},
        {FZipMember::k_deflated, k_size, 0xFFFFFFFF, "zip64"},
        {FZipMember::k_deflated, k_headerOffset, 0xFFFFFFFF, "zip64"},
        {FZipMember::k_stored, k_size, 301, "sizes disagree"},
        {FZipMember::k_deflated, k_size, 0x7FFFFFFF, "sizes disagree"},
    };
    for (const auto& [method, field, value, refusal] : cases) {
        Bytes archive = writeZipArchive(std::array{FZipMember::pack("prize", asBytes(std::string(300, 'x')), method)});
        const std::size_t directory = LittleEndianReader(ByteView(archive).last(6)).readUInt();
        for (std::size_t byte = 0; byte < (field == k_flags ? 2 : 4); ++byte)
            archive[directory + field + byte] = static_cast<std::uint8_t>(value >> 8 * byte);
        EXPECT_THAT([&] { readOnlyEntry(archive); }, failsWith(refusal)) << "field " << field;
    }
}

TEST(Archives, Deflate64IsRefusedByName)
{
    FZipMember member = FZipMember::pack("prize", asBytes("x"));
    member.method = static_cast<FZipMember::Method>(9);
    EXPECT_THAT([&] { readOnlyEntry(writeZipArchive({&member, 1})); }, failsWith("deflate64"));
}

TEST(Archives, Zip64IsRefusedByName)
{
    const TemporaryFolder folder;
    folder.write("prize.txt", "x");
    folder.run("zip -q -fz forced.zip prize.txt && printf x | zip -q -fz - - >piped.zip");
    for (const char* archive : {"forced.zip", "piped.zip"}) {
        SCOPED_TRACE(archive);
        FFileModule files;
        EXPECT_THAT([&] { files.mountArchive(folder.path(archive)); },
                    ThrowsMessage<FDebug::LoomcraftException>(
                        AllOf(HasSubstr("zip64"), HasSubstr(archive), Not(HasSubstr("No more bytes")))));
    }
}

TEST(FileModule, PatchesLieOverTheLanguageWhichLiesOverTheRest)
{
    TestContext context;
    context.home().write("VLVOOnline.zip",
                         archiveOf({{"t/a.txt", "main"}, {"t/b.txt", "main"}, {"t/c.txt", "main"}, {"t/d", ""}}));
    context.home().write("VLVOOnline_1.zip", archiveOf({{"t/b.txt", "english"}}));
    context.home().write("VLVOOnline_2.zip", archiveOf({{"T/B.txt", "french"}, {"t/c.txt", "french"}}));
    context.home().write("Update.u01", archiveOf({{"t/c.txt", "old patch"}}));
    context.home().write("Update.u02", archiveOf({{"t/c.txt", "patch"}}));
    auto& files = context.addModule<FFileModule>(Language::k_french);
    context.startModules();

    std::vector<std::string> contents;
    for (const FFileHandle& file : files.findFiles("t/*.TXT"))
        contents.emplace_back(asText(file->open()->readAll()));
    EXPECT_THAT(contents, ElementsAre("main", "french", "patch"));
    EXPECT_THAT([&] { files.openFile("t/e.txt"); }, failsWith("t/e.txt"));
    for (const char* name : {"../secret", "t\\..\\..\\secret", "/etc/passwd"})
        EXPECT_THAT([&] { files.findFile(name); }, failsWith("leads out"));
}

TEST(FileModule, AMissingArchiveEndsTheRunWithItsName)
{
    TestContext context;
    context.home().write("VLVOOnline.zip", archiveOf({}));
    context.addModule<FFileModule>(Language::k_english);
    EXPECT_EQ(context.run(), 1);
    EXPECT_THAT(context.headlessDesktop().errors, ElementsAre(HasSubstr("VLVOOnline_1.zip")));
}

TEST(FileModule, SomethingOtherThanAFileInTheArchivesPlaceIsNamedSo)
{
    const std::map<std::string, std::string> obstacles = {
        {"a folder", "mkdir VLVOOnline.zip"},
        {"a link to itself", "ln -s VLVOOnline.zip VLVOOnline.zip"},
    };
    for (const auto& [obstacle, command] : obstacles) {
        for (const auto& [language, notAFile] :
             {std::pair{Language::k_english, "is not a file"}, {Language::k_french, "n'en est pas un"}}) {
            TestContext context;
            FMessageTable::setLanguage(language);
            context.home().run(command);
            context.addModule<FFileModule>(Language::k_english);
            EXPECT_EQ(context.run(), 1);
            EXPECT_THAT(context.headlessDesktop().errors,
                        ElementsAre(AllOf(HasSubstr(notAFile), HasSubstr("VLVOOnline.zip"))))
                << obstacle;
        }
    }
    FMessageTable::setLanguage(Language::k_english);
}
