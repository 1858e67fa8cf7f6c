#include "game/avatar/Avatar.h"

#include "engine/AGEngine.h"
#include "engine/EngineCalls.h"
#include "engine/animation/AGSkinAnimation.h"
#include "engine/scene/AGCamera.h"
#include "engine/scene/AGScene.h"
#include "framework/core/FRandom.h"
#include "framework/core/FString.h"
#include "framework/files/FFileEntry.h"
#include "framework/files/FFileModule.h"
#include "framework/ui/Widgets.h"
#include "game/app/RootScreen.h"
#include "game/avatar/AvatarFiles.h"
#include "game/avatar/AvatarSceneWidget.h"
#include "game_harness/GameRun.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace {

constexpr FColor k_wall = FColor::rgba(0, 0, 255);
constexpr FColor k_belt = FColor::rgba(255, 0, 0);
constexpr FRect k_viewArea{100, 100, 320, 400};
constexpr FRect k_beltArea{100, 300, 400, 310};

/// A figure between a blue wall and a red belt.
class ViewScreen final : public RootScreen {
public:
    ViewScreen()
    {
        addFill(FRect::at({}, k_screenSize), k_wall);
        view = makeChild<AvatarSceneWidget>();
        view->setRect(k_viewArea);
        view->createScene();
        view->setCamera(AvatarSceneWidget::k_cameraTop);
        view->createAvatar(0, AvatarRecord::defaultLook());
        addFill(k_beltArea, k_belt);
    }

    FHandle<AvatarSceneWidget> view;

private:
    void addFill(const FRect& rect, FColor color)
    {
        const auto fill = makeChild<FRectangle>();
        fill->setRect(rect);
        fill->setColor(color);
    }
};

class AvatarTest : public testing::Test {
protected:
    explicit AvatarTest(bool pictures = false) : game({.pictures = pictures}) {}

    Avatar& avatar() const { return *view.avatar(0); }
    Avatar::Clip bodyClip() const { return avatar().animation(Avatar::k_bodyLayer); }
    void play(AnimationKind kind, AGController::PlayMode mode, Transition transition = Transition::k_crossfade)
    {
        game.run([&] { avatar().playAnimation(kind, mode, transition); });
    }
    /// Starts a loop, and gives the time after which it will break, which it draws from the seed: one whose draws lie
    /// near the end of each range, so that a range cut short shows.
    int playLoop(AnimationKind loop, int earliestMs, int latestMs)
    {
        constexpr std::uint32_t k_seed = 103;
        game.run([&] {
            service<FRandom>().seed(k_seed);
            avatar().playAnimation(loop, AGController::k_loop, Transition::k_cut);
        });
        return FRandom(k_seed).random(earliestMs, latestMs);
    }

    /// Mounts a copy of the figure's kit in which each of those lists has three clips, and gives its name.
    std::wstring kitWithThreeClipsIn(std::initializer_list<std::string_view> lists) const
    {
        const std::string& base = engine().resources().basePath();
        FFileModule& files = service<FFileModule>();
        std::string kit = std::string(asText(files.readFile(base + FString::toAscii(avatar().look().animationKit))));
        for (const std::string_view list : lists) {
            const std::string name(list);
            std::smatch found;
            EXPECT_TRUE(std::regex_search(kit, found, std::regex("<" + name + R"([ >][\s\S]*?</)" + name + ">")));
            kit = found.prefix().str() +
                  fmt::format("<{0} count=\"3\"><_0>{1}win_small1.anm</_0><_1>{1}win_medium1.anm</_1>"
                              "<_2>{1}win_big1.anm</_2></{0}>",
                              name, "database/animation/female/natural/") +
                  found.suffix().str();
        }
        const std::string file = "Database/animation/Kit/female/Kit_VLVO_ChF_AtThree.xml";
        files.mount(makeMemoryFile(base + file, toBytes(asBytes(kit))));
        return FString::fromUtf8(file);
    }

    GameRun game;
    ViewScreen& screen = game.show<ViewScreen>(k_screenHub);
    AvatarSceneWidget& view = *screen.view;
};

class AvatarPictureTest : public AvatarTest {
protected:
    AvatarPictureTest() : AvatarTest(true) {}
};

TEST_F(AvatarPictureTest, TheFigureMovesBetweenTheFlatLayersAndGoesWhereItsWidgetGoes)
{
    const Bitmap before = game.takePicture();
    EXPECT_NE(before.at(210, 190), k_wall);
    EXPECT_EQ(before.at(105, 105), k_wall);
    EXPECT_EQ(before.at(210, 305), k_belt);
    EXPECT_EQ(before.at(395, 305), k_belt);

    play(k_animWinBig, AGController::k_loop);
    game.advance(1200);
    EXPECT_FALSE(game.takePicture() == before);

    game.run([&] { view.moveBy({400, 0}); });
    const Bitmap moved = game.takePicture();
    EXPECT_EQ(moved.at(210, 190), k_wall);
    EXPECT_NE(moved.at(610, 230), k_wall);
}

/// The pixels of `area` in `picture` that are clearly not those of `wanted` moved by `by`: edges and shades may come
/// out a shade apart where a view's rectangle has moved.
int clearlyApart(const Bitmap& picture, const FRect& area, const Bitmap& wanted, FPoint by = {})
{
    int apart = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const FColor seen = picture.at(x, y), other = wanted.at(x - by.x, y - by.y);
            apart +=
                std::max({std::abs(seen.r - other.r), std::abs(seen.g - other.g), std::abs(seen.b - other.b)}) > 32;
        }
    return apart;
}

