#include "framework/core/Hash.h"
#include "framework/scene/FCamera.h"
#include "framework/scene/FLight.h"
#include "framework/scene/FMesh.h"
#include "framework/scene/FModelMaterial.h"
#include "framework/scene/FSceneEmitter.h"
#include "framework/scene/FSceneModel.h"
#include "framework/scene/FSceneModule.h"
#include "framework/scene/FSceneTexture.h"
#include "support/TestContext.h"

#include <gmock/gmock.h>

#include <latch>
#include <thread>

namespace {

/// A resource that notes what is done to it. Its file, when there is one, is a line of text.
class Probe : public FSceneResource {
public:
    Probe(FSceneResourceCache& cache, ResourceKind kind) : FSceneResource(cache), m_kind(kind) { ++alive; }
    ~Probe() override { --alive; }

    ResourceKind kind() const override { return m_kind; }
    void commit() override
    {
        ++commits;
        committed.push_back(this);
    }
    void load(std::string_view path) override
    {
        ++loads;
        if (const auto bytes = readFile(path))
            text = std::string(asText(*bytes));
        if (slowLoads)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    void releaseReferences() override { ++releases; }

    template <ResourceKind Kind>
    static std::unique_ptr<FSceneResource> make(FSceneResourceCache& cache)
    {
        return std::make_unique<Probe>(cache, Kind);
    }

    std::optional<std::string> text;
    int commits = 0;

    static inline std::atomic<int> alive = 0;
    static inline std::atomic<int> loads = 0;
    static inline std::atomic<int> releases = 0;
    static inline bool slowLoads = false;
    static inline std::vector<const Probe*> committed;

private:
    ResourceKind m_kind;
};

/// A model that holds the texture of its own name, as models hold their materials.
class Holder final : public Probe {
public:
    explicit Holder(FSceneResourceCache& cache) : Probe(cache, ResourceKind::k_model) {}

    void load(std::string_view path) override { m_held = cache().getOrCreate(ResourceKind::k_texture, path); }
    void releaseReferences() override { cache().release(*m_held); }

private:
    FSceneResource* m_held = nullptr;
};

class ResourceCache : public testing::Test {
protected:
    ResourceCache()
    {
        Probe::alive = Probe::loads = Probe::releases = 0;
        Probe::slowLoads = false;
        Probe::committed.clear();
        m_files.mount(makeMemoryFile("wood.tex", toBytes(asBytes("oak"))));
        m_cache.setFactory(ResourceKind::k_texture, Probe::make<ResourceKind::k_texture>);
        m_cache.setFactory(ResourceKind::k_camera, Probe::make<ResourceKind::k_camera>);
    }

    Probe* texture(std::string_view name)
    {
        return static_cast<Probe*>(m_cache.getOrCreate(ResourceKind::k_texture, name));
    }

