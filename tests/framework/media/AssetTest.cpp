#include "framework/media/FAssetLoader.h"
#include "support/Failures.h"
#include "support/TestContext.h"

#include <functional>

namespace {

struct Note final : FAsset {
    void releaseData() override { text.clear(); }
    std::string text;
};

struct NoteLoader final : FAssetLoaderModule<Note> {
    void decodeAsset(Note& note) override
    {
        note.ensureLoaded();
        const FStreamHandle stream = note.data();
        const std::uint64_t size = stream->size();
        note.text = asText(stream->readBytes(size));
        FDebug::checkFile(note.text != "bad", "Bad note");
    }
};

/// A loader that signs what it decodes.
struct SigningLoader final : FAssetLoaderModule<Note> {
    explicit SigningLoader(std::string signature) : signature(std::move(signature)) {}

    void decodeAsset(Note& note) override
    {
        const FStreamHandle stream = note.data();
        note.text = signature + ":" + std::string(asText(stream->readBytes(stream->size())));
    }

    std::string signature;
};

} // namespace

// Each way in fills the note that it is given, or a new one, and makes itself the loader that decodes it, in place of
// the loader that the note had.
TEST(Asset, ALoaderFillsTheAssetItIsGivenOrANewOneAndBecomesItsLoader)
{
    TestContext context;
    context.addFile("notes/first.txt", "hi");
    SigningLoader first("first"), second("second");
    const std::function<FHandle<Note>(SigningLoader&, FHandle<Note>)> ways[] = {
        [](SigningLoader& loader, FHandle<Note> note) {
            return loader.createFromStream(makeMemoryStream(toBytes(asBytes("hi"))), std::move(note));
        },
        [](SigningLoader& loader, FHandle<Note> note) {
            return loader.createFromFile(service<FFileModule>().getFile("notes/first.txt"), std::move(note));
        },
        [](SigningLoader& loader, FHandle<Note> note) {
            return loader.createFromName("notes/first.txt", std::move(note));
        },
        [](SigningLoader& loader, FHandle<Note> note) {
            if (!note)
                note = makeHandle<Note>();
            loader.attachFile(*note, service<FFileModule>().getFile("notes/first.txt"));
            return note;
        },
    };
    for (std::size_t way = 0; way < std::size(ways); ++way) {
        const FHandle<Note> made = ways[way](first, {});
        ASSERT_TRUE(made) << way;
        EXPECT_EQ(made->text, "first:hi") << way;

        const FHandle<Note> again = ways[way](second, made);
        EXPECT_EQ(again.get(), made.get()) << way;
        EXPECT_EQ(made->text, "second:hi") << way;
        made->unload(true);
        // A file is opened again as it loads, and a stream, which is all there is, is kept.
        EXPECT_EQ(!made->data(), way > 0) << way;
        made->ensureLoaded();
        EXPECT_EQ(made->text, "second:hi") << way;
    }
}

TEST(Asset, LoadsWhenNeededAndUnloadsAfterItsLastUser)
{
    NoteLoader loader;
    const auto note = makeHandle<Note>();
    note->setFlags(FAsset::k_loadOnUse);
    loader.createFromStream(makeMemoryStream(toBytes(asBytes("hello"))), note);
    EXPECT_FALSE(note->isReady());

    for (int visit = 0; visit < 2; ++visit) {
        note->acquireLoad();
        note->addUser();
        note->releaseLoad();
        EXPECT_EQ(note->text, "hello");
        note->removeUser();
        EXPECT_EQ(note->text, "");
    }
    // A user who leaves while the load is held unloads nothing.
    note->acquireLoad();
    note->addUser();
    note->removeUser();
    EXPECT_EQ(note->text, "hello");
    note->releaseLoad();
    EXPECT_EQ(note->text, "");

    // One that loads when asked does not load as its data comes either.
    const auto asked = makeHandle<Note>();
    asked->setFlags(FAsset::k_loadOnRequest);
    loader.createFromStream(makeMemoryStream(toBytes(asBytes("later"))), asked);
    EXPECT_FALSE(asked->isReady());
    asked->ensureLoaded();
    EXPECT_EQ(asked->text, "later");
}

TEST(Asset, AFailureNamesTheFile)
{
    TestContext context;
    context.addFile("notes/first.txt", "bad");
    EXPECT_THAT([] { NoteLoader().createFromName("Notes/First.txt"); }, failsWith("Bad note\n  in notes/first.txt"));
    // What it had read before it failed is let go.
    const auto note = makeHandle<Note>();
    NoteLoader loader;
    EXPECT_THAT([&] { loader.createFromName("notes/first.txt", note); }, failsWith("Bad note"));
    EXPECT_EQ(note->text, "");
    EXPECT_FALSE(note->isReady());
}