/// A view that goes partly off the screen shows the part of its picture that is still on it, as it was; a view that
/// is made smaller, or is in a container that is scaled down, shows its figure smaller in the middle of it.
TEST_F(AvatarPictureTest, AViewPartlyOffTheScreenIsCutAndAResizedOrScaledOneFillsItsNewRectangle)
{
    game.run([&] { screen.removeChild(screen.getChild(2)); }); // the belt
    const Bitmap home = game.takePicture();
    for (const FPoint by : {FPoint{-200, 0}, FPoint{0, -250}, FPoint{600, 0}, FPoint{0, 350}}) {
        SCOPED_TRACE(fmt::format("{}, {}", by.x, by.y));
        game.run([&] { view.setRect(k_viewArea.movedBy(by)); });
        const FRect shown = k_viewArea.movedBy(by).intersected(FRect::at({}, k_screenSize));
        EXPECT_LT(clearlyApart(game.takePicture(), shown, home, by), shown.width() * shown.height() / 1000);
    }

    // The figure's height follows the view's.
    const auto figureRows = [&](const Bitmap& picture) {
        int top = k_screenSize.height, bottom = 0;
        for (int y = 0; y < k_screenSize.height; ++y)
            for (int x = 0; x < k_screenSize.width; ++x)
                if (picture.at(x, y) != k_wall) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y + 1);
                }
        return std::pair{top, bottom};
    };
    const auto [homeTop, homeBottom] = figureRows(home);
    constexpr FRect k_half{100, 100, 210, 250};
    game.run([&] { view.setRect(k_half); });
    const Bitmap halved = game.takePicture();
    const auto [top, bottom] = figureRows(halved);
    EXPECT_NEAR(bottom - top, (homeBottom - homeTop) / 2, 2);
    EXPECT_NEAR(top - 100, (homeTop - 100) / 2, 2);

    game.run([&] {
        const auto holder = screen.makeChild<FWidgetContainer>();
        holder->setRect({100, 100, 100 + k_viewArea.width(), 100 + k_viewArea.height()});
        view.setRect(FRect::at({}, k_viewArea.size()));
        view.reparent(holder);
        holder->setPivot({});
        holder->setScale({0.5f, 0.5f});
    });
    ASSERT_EQ(view.screenRect(), k_half);
    EXPECT_LT(clearlyApart(game.takePicture(), k_half, halved), k_half.width() * k_half.height() / 1000);

    game.run([&] { view.setVisible(false); });
    EXPECT_EQ(figureRows(game.takePicture()), (std::pair{k_screenSize.height, 0}));
}

TEST_F(AvatarPictureTest, AFigureThatLeavesItsSlotLeavesTheStageThoughItIsStillHeld)
{
    const FHandle<Avatar> first = view.avatar(0);
    const Bitmap withFirst = game.takePicture();
    game.run([&] { view.createAvatar(0, AvatarRecord::defaultLook()); });
    EXPECT_EQ(game.takePicture(), withFirst);

    game.run([&] { view.removeAvatar(0); });
    const Bitmap empty = game.takePicture();
    EXPECT_NE(empty, withFirst);
    game.run([&] { view.createAvatar(1, AvatarRecord::defaultLook()); });
    EXPECT_EQ(game.takePicture(), withFirst);
    game.run([&] { view.removeAvatar(1); });
    EXPECT_EQ(game.takePicture(), empty);
}

TEST_F(AvatarPictureTest, AFigureMadeElsewhereIsDrawnMovedAndTakenAwayAsTheViewsOwn)
{
    const auto moved = [&] {
        game.run([&] { view.avatar(0)->playAnimation(k_animWinBig, AGController::k_loop, Transition::k_cut); });
        game.advance(1200);
        return game.takePicture();
    };
    const Bitmap withOwn = game.takePicture();
    const Bitmap ownMoved = moved();
    EXPECT_NE(ownMoved, withOwn);
    game.run([&] { view.removeAvatar(0); });
    const Bitmap empty = game.takePicture();

    const auto made = makeHandle<Avatar>(AvatarRecord::defaultLook());
    game.run([&] { view.addAvatar(0, made); });
    EXPECT_EQ(view.avatar(0), made);
    EXPECT_EQ(game.takePicture(), withOwn);
    EXPECT_EQ(moved(), ownMoved);
    game.run([&] { view.removeAvatar(0); });
    EXPECT_EQ(game.takePicture(), empty);
}