    FFileModule m_files;
    FSceneResourceCache m_cache{m_files};
};

} // namespace

TEST_F(ResourceCache, SharesANameUntilItsLastHolderLetsGo)
{
    Probe* const wood = texture("wood.tex");
    EXPECT_EQ(texture("wood.tex"), wood);
    EXPECT_EQ(wood->referenceCount(), 2);
    EXPECT_EQ(Probe::loads, 1);
    EXPECT_EQ(wood->text, "oak");
    EXPECT_EQ(wood->name(), "wood.tex");
    EXPECT_EQ(wood->key(), ResourceKey::of(hashName("wood.tex")));

    m_cache.release(*wood);
    EXPECT_EQ(m_cache.find(ResourceKind::k_texture, wood->key()), wood);
    EXPECT_EQ(wood->referenceCount(), 1);
    m_cache.releaseIfUnused(ResourceKind::k_texture, wood->key());
    EXPECT_EQ(m_cache.find(ResourceKind::k_texture, wood->key()), wood) << "still held";
    EXPECT_EQ(wood->referenceCount(), 1);
    m_cache.release(*wood);
    EXPECT_EQ(m_cache.find(ResourceKind::k_texture, ResourceKey::of(hashName("wood.tex"))), nullptr);
    EXPECT_EQ(Probe::releases, 1);
    EXPECT_EQ(Probe::alive, 0);

    // A release of what is gone changes nothing; the name is made and loaded anew.
    m_cache.release(ResourceKind::k_texture, ResourceKey::of(hashName("wood.tex")));
    EXPECT_EQ(texture("wood.tex")->referenceCount(), 1);
    EXPECT_EQ(Probe::loads, 2);
}

TEST_F(ResourceCache, AMissingFileIsStillEntered)
{
    Probe* const missing = texture("stone.tex");
    EXPECT_EQ(missing->text, std::nullopt);
    EXPECT_EQ(texture("stone.tex"), missing);
    for (const char* outside : {"../wood.tex", "/wood.tex"})
        EXPECT_EQ(texture(outside)->text, std::nullopt) << outside;
}

TEST_F(ResourceCache, ANameAskedForAsAnotherKindIsAMiss)
{
    Probe* const wood = texture("wood.tex");
    FSceneResource* const camera = m_cache.getOrCreate(ResourceKind::k_camera, "wood.tex");
    EXPECT_NE(camera, wood);
    EXPECT_EQ(camera->key(), wood->key());
    EXPECT_EQ(m_cache.find(ResourceKind::k_camera, wood->key()), camera);
    EXPECT_EQ(m_cache.find(ResourceKind::k_model, wood->key()), nullptr);

    // The empty name is key 0 for every kind, and still one object each.
    EXPECT_NE(m_cache.getOrCreate(ResourceKind::k_camera, ""), texture(""));
    m_cache.release(ResourceKind::k_camera, wood->key());
    EXPECT_EQ(wood->referenceCount(), 1);
}

TEST_F(ResourceCache, UnsharedResourcesTakeSerialsInTurn)
{
    FSceneResource* const first = m_cache.createUnshared(ResourceKind::k_texture, "wood.tex");
    FSceneResource* const second = m_cache.createUnshared(ResourceKind::k_texture, "wood.tex");
    EXPECT_NE(first, second);
    EXPECT_EQ(first->serial(), 1u);
    EXPECT_EQ(second->serial(), 2u);
    EXPECT_EQ(first->nameHash(), second->nameHash());
    EXPECT_EQ(texture("wood.tex")->serial(), 0u);
    EXPECT_EQ(m_cache.find(ResourceKind::k_texture, second->key()), second);
}

TEST_F(ResourceCache, KindsWithoutAClassMakeNothing)
{
    for (const int kind : {0, 9 /* has one */, 12 /* has one */, 13, -1}) {
        const bool made = m_cache.createResource(static_cast<ResourceKind>(kind)) != nullptr;
        EXPECT_EQ(made, kind == 9 || kind == 12) << kind;
    }
    // Particle systems are made, but never asked for by name.
    for (const int kind : {0, 12, 13}) {
        EXPECT_EQ(m_cache.getOrCreate(static_cast<ResourceKind>(kind), "wood.tex"), nullptr) << kind;
        EXPECT_EQ(m_cache.createUnshared(static_cast<ResourceKind>(kind), "wood.tex"), nullptr) << kind;
    }
    const FResourceContainer container(FResourceContainer::write({{hashName("wood.tex"), toBytes(asBytes("oak"))}}));
    EXPECT_EQ(m_cache.createFromContainer(static_cast<ResourceKind>(13), hashName("wood.tex"), container), nullptr);
    EXPECT_EQ(m_cache.createUnshared(ResourceKind::k_texture, "wood.tex")->serial(), 1u) << "no serial was taken";
}

TEST_F(ResourceCache, DeletingOneReleasesWhatItHolds)
{
    m_cache.setFactory(ResourceKind::k_model, [](FSceneResourceCache& cache) -> std::unique_ptr<FSceneResource> {
        return std::make_unique<Holder>(cache);
    });
    FSceneResource* const model = m_cache.createUnshared(ResourceKind::k_model, "wood.tex");
    Probe* const wood = texture("wood.tex");
    EXPECT_EQ(wood->referenceCount(), 2);
    m_cache.release(*model);
    EXPECT_EQ(wood->referenceCount(), 1);
    m_cache.release(*wood);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ResourceCache, WhatIsLeftGoesWithTheCacheWithoutReleasing)
{
    {
        FSceneResourceCache cache(m_files);
        cache.setFactory(ResourceKind::k_texture, Probe::make<ResourceKind::k_texture>);
        cache.getOrCreate(ResourceKind::k_texture, "wood.tex");
        cache.createUnshared(ResourceKind::k_texture, "wood.tex");
    }
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(Probe::releases, 0);
}

TEST_F(ResourceCache, RacingMissesShareTheObjectThatWasEnteredFirst)
{
    Probe::slowLoads = true;
    constexpr int k_threads = 8;
    std::array<FSceneResource*, k_threads> got{};
    std::latch start(k_threads);
    {
        std::vector<std::jthread> threads;
        for (FSceneResource*& result : got)
            threads.emplace_back([&] {
                start.arrive_and_wait();
                result = m_cache.getOrCreate(ResourceKind::k_texture, "wood.tex");
            });
    }
    EXPECT_THAT(got, testing::Each(got[0]));
    EXPECT_EQ(got[0]->referenceCount(), k_threads);
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(Probe::releases, Probe::loads - 1) << "every late object gives back what it took";

    for (FSceneResource* resource : got)
        m_cache.release(*resource);
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(ResourceCache, AReplacedResourceGoesAtTheCommitAfterItsLastUse)
{
    Probe* const wood = texture("wood.tex");
    const ResourceKey woodKey = wood->key();
    auto* const stone = static_cast<Probe*>(m_cache.replace(woodKey, "stone.tex", ResourceKind::k_texture, true));
    EXPECT_EQ(stone->source(), wood);
    EXPECT_EQ(Probe::alive, 2);

    std::vector<FSceneResource*> dropped{nullptr};
    m_cache.commitReplacements(&dropped);
    EXPECT_THAT(dropped, testing::ElementsAre(wood));
    EXPECT_EQ(m_cache.find(ResourceKind::k_texture, woodKey), nullptr);
    EXPECT_EQ(stone->source(), nullptr);
    EXPECT_THAT(Probe::committed, testing::ElementsAre(stone, wood)) << "the new one first";
    EXPECT_EQ(stone->referenceCount(), 1);
    EXPECT_EQ(Probe::releases, 1);

    m_cache.commitReplacements(&dropped);
    EXPECT_THAT(dropped, testing::IsEmpty());
}

TEST_F(ResourceCache, AReplacedResourceHeldElsewhereStays)
{
    Probe* const wood = texture("wood.tex");
    texture("wood.tex");
    FSceneResource* const stone = m_cache.replace(wood->key(), "stone.tex", ResourceKind::k_texture, false);
    std::vector<FSceneResource*> dropped;
    m_cache.commitReplacements(&dropped);
    EXPECT_THAT(dropped, testing::IsEmpty());
    EXPECT_EQ(wood->referenceCount(), 1);
    EXPECT_EQ(wood->commits, 1);
    EXPECT_EQ(stone->serial(), 1u);

    // Nothing is queued for an old key that is not there.
    EXPECT_NE(m_cache.replace(ResourceKey::of(1), "wood.tex", ResourceKind::k_texture, true), nullptr);
    m_cache.commitReplacements(&dropped);
    EXPECT_THAT(dropped, testing::IsEmpty());
    EXPECT_EQ(wood->commits, 1);
}

TEST_F(ResourceCache, AReplacementCommitsWhateverItsHoldersDidMeanwhile)
{
    // Replaced twice before a commit, the first one is deleted once; the second replacement, let go at once,
    // lives until the commit has called it.
    Probe* const wood = texture("wood.tex");
    texture("wood.tex");
    FSceneResource* const first = m_cache.replace(wood->key(), "stone.tex", ResourceKind::k_texture, false);
    FSceneResource* const second = m_cache.replace(wood->key(), "slate.tex", ResourceKind::k_texture, false);
    m_cache.release(*second);
    std::vector<FSceneResource*> dropped;
    m_cache.commitReplacements(&dropped);
    EXPECT_THAT(dropped, testing::UnorderedElementsAre(wood, second));
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(Probe::alive, 1);
}

TEST(SceneModule, GivesEachContextACacheOverItsFiles)
{
    for (const char* text : {"first", "second"}) {
        TestContext context;
        context.addFile("note.tex", text);
        FSceneModule& module = context.addModule<FSceneModule>();
        FSceneResourceCache& cache = service<FSceneResourceCache>();
        EXPECT_EQ(&cache, &module.cache());
        cache.setFactory(ResourceKind::k_texture, Probe::make<ResourceKind::k_texture>);
        EXPECT_EQ(static_cast<Probe*>(cache.getOrCreate(ResourceKind::k_texture, "note.tex"))->text, text);
    }
}

TEST(ResourceFactory, MakesEachKindWithItsOwnClassUntilAnotherIsGiven)
{
    FFileModule files;
    files.mount(makeMemoryFile("lamp.lgt", Bytes(184)));
    FSceneResourceCache cache{files};
    const auto check = [&](std::unique_ptr<FSceneResource> made, ResourceKind kind) {
        ASSERT_TRUE(made) << static_cast<int>(kind);
        EXPECT_EQ(made->kind(), kind);
        EXPECT_EQ(made->referenceCount(), 0) << "nobody holds it yet";
        EXPECT_EQ(made->key(), ResourceKey{}) << "nor is it entered";
        EXPECT_EQ(cache.find(kind, ResourceKey{}), nullptr);
    };
    check(cache.createModel(), ResourceKind::k_model);
    check(cache.createLight(), ResourceKind::k_light);
    check(cache.createCamera(), ResourceKind::k_camera);
    check(cache.createTexture(), ResourceKind::k_texture);
    check(cache.createMaterial(), ResourceKind::k_material);
    check(cache.createEmitter(), ResourceKind::k_emitter);
    EXPECT_NE(cache.createMesh(), cache.createMesh());

    // Asked for by name, a kind comes from its create operation, and from the class given in its place once there is
    // one; the create operation itself still makes the library's.
    FSceneResource* lamp = cache.getOrCreate(ResourceKind::k_light, "lamp.lgt");
    ASSERT_NE(dynamic_cast<FLight*>(lamp), nullptr);
    EXPECT_EQ(lamp->referenceCount(), 1);
    cache.setFactory(ResourceKind::k_light, Probe::make<ResourceKind::k_light>);
    EXPECT_NE(dynamic_cast<Probe*>(cache.createUnshared(ResourceKind::k_light, "lamp.lgt")), nullptr);
    EXPECT_NE(dynamic_cast<FLight*>(cache.createLight().get()), nullptr);
}
