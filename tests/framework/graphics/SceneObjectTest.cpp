#include "framework/graphics/FRenderer.h"

#include <gmock/gmock.h>

namespace {

/// Notes whether it was busy when it was called.
class Recorder final : public FSceneObject {
public:
    void prepare(FRenderer&) override { preparedBusy = flags() & k_busy; }
    void draw(FRenderer&) override
    {
        drawnBusy = flags() & k_busy;
        clearFlags(k_busy);
    }

    bool preparedBusy = false;
    bool drawnBusy = false;
};

} // namespace

TEST(SceneObject, IsBusyWhileTheRendererHasItPreparedOrDrawn)
{
    FRenderer renderer;
    Recorder object;
    renderer.prepareSceneObject(object);
    EXPECT_TRUE(object.preparedBusy);
    EXPECT_TRUE(object.flags() & FSceneObject::k_busy) << "the object clears it itself";
    object.clearFlags(FSceneObject::k_busy);
    renderer.drawSceneObject(object);
    EXPECT_TRUE(object.drawnBusy);
    EXPECT_EQ(object.flags(), 0u);
}