/// Each item of each look is drawn where it is worn, from head to foot, and changes nothing else of the figure.
TEST_F(AvatarPictureTest, EveryItemOfEveryLookIsDrawnWhereItIsWornAndTouchesNothingElse)
{
    struct Band {
        ItemCategory category;
        AvatarPart part;
        /// Of the bald figure's height, from the top of its head.
        float top, bottom;
    };
    constexpr std::array k_bands{
        Band{k_itemHairstyle, k_partHair, -0.15F, 0.45F}, Band{k_itemEyewear, k_partEyewear, 0.0F, 0.3F},
        Band{k_itemTop, k_partTop, 0.2F, 0.7F},           Band{k_itemBottom, k_partBottom, 0.5F, 0.95F},
        Band{k_itemFootwear, k_partFootwear, 0.8F, 1.0F},
    };
    // The smallest rectangle of the pixels that differ, or of those that are not the background when `b` is null.
    const auto areaOf = [](const Bitmap& a, const Bitmap* b) {
        FRect area{k_screenSize.width, k_screenSize.height, 0, 0};
        for (int y = 0; y < k_screenSize.height; ++y)
            for (int x = 0; x < k_screenSize.width; ++x)
                if (b ? a.at(x, y) != b->at(x, y) : a.at(x, y) != k_wall && !k_beltArea.contains({x, y}))
                    area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x + 1),
                            std::max(area.bottom, y + 1)};
        return area;
    };
    constexpr int k_numbers = 6;
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        for (int number = 1; number <= k_numbers; ++number) {
            AvatarRecord look = AvatarRecord::defaultLook();
            look.baseAvatar = AvatarRecord::baseAvatarFile(sex, number);
            // Measured bald, as hair may stand out of the rest.
            game.run([&] {
                view.createAvatar(0, look);
                callEngineOnOwnerThread(FHandle<AGAvatar>(view.avatar(0)), &AGAvatar::removePart, k_partHair);
            });
            const FRect figure = areaOf(game.takePicture(), nullptr);
            ASSERT_EQ(figure.intersected(k_viewArea), figure);
            ASSERT_GT(figure.height(), 200);
            const int spread = figure.height() / 10;
            const FRect reach{figure.left - spread, figure.top - spread, figure.right + spread, figure.bottom};
            game.run([&] { view.createAvatar(0, look); });

            for (const Band& band : k_bands) {
                const BaseAvatar::Names& options = avatar().base().options(band.category);
                ASSERT_EQ(options.size(), k_itemsPerCategory);
                std::optional<Bitmap> bare;
                for (int index = 0; index < k_itemsPerCategory; ++index) {
                    SCOPED_TRACE(fmt::format("{} {}: {}", number, options[index], index));
                    game.run([&] { avatar().selectOption(band.category, index); });
                    const Bitmap worn = game.takePicture();
                    game.run([&] {
                        callEngineOnOwnerThread(FHandle<AGAvatar>(view.avatar(0)), &AGAvatar::removePart, band.part);
                    });
                    const Bitmap taken = game.takePicture();
                    if (!bare)
                        bare = taken;
                    EXPECT_TRUE(taken == *bare);

                    if (options[index].ends_with("_eyes_noeyewear_mat0001.mdl")) {
                        EXPECT_TRUE(worn == taken);
                        continue;
                    }
                    const FRect item = areaOf(worn, &taken);
                    ASSERT_FALSE(item.isEmpty());
                    EXPECT_EQ(item.intersected(reach), item);
                    EXPECT_GE(item.top, figure.top + band.top * figure.height());
                    EXPECT_LE(item.bottom, figure.top + band.bottom * figure.height());
                }
                game.run([&] { avatar().selectOption(band.category, 0); });
            }
        }
    }
}

/// The badge of the show is pinned on the chest of either sex, and stays in sight over every top that is put on after
/// it.
TEST_F(AvatarPictureTest, TheNameTagIsDrawnOnTheChestOverEveryTop)
{
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        AvatarRecord look = AvatarRecord::defaultLook();
        look.baseAvatar = AvatarRecord::baseAvatarFile(sex, 4);
        game.run([&] { view.createAvatar(0, look); });
        const Bitmap untagged = game.takePicture();
        FRect figure{k_screenSize.width, k_screenSize.height, 0, 0};
        for (int y = 0; y < k_screenSize.height; ++y)
            for (int x = 0; x < k_screenSize.width; ++x)
                if (untagged.at(x, y) != k_wall && !k_beltArea.contains({x, y}))
                    figure = {std::min(figure.left, x), std::min(figure.top, y), std::max(figure.right, x + 1),
                              std::max(figure.bottom, y + 1)};
        const FRect chest{figure.left + figure.width() / 3, figure.top + figure.height() * 3 / 10,
                          figure.right - figure.width() / 3, figure.top + figure.height() / 2};

        game.run([&] { avatar().wearNameTag(); });
        for (int top = 0; top < k_itemsPerCategory; ++top) {
            SCOPED_TRACE(fmt::format("{} {}", static_cast<int>(sex), top));
            game.run([&] { avatar().selectOption(k_itemTop, top); });
            const Bitmap tagged = game.takePicture();
            game.run([&] {
                callEngineOnOwnerThread(FHandle<AGAvatar>(view.avatar(0)), &AGAvatar::removePart, k_partNameTag);
            });
            const Bitmap bare = game.takePicture();
            int inside = 0, outside = 0;
            for (int y = 0; y < k_screenSize.height; ++y)
                for (int x = 0; x < k_screenSize.width; ++x)
                    if (tagged.at(x, y) != bare.at(x, y))
                        ++(chest.contains({x, y}) ? inside : outside);
            EXPECT_GT(inside, 60);
            EXPECT_EQ(outside, 0);
            game.run([&] { avatar().wearNameTag(); });
        }
    }
}

/// Each of the four attitudes that a contestant can be given makes the figure stand in its own way.
TEST_F(AvatarPictureTest, EachAttitudeStandsInItsOwnWay)
{
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        SCOPED_TRACE(static_cast<int>(sex));
        AvatarRecord look = AvatarRecord::defaultLook();
        look.baseAvatar = AvatarRecord::baseAvatarFile(sex, 2);
        game.run([&] { view.createAvatar(0, look); });
        const auto stanceOf = [&](Attitude attitude) {
            game.run([&] { avatar().loadAnimationKit(AvatarRecord::animationKitFile(sex, attitude)); });
            game.advance(1500);
            return game.takePicture();
        };
        std::vector<Bitmap> stances;
        for (const Attitude attitude : {Attitude::k_peppy, Attitude::k_shy, Attitude::k_natural, Attitude::k_rowdy}) {
            const Bitmap stance = stanceOf(attitude);
            for (const Bitmap& other : stances)
                EXPECT_FALSE(stance == other) << static_cast<int>(attitude);
            stances.push_back(stance);
        }
        // Each starts its loop afresh, so that the same attitude stands the same.
        EXPECT_TRUE(stanceOf(Attitude::k_peppy) == stances.front());
    }
}

TEST_F(AvatarPictureTest, AViewSeesFromOneUnitToFiveThousandInTheShapeOfItsRectangle)
{
    game.takePicture();
    const FMatrix4 projection = view.scene()->camera()->projection();
    // Depth 0 one unit before the eye and 1 at 5000: far / (far - near), and -near far / (far - near).
    EXPECT_FLOAT_EQ(projection[10], 5000.0f / 4999);
    EXPECT_FLOAT_EQ(projection[14], -5000.0f / 4999);
    // 220 pixels wide and 300 high.
    EXPECT_FLOAT_EQ(projection[0] / projection[5], 300.0f / 220);
}

