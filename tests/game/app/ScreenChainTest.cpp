#include "framework/audio/FSoundModule.h"
#include "framework/media/MediaModules.h"
#include "framework/ui/screen/FScreenModule.h"
#include "game/app/Bank076HiddenLayer.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

namespace {

class PausableScreen final : public Bank076HiddenLayer {
public:
    int pauses = 0;

private:
    void onPauseClicked(FButton&) override { ++pauses; }
};

TEST(ScreenChainTest, GeneratedBindingsLoadTheGamesArchivesAndReachTheirHandlers)
{
    TestContext context;
    addMediaModules(context);
    addSoundModules(context);
    context.addModule<FScreenModule>();
    context.startModules();
    for (const std::string archive : {"/VLVOOnline.zip", "/VLVOOnline_1.zip"})
        service<FFileModule>().mountArchive(VALUVIO_BINARY_FOLDER + archive);

    const auto screen = makeHandle<PausableScreen>();
    ASSERT_FALSE(screen->children().empty());
    for (const auto& child : screen->children())
        EXPECT_FALSE(child->isVisible());
    EXPECT_EQ(screen->m_handCursor->getSize(), (FSize{32, 32}));

    screen->refreshBindings(FContext::k_bankLoadContext);
    const FPointerEvent click{screen->m_pause->getRect().center()};
    screen->m_pause->onPointerDown(click);
    screen->m_pause->onPointerUp(click);
    EXPECT_EQ(screen->pauses, 1);
}

} // namespace
