#include "framework/files/FFileModule.h"
#include "framework/media/image/Png.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/SceneFiles.h"
#include "framework/scene/formats/ModelMaterialFile.h"
#include "framework/scene/formats/SceneModelFile.h"

#include <gmock/gmock.h>

#include <future>
#include <optional>

namespace {

/// A model that says when it has heard the end of its read, and how often.
class HeardModel final : public FSceneModel {
public:
    using FSceneModel::FSceneModel;

    void onLoaded(int error, std::size_t byteCount) override
    {
        if (m_holdUntil.valid())
            m_holdUntil.wait();
        FSceneModel::onLoaded(m_claimedError.value_or(error), byteCount);
        ++m_heard;
        m_errors.push_back(error);
        if (m_heard == 1)
            m_done.set_value();
    }

    /// Until the first end.
    void waitForTheRead() { m_done.get_future().wait(); }

    std::atomic<int> m_heard = 0;
    std::vector<int> m_errors;
    /// Keeps the file service's thread in the end of this model's read, and the reads behind it waiting.
    std::shared_future<void> m_holdUntil;
    /// What the end of the read says went wrong, in place of what did.
    std::optional<int> m_claimedError;

private:
    std::promise<void> m_done;
};

/// A triangle drawn with a material of one texture.
class AsynchronousLoad : public SceneFiles {
protected:
    AsynchronousLoad()
    {
        ModelFile points;
        points.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        points.normals.assign(3, {0, 0, 1});
        SceneModelFile rest;
        rest.meshes = {{.pointMap = {0, 1, 2}, .indices = {0, 1, 2}, .triangleCount = 1}};
        for (const auto& [name, material] : {std::pair{"skin.mdl", "skin.mtl"}, {"lost.mdl", "lost.mtl"}}) {
            rest.materials = {material};
            addFile(name, modelBytes(points, rest));
        }
        ModelMaterialFile material;
        material.opacity.add(0, 1);
        material.textures = {{.slot = 1, .name = "skin.png"}};
        addFile("skin.mtl", material.write());
        addFile("skin.png", encodePng(Bitmap({1, 1}, k_white), PngChannels::k_colorAndAlpha));
        m_cache.setFactory(ResourceKind::k_model, [](FSceneResourceCache& cache) -> std::unique_ptr<FSceneResource> {
            return std::make_unique<HeardModel>(cache);
        });
    }

    /// Made by the cache from no file, and loaded again by the test.
    HeardModel& emptyModel()
    {
        auto& model = static_cast<HeardModel&>(*m_cache.createUnshared<FSceneModel>("nothing"));
        model.setRenderClass(0);
        return model;
    }
};

} // namespace

TEST_F(AsynchronousLoad, ReadsTheModelOnTheFileServicesThreadThenWaitsForItsMaterials)
{
    FSceneModel& read = *m_cache.createUnshared<FSceneModel>("skin.mdl");
    HeardModel& model = emptyModel();
    model.load("skin.mdl", true);
    model.waitForTheRead();
    EXPECT_EQ(model.loadState(), LoadState::k_waiting);
    EXPECT_EQ(model.m_heard, 1);
    EXPECT_THAT(model.m_errors, testing::ElementsAre(0));
    EXPECT_TRUE(model.isReady());
    EXPECT_EQ(model.loadState(), LoadState::k_ready);
    ASSERT_EQ(model.meshes().size(), read.meshes().size());
    EXPECT_THAT(model.meshes()[0]->positions(), testing::ElementsAreArray(read.meshes()[0]->positions()));
    EXPECT_EQ(model.centre(), read.centre());
    ASSERT_EQ(model.materials().size(), 1u);
    EXPECT_EQ(model.materials()[0]->textures().size(), 1u);

    HeardModel& missing = emptyModel();
    missing.load("nowhere.mdl", true);
    missing.waitForTheRead();
    EXPECT_EQ(missing.loadState(), LoadState::k_failed);
    EXPECT_THAT(missing.m_errors, testing::ElementsAre(1));

    // A read that ends in an error fails the model, whatever bytes it brought.
    HeardModel& broken = emptyModel();
    broken.m_claimedError = 5;
    broken.load("skin.mdl", true);
    broken.waitForTheRead();
    EXPECT_EQ(broken.loadState(), LoadState::k_failed);
    EXPECT_TRUE(broken.meshes().empty());

    // A material that failed never becomes ready, and the model waits for it for good.
    HeardModel& waiting = emptyModel();
    waiting.load("lost.mdl", true);
    waiting.waitForTheRead();
    EXPECT_FALSE(waiting.isReady());
    EXPECT_EQ(waiting.loadState(), LoadState::k_waiting);
    for (FSceneResource* resource : std::initializer_list<FSceneResource*>{&read, &model, &missing, &broken, &waiting})
        m_cache.release(*resource);
}