TEST_F(AvatarPictureTest, AViewWithoutACameraStillDrawsItsSceneInItsRectangle)
{
    // With no view, in the flat screen's projection, only a thin slice of depth shows: that of a figure standing in
    // the middle of the screen rises from the middle of the view.
    game.run([&] {
        callEngineOnOwnerThread(view.scene(), &AGScene::setCamera, FHandle<AGCamera>());
        callEngineOnOwnerThread(FHandle<AGAvatar>(view.avatar(0)), &AGAvatar::setPosition, FVector3{400, 300, 0});
    });
    const Bitmap picture = game.takePicture();
    const FRect above{k_viewArea.left, k_viewArea.top, k_viewArea.right, (k_viewArea.top + k_viewArea.bottom) / 2};
    int shownAbove = 0, shownElsewhere = 0;
    for (int y = 0; y < k_screenSize.height; ++y)
        for (int x = 0; x < k_screenSize.width; ++x)
            if (picture.at(x, y) != k_wall && !k_beltArea.contains({x, y}))
                ++(above.contains({x, y}) ? shownAbove : shownElsewhere);
    EXPECT_GT(shownAbove, 0);
    EXPECT_EQ(shownElsewhere, 0);
}

// A view drawn in front of another, over the same rectangle, and the one behind it: whichever goes first, the one left
// draws on alone as it did before they met.
TEST_F(AvatarPictureTest, OfAViewAndTheOneInFrontOfItTheOneLeftDrawsOnAlone)
{
    const Bitmap before = game.takePicture();
    for (const bool frontGoes : {false, true}) {
        SCOPED_TRACE(frontGoes ? "the front goes" : "the one behind goes");
        FHandle<AvatarSceneWidget> other;
        game.run([&] {
            other = screen.makeChild<AvatarSceneWidget>();
            other->setRect(k_viewArea);
            other->createScene();
            other->setCamera(AvatarSceneWidget::k_cameraTop);
            if (frontGoes)
                view.setFrontStage(*other);
            else
                other->setFrontStage(view);
        });
        EXPECT_NE(game.takePicture(), before);
        game.run([&] { screen.removeChild(std::exchange(other, {})); });
        EXPECT_EQ(game.takePicture(), before);
    }
}

TEST_F(AvatarPictureTest, AViewThatIsNotLoadedDrawsOnlyItsChildrenAndALoadedOneLoadsOnce)
{
    const Bitmap before = game.takePicture();
    constexpr FRect k_bareArea{500, 100, 700, 400};
    FHandle<AvatarSceneWidget> bare;
    game.run([&] {
        bare = screen.makeChild<AvatarSceneWidget>();
        bare->setRect(k_bareArea);
        const auto mark = bare->makeChild<FRectangle>();
        mark->setRect({50, 50, 60, 60});
        mark->setColor(k_belt);
    });
    const Bitmap bareShown = game.takePicture();
    for (int y = k_bareArea.top; y < k_bareArea.bottom; ++y)
        for (int x = k_bareArea.left; x < k_bareArea.right; ++x)
            ASSERT_EQ(bareShown.at(x, y), FRect(550, 150, 560, 160).contains({x, y}) ? k_belt : k_wall)
                << x << "," << y;
    game.run([&] { screen.removeChild(std::exchange(bare, {})); });
    EXPECT_EQ(game.takePicture(), before);

    const FHandle<AGScene> scene = view.scene();
    const FHandle<AGCamera> camera = scene->camera();
    const FHandle<Avatar> figure = view.avatar(0);
    game.run([&] { view.createScene(); });
    EXPECT_EQ(view.scene(), scene);
    EXPECT_EQ(scene->camera(), camera);
    EXPECT_EQ(view.currentCamera(), AvatarSceneWidget::k_cameraTop);
    EXPECT_EQ(view.avatar(0), figure);
    EXPECT_EQ(game.takePicture(), before);
}

