#include "framework/media/FAssetLoader.h"
#include "support/Failures.h"
#include "support/TestContext.h"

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

} // namespace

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
}

TEST(Asset, AFailureNamesTheFile)
{
    TestContext context;
    context.addFile("notes/first.txt", "bad");
    EXPECT_THAT([] { NoteLoader().createFromName("Notes/First.txt"); }, failsWith("Bad note\n  in notes/first.txt"));
}