TEST_F(AsynchronousLoad, AMaterialReadInTheBackgroundIsReadyOnceItsTexturesAre)
{
    const auto readInTheBackground = [&](const char* file) -> FModelMaterial& {
        FModelMaterial& read = *m_cache.createUnshared<FModelMaterial>("nothing");
        read.load(file, true);
        while (read.loadState() == LoadState::k_loading)
            std::this_thread::yield();
        return read;
    };
    FModelMaterial& material = readInTheBackground("skin.mtl");
    EXPECT_EQ(material.loadState(), LoadState::k_waiting);
    EXPECT_TRUE(material.isReady());
    EXPECT_EQ(material.loadState(), LoadState::k_ready);
    EXPECT_EQ(material.textures().size(), 1u);
    m_cache.release(material);

    ModelMaterialFile half;
    half.opacity.add(0, 1);
    half.textures = {{.slot = 1, .name = "skin.png"}, {.slot = 2, .name = "nowhere.png"}};
    addFile("half.mtl", half.write());
    FModelMaterial& halfReady = readInTheBackground("half.mtl");
    EXPECT_FALSE(halfReady.isReady()) << "one of its textures is not there";
    EXPECT_EQ(halfReady.loadState(), LoadState::k_waiting);
    m_cache.release(halfReady);

    FModelMaterial& missing = readInTheBackground("nowhere.mtl");
    EXPECT_EQ(missing.loadState(), LoadState::k_failed);
    EXPECT_FALSE(missing.isReady());
    m_cache.release(missing);
}

// Let go of at once, the model must be gone before its read ends, or wait for it: never be reached after.
TEST_F(AsynchronousLoad, AModelLetGoOfWhileItIsReadIsNotReachedByTheRead)
{
    for (int round = 0; round < 50; ++round) {
        HeardModel& model = emptyModel();
        model.load("skin.mdl", true);
        FModelMaterial& material = *m_cache.createUnshared<FModelMaterial>("nothing");
        material.load("skin.mtl", true);
        m_cache.release(model);
        m_cache.release(material);
    }
}

// The reads wait in turn behind the held one; the model's own, overtaken by the load on this thread, never ends in it.
TEST_F(AsynchronousLoad, ALoadOnTheCallingThreadTakesThePlaceOfAReadStillPending)
{
    std::promise<void> release;
    HeardModel& holder = emptyModel();
    holder.m_holdUntil = release.get_future().share();
    holder.load("skin.mdl", true);
    HeardModel& model = emptyModel();
    model.load("skin.mdl", true);
    model.load("skin.mdl");
    release.set_value();
    HeardModel& last = emptyModel();
    last.load("skin.mdl", true);
    last.waitForTheRead();
    EXPECT_EQ(model.m_heard, 0);
    EXPECT_EQ(model.loadState(), LoadState::k_ready);
    EXPECT_EQ(model.meshes().size(), 1u);
    for (FSceneResource* resource : std::initializer_list<FSceneResource*>{&holder, &model, &last})
        m_cache.release(*resource);
}