TEST_F(AvatarTest, AHiddenViewStandsStillAndGoesOnWhereItWasWhenShown)
{
    int flights = 0;
    view.setCameraEndListener(AvatarSceneWidget::k_cameraAll, [&] { ++flights; });
    game.run([&] {
        view.setCamera(AvatarSceneWidget::k_cameraAll);
        avatar().playAnimation(k_animWinBig, AGController::k_loop, Transition::k_cut);
    });
    game.advance(500);
    const AGController& body = avatar().controller(Avatar::k_bodyLayer);
    const AGController& flight = view.scene()->camera()->controller();
    game.run([&] { view.setVisible(false); });
    const float pose = body.frame();
    const float place = flight.frame();
    game.advance(10'000);
    EXPECT_EQ(body.frame(), pose);
    EXPECT_EQ(flight.frame(), place);
    EXPECT_EQ(flights, 0);

    game.run([&] { view.setVisible(true); });
    game.frame();
    EXPECT_GT(flight.frame(), place);
    EXPECT_NE(body.frame(), pose);
    game.advance(10'000);
    EXPECT_EQ(flights, 1);
}

TEST_F(AvatarTest, AnItemChangesOnlyItsOwnPart)
{
    const auto parts = [&] {
        std::vector<FHandle<AGModel>> models;
        for (std::size_t slot = 0; slot < Avatar::k_partCount; ++slot)
            models.push_back(avatar().part(slot));
        return models;
    };
    auto expected = parts();
    const BaseAvatar& base = avatar().base();
    for (const auto& [slot, models] :
         {std::pair{k_partHead, &base.head}, {k_partLeftEye, &base.leftEye}, {k_partRightEye, &base.rightEye}})
        EXPECT_THAT(expected[slot]->path(), testing::EndsWith(models->front())) << slot;

    game.run([&] { avatar().selectOption(k_itemTop, 2); });
    EXPECT_NE(avatar().part(k_partTop), expected[k_partTop]);
    expected[k_partTop] = avatar().part(k_partTop);

    game.run([&] {
        avatar().selectOption(k_itemTop, 2);
        avatar().selectOption(k_itemHairstyle, 99);
    });
    EXPECT_EQ(parts(), expected);
    EXPECT_EQ(avatar().look().item(k_itemHairstyle), 99);
    // Dressed again, it keeps the hair that it has, while the rest is put on anew.
    game.run([&] { avatar().load(); });
    ASSERT_TRUE(expected[k_partHair]);
    EXPECT_EQ(avatar().part(k_partHair), expected[k_partHair]);
    EXPECT_NE(avatar().part(k_partTop), expected[k_partTop]);
    EXPECT_TRUE(avatar().part(k_partTop));

    game.run([&] { avatar().selectOption(k_itemEyewear, 3); });
    EXPECT_TRUE(avatar().part(k_partEyewear));
    game.run([&] { avatar().selectOption(k_itemEyewear, 0); });
    EXPECT_FALSE(avatar().part(k_partEyewear));

    // One past the last hairstyle is none either.
    const auto hairstyles = static_cast<int>(avatar().base().options(k_itemHairstyle).size());
    game.run([&] { avatar().selectOption(k_itemHairstyle, hairstyles); });
    EXPECT_EQ(avatar().part(k_partHair), expected[k_partHair]);
}

/// Either sex has an option of no eyewear, which takes off what was worn.
TEST_F(AvatarTest, TheOptionOfNoEyewearTakesItOffForEitherSex)
{
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        SCOPED_TRACE(static_cast<int>(sex));
        AvatarRecord look = AvatarRecord::defaultLook();
        look.baseAvatar = AvatarRecord::baseAvatarFile(sex, 1);
        game.run([&] { view.createAvatar(0, look); });
        const BaseAvatar::Names& eyewear = avatar().base().options(k_itemEyewear);
        const auto none = std::ranges::find_if(
            eyewear, [](const std::string& name) { return name.ends_with("_eyes_noeyewear_mat0001.mdl"); });
        ASSERT_NE(none, eyewear.end());
        const auto noneIndex = static_cast<int>(none - eyewear.begin());
        game.run([&] { avatar().selectOption(k_itemEyewear, noneIndex == 0 ? 1 : 0); });
        ASSERT_TRUE(avatar().part(k_partEyewear));
        game.run([&] { avatar().selectOption(k_itemEyewear, noneIndex); });
        EXPECT_FALSE(avatar().part(k_partEyewear));
    }
}

TEST_F(AvatarTest, AFigureIdleOrAtTheBuzzerBreaksWithinItsLoopsTimeAndFadesBackToTheSameClip)
{
    int ends = 0;
    avatar().setAnimationEndListener([&] { ++ends; });
    game.run([&] { avatar().loadAnimationKit(kitWithThreeClipsIn({"Idle_Loop", "ZNQ_IdlePress_Mute_Loop"})); });
    struct Case {
        AnimationKind loop;
        AnimationKind itsBreak;
        int earliestMs;
        int latestMs;
    };
    // The figure at the buzzer fidgets sooner.
    for (const auto& [loop, itsBreak, earliestMs, latestMs] :
         {Case{k_animIdle, k_animIdleBreak, 10'000, 30'000}, {k_animBuzzerLoop, k_animBuzzerBreak, 2'500, 7'500}}) {
        const int breakMs = playLoop(loop, earliestMs, latestMs);
        const Avatar::Clip looped = bodyClip();

        const auto isBreaking = [&] { return avatar().currentKind() == itsBreak; };
        EXPECT_FALSE(game.runUntil(isBreaking, breakMs - 50)) << loop;
        ASSERT_TRUE(game.runUntil(isBreaking, 100)) << loop;
        EXPECT_TRUE(avatar().animation(Avatar::k_nextBodyLayer)) << "crossfades in, " << loop;
        ASSERT_TRUE(game.runUntil([&] { return avatar().currentKind() == loop; })) << loop;
        EXPECT_TRUE(avatar().animation(Avatar::k_nextBodyLayer)) << "crossfades back, " << loop;
        game.advance(1100);
        EXPECT_EQ(bodyClip(), looped) << loop;
        EXPECT_EQ(avatar().controller(Avatar::k_bodyLayer).playMode(), AGController::k_loop) << loop;
    }
    EXPECT_EQ(ends, 0);
}

TEST_F(AvatarTest, AFigureInItsMenuLoopBreaksWithinTenToThirtySecondsAndCutsBackToIt)
{
    game.run([&] { avatar().loadAnimationKit(kitWithThreeClipsIn({"Menu_Loop"})); });
    ASSERT_EQ(avatar().currentKind(), k_animMenuLoop);
    play(k_animIdle, AGController::k_loop, Transition::k_cut);
    const int breakMs = playLoop(k_animMenuLoop, 10'000, 30'000);
    const Avatar::Clip menu = bodyClip();
    const auto isBreaking = [&] { return avatar().currentKind() == k_animMenuBreak; };
    EXPECT_FALSE(game.runUntil(isBreaking, breakMs - 50));
    ASSERT_TRUE(game.runUntil(isBreaking, 100));
    EXPECT_TRUE(avatar().animation(Avatar::k_nextBodyLayer));
    ASSERT_TRUE(game.runUntil([&] { return avatar().currentKind() == k_animMenuLoop; }));
    EXPECT_EQ(bodyClip(), menu);
    EXPECT_EQ(avatar().controller(Avatar::k_bodyLayer).playMode(), AGController::k_loop);
    EXPECT_FALSE(avatar().animation(Avatar::k_nextBodyLayer));
}

TEST_F(AvatarTest, AClipFadesInForASecondOverTheOldOneAndReportsItsEndOnce)
{
    int ends = 0;
    avatar().setAnimationEndListener([&] { ++ends; });
    game.advance(500);
    const Avatar::Clip old = bodyClip();
    const float frame = avatar().controller(Avatar::k_bodyLayer).frame();

    play(k_animLoseSmall, AGController::k_once);
    EXPECT_GE(avatar().controller(Avatar::k_bodyLayer).frame(), frame);
    game.advance(900);
    EXPECT_EQ(bodyClip(), old);
    game.advance(150);
    EXPECT_NE(bodyClip(), old);
    game.advance(8000);
    EXPECT_EQ(ends, 1);

    // The ended clip that fades out is not taken for the end of the next.
    play(k_animWinSmall, AGController::k_once);
    game.advance(900);
    EXPECT_EQ(ends, 1);
    game.advance(8000);
    EXPECT_EQ(ends, 2);
}

TEST_F(AvatarTest, TheClipsOfAKindTakeTurnsInAnOrderShuffledOnce)
{
    // A loop takes turns too, unless it comes back from its break.
    game.run([&] { avatar().loadAnimationKit(kitWithThreeClipsIn({"Win_Small", "Idle_Loop"})); });

    std::vector<Avatar::Clip> wins, idles;
    for (int turn = 0; turn < 7; ++turn) {
        play(k_animWinSmall, AGController::k_once, Transition::k_cut);
        wins.push_back(bodyClip());
        play(k_animIdle, AGController::k_loop, Transition::k_cut);
        idles.push_back(bodyClip());
    }
    for (const std::vector<Avatar::Clip>* clips : {&wins, &idles}) {
        EXPECT_THAT(std::set(clips->begin(), clips->end()), testing::SizeIs(3));
        for (std::size_t turn = 3; turn < clips->size(); ++turn)
            EXPECT_EQ((*clips)[turn], (*clips)[turn - 3]);
    }
}

/// Each stir moves the first clip to just before a place drawn from 0 to the count, both included, the first counted.
TEST_F(AvatarTest, AKitStirsTheClipsOfAKindThreeTimesMoreOftenThanItHasClips)
{
    const std::string& base = engine().resources().basePath();
    FFileModule& files = service<FFileModule>();
    const std::string natural =
        std::string(asText(files.readFile(base + FString::toAscii(avatar().look().animationKit))));
    std::set<std::string> clipNames;
    const std::regex clipItem(R"(<_\d+>([^<]+)</_\d+>)");
    for (auto item = std::sregex_iterator(natural.begin(), natural.end(), clipItem); item != std::sregex_iterator();
         ++item)
        clipNames.insert((*item)[1]);
    ASSERT_GE(clipNames.size(), 5u);

    // Two clips are stirred as well as five.
    for (const std::size_t clipCount : {2u, 5u}) {
        const std::vector<std::string> clips(clipNames.begin(), std::next(clipNames.begin(), clipCount));
        // Every kind but the winning one has a single clip, so that only its stirring draws.
        const std::regex list(R"(<(\w+) count="\d+">)");
        std::string kit = "<root>";
        for (auto found = std::sregex_iterator(natural.begin(), natural.end(), list); found != std::sregex_iterator();
             ++found) {
            const std::string name = (*found)[1];
            if (name == "root")
                continue;
            if (name != "Win_Small") {
                kit += fmt::format(R"(<{0} count="1"><_0>{1}</_0></{0}>)", name, clips[0]);
                continue;
            }
            kit += fmt::format(R"(<{} count="{}">)", name, clips.size());
            for (std::size_t index = 0; index < clips.size(); ++index)
                kit += fmt::format("<_{0}>{1}</_{0}>", index, clips[index]);
            kit += "</Win_Small>";
        }
        kit += "</root>";
        const std::string file = fmt::format("Database/animation/Kit/female/Kit_VLVO_ChF_AtStir{}.xml", clipCount);
        files.mount(makeMemoryFile(base + file, toBytes(asBytes(kit))));

        for (const std::uint32_t seed : {1u, 2u, 3u, 77u}) {
            FRandom draws(seed);
            std::vector<std::string> expected = clips;
            const int count = static_cast<int>(expected.size());
            for (int turn = 0; turn < count + 3; ++turn) {
                const int place = draws.random(0, count);
                expected.insert(expected.begin() + place, expected.front());
                expected.erase(expected.begin());
            }
            FRandom random(seed);
            AnimationKit stirred(FString::fromUtf8(file), random);
            std::vector<std::string> taken;
            for (std::size_t turn = 0; turn < clips.size(); ++turn)
                taken.push_back(stirred.takeNext(k_animWinSmall)->path());
            EXPECT_EQ(taken, expected) << clipCount << " clips, seed " << seed;
            EXPECT_EQ(random.next(), draws.next()) << "as many draws, " << clipCount << " clips, seed " << seed;
        }
    }
}

TEST_F(AvatarTest, AKitLoadedAgainCutsToItsMenuLoopFromThatLoopOrItsBreak)
{
    const std::string& base = engine().resources().basePath();
    FFileModule& files = service<FFileModule>();
    const std::wstring natural = avatar().look().animationKit;
    const std::string kit = std::string(asText(files.readFile(base + FString::toAscii(natural))));
    std::smatch menuLoop;
    ASSERT_TRUE(std::regex_search(kit, menuLoop, std::regex(R"(<Menu_Loop[ >][\s\S]*?</Menu_Loop>)")));
    const std::string clip = "database/animation/female/natural/win_big1.anm";
    const std::string file = "Database/animation/Kit/female/Kit_VLVO_ChF_AtMenu.xml";
    files.mount(makeMemoryFile(
        base + file,
        toBytes(asBytes(menuLoop.prefix().str() + fmt::format(R"(<Menu_Loop count="1"><_0>{}</_0></Menu_Loop>)", clip) +
                        menuLoop.suffix().str()))));
    const Avatar::Clip newLoop = engine().resources().load<AGSkinAnimation>(clip);
    const auto reload = [&] {
        game.run([&] { avatar().loadAnimationKit(FString::fromUtf8(file)); });
        EXPECT_EQ(avatar().currentKind(), k_animMenuLoop);
        EXPECT_EQ(bodyClip(), newLoop);
        EXPECT_FALSE(avatar().animation(Avatar::k_nextBodyLayer));
    };
    ASSERT_EQ(avatar().currentKind(), k_animMenuLoop);
    ASSERT_NE(bodyClip(), newLoop);
    reload();

    game.run([&] { avatar().loadAnimationKit(natural); });
    play(k_animMenuBreak, AGController::k_once);
    game.advance(500);
    ASSERT_EQ(avatar().currentKind(), k_animMenuBreak);
    reload();
}

TEST_F(AvatarTest, AnEndedClipAskedForAgainAndAHeldLoopStayAsTheyAre)
{
    int ends = 0;
    avatar().setAnimationEndListener([&] { ++ends; });
    play(k_animLoseSmall, AGController::k_once, Transition::k_cut);
    game.advance(8000);
    ASSERT_EQ(ends, 1);
    const AGController& body = avatar().controller(Avatar::k_bodyLayer);
    const float last = body.frame();
    play(k_animLoseSmall, AGController::k_once, Transition::k_cut);
    game.advance(1000);
    EXPECT_EQ(body.frame(), last);
    EXPECT_EQ(ends, 1);

    play(k_animIdle, AGController::k_hold, Transition::k_cut);
    EXPECT_FALSE(game.runUntil([&] { return avatar().currentKind() != k_animIdle; }, 35'000));
}

TEST_F(AvatarTest, EveryBaseAvatarAndKitLoads)
{
    for (const Sex sex : {Sex::k_female, Sex::k_male}) {
        for (int number = 1; number <= 6; ++number) {
            AvatarRecord look = AvatarRecord::defaultLook();
            look.baseAvatar = AvatarRecord::baseAvatarFile(sex, number);
            const std::wstring kit = AvatarRecord::animationKitFile(sex, static_cast<Attitude>(number % 4));
            game.run([&] {
                view.createAvatar(0, look)->loadAnimationKit(kit);
                avatar().wearNameTag();
            });
            game.frame();
            look.animationKit = kit;
            EXPECT_EQ(avatar().look(), look);
            ASSERT_TRUE(avatar().part(k_partNameTag));
            EXPECT_THAT(avatar().part(k_partNameTag)->path(),
                        testing::HasSubstr(sex == Sex::k_male ? "/chm_nametag" : "/chf_nametag"));
        }
    }
}

TEST_F(AvatarTest, AKitFindsItsListsInAnyOrderAndIsFailedForTheFirstOneItLacksInTheOrderTheyAreRead)
{
    const std::string file = "Database/animation/Kit/Kit_VLVO_ChF_AtTest.xml";
    const auto failureOf = [&](std::vector<std::string_view> lacking) {
        // Last kind first, and without counts: the clip of the menu loop is not looked for.
        std::string xml = "<root>";
        for (const std::string_view list : {"VLVO_Anticipation",
                                            "WX_WalkStop_Right",
                                            "WX_IdlePress_Right",
                                            "WX_HitButton_Right",
                                            "WX_WalkStop_Left",
                                            "WX_IdlePress_Left",
                                            "WX_HitButton_Left",
                                            "ZNQ_IdlePress_Talking",
                                            "ZNQ_HitButton_Talking",
                                            "ZNQ_HitButton_Mute",
                                            "ZNQ_Idle_Press_Loop_Break",
                                            "ZNQ_IdlePress_Mute_Loop",
                                            "Pass",
                                            "Win_Big",
                                            "Win_Medium",
                                            "Win_Small",
                                            "Lose_Big",
                                            "Lose_Small",
                                            "Idle_Think_Loop",
                                            "Idle_Loop_Break",
                                            "Idle_Loop",
                                            "ClapSad_Loop",
                                            "ClapHappy_Loop",
                                            "Menu_Loop_Break"})
            if (std::ranges::find(lacking, list) == lacking.end())
                xml += fmt::format("<{0}></{0}>", list);
        xml += "<Menu_Loop><_0>no such clip.anm</_0></Menu_Loop></root>";
        service<FFileModule>().mount(makeMemoryFile(engine().resources().basePath() + file, toBytes(asBytes(xml))));
        std::string failure;
        game.run([&] {
            try {
                avatar().loadAnimationKit(FString::fromUtf8(file));
            } catch (const FDebug::LoomcraftException& error) {
                failure = error.what();
            }
        });
        return failure;
    };
    EXPECT_THAT(failureOf({"WX_IdlePress_Left", "WX_HitButton_Right", "WX_WalkStop_Left"}),
                testing::HasSubstr("Could not go in section WX_HitButton_Right"));
    EXPECT_THAT(failureOf({"WX_WalkStop_Left", "WX_IdlePress_Right"}),
                testing::HasSubstr("Could not go in section WX_IdlePress_Right"));
    EXPECT_EQ(failureOf({}), "");
    EXPECT_EQ(avatar().look().animationKit, FString::fromUtf8(file));
}

TEST_F(AvatarTest, ABaseAvatarIsFailedForTheFirstListItLacksAndWithoutASkeletonWearsNothing)
{
    AvatarRecord look = AvatarRecord::defaultLook();
    look.baseAvatar = L"Database/avatar/BaseAvatar/ChF_VLVO_BaseAvatar0099.xml";
    const auto failureOf = [&](std::string_view lists) {
        const std::string xml = fmt::format("<root>{}</root>", lists);
        service<FFileModule>().mount(
            makeMemoryFile(engine().resources().basePath() + FString::toAscii(look.baseAvatar), toBytes(asBytes(xml))));
        std::string failure;
        game.run([&] {
            try {
                view.createAvatar(1, look);
            } catch (const FDebug::LoomcraftException& error) {
                failure = error.what();
            }
        });
        return failure;
    };
    // The skeleton is looked for first, though the head has the lower number.
    const std::string options = "<Hairstyles_Options count=\"1\"><_0>hair.mdl</_0></Hairstyles_Options>"
                                "<Eyewear_Options/><Tops_Options/><Bottoms_Options/><Footwear_Options/>";
    EXPECT_THAT(failureOf("<eye_left/><eye_right/>" + options), testing::HasSubstr("Could not go in section rigg"));
    EXPECT_THAT(failureOf("<rigg/><head/>" + options), testing::HasSubstr("Could not go in section eye_left"));

    EXPECT_EQ(
        failureOf("<rigg count=\"0\"/><head count=\"1\"><_0>head.mdl</_0></head><eye_left/><eye_right/>" + options),
        "");
    // Nor is it given a name tag.
    game.run([&] { view.avatar(1)->wearNameTag(); });
    const Avatar& bare = *view.avatar(1);
    EXPECT_FALSE(bare.skeleton());
    for (std::size_t slot = 0; slot < Avatar::k_partCount; ++slot)
        EXPECT_FALSE(bare.part(slot)) << slot;
}

TEST_F(AvatarTest, ALookOpensNothingButTheGamesOwnAvatarFiles)
{
    // The stand-in keeps the contestant's name.
    AvatarRecord standIn = AvatarRecord::defaultLook();
    standIn.name = L"Ann";
    for (const std::wstring& file : {std::wstring(L"NULL"), std::wstring(), std::wstring(L"/etc/passwd"),
                                     std::wstring(L"Database/avatar/BaseAvatar/../../../x.xml"),
                                     AvatarRecord::baseAvatarFile(Sex::k_male, 99), standIn.animationKit}) {
        AvatarRecord look;
        look.name = standIn.name;
        look.baseAvatar = file;
        EXPECT_EQ(usableLook(look), standIn);
    }
    AvatarRecord man;
    man.baseAvatar = AvatarRecord::baseAvatarFile(Sex::k_male, 2);
    EXPECT_EQ(usableLook(man).animationKit, AvatarRecord::animationKitFile(Sex::k_male, Attitude::k_natural));
}

TEST_F(AvatarTest, ANewViewStartsWithTheCameraThatSeesTheWholeFigure)
{
    FHandle<AvatarSceneWidget> other;
    game.run([&] {
        other = screen.makeChild<AvatarSceneWidget>();
        other->setRect(k_viewArea);
        other->createScene();
    });
    EXPECT_EQ(other->currentCamera(), AvatarSceneWidget::k_cameraAll);
    EXPECT_THAT(other->scene()->camera()->path(), testing::EndsWith("Database/Stage/BGMenu/Cam_All.cam"));
    game.run([&] { screen.removeChild(std::exchange(other, {})); });
}

TEST_F(AvatarTest, ACameraReportsEachFlightOnce)
{
    int ends = 0;
    view.setCameraEndListener(AvatarSceneWidget::k_cameraAll, [&] { ++ends; });
    for (const int flights : {1, 2}) {
        game.run([&] { view.setCamera(AvatarSceneWidget::k_cameraAll); });
        game.advance(500);
        EXPECT_EQ(ends, flights - 1);
        game.advance(4000);
        EXPECT_EQ(ends, flights);
    }
}

TEST_F(AvatarTest, AStoppedCameraHoldsItsFirstFrameAndASkippedOneItsLast)
{
    const auto viewNow = [&] { return view.scene()->camera()->view(); };
    const auto fly = [&](std::size_t camera, int ms) {
        game.run([&] { view.setCamera(camera); });
        game.advance(ms);
        return viewNow();
    };
    // The sweep of the upper body is the third camera.
    EXPECT_TRUE(view.scene()->camera()->path().ends_with("Cam_Top.cam"));
    fly(AvatarSceneWidget::k_cameraBling, 0);
    EXPECT_TRUE(view.scene()->camera()->path().ends_with("Cam_top_bling.cam"));

    const FMatrix4 first = fly(AvatarSceneWidget::k_cameraAll, 0);
    const FMatrix4 last = fly(AvatarSceneWidget::k_cameraAll, 10'000);
    ASSERT_NE(first, last);

    fly(AvatarSceneWidget::k_cameraAll, 500);
    game.run([&] { view.stopCamera(); });
    game.advance(2000);
    EXPECT_EQ(viewNow(), first);

    // On the last whole frame, a little short of where a flight that runs out comes to rest.
    fly(AvatarSceneWidget::k_cameraAll, 500);
    game.run([&] { view.skipCameraToEnd(); });
    game.advance(100);
    const FMatrix4 skipped = viewNow();
    const AGController& flight = view.scene()->camera()->controller();
    EXPECT_EQ(flight.frame(), flight.lastFrame());
    EXPECT_NE(skipped, first);
    game.advance(2000);
    EXPECT_EQ(viewNow(), skipped);
}

TEST_F(AvatarTest, ACameraThatFliesWithinOneUpdateReportsEachFlightToo)
{
    int ends = 0;
    view.setCameraEndListener(AvatarSceneWidget::k_cameraAll, [&] { ++ends; });
    for (const int flights : {1, 2, 3}) {
        game.run([&] {
            view.setCamera(AvatarSceneWidget::k_cameraAll);
            view.setCameraSpeed(1000);
        });
        game.advance(200);
        EXPECT_EQ(ends, flights);
    }
}

} // namespace
