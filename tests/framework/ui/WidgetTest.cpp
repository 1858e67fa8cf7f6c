#include "UiTest.h"
#include "framework/audio/FSoundChannel.h"
#include "framework/media/FCursor.h"

using testing::ElementsAre;

namespace {

class WidgetTest : public UiTest {};

class Draggable final : public FWidget {
public:
    using FWidget::DragOptions;
    using FWidget::enableDragging;
    void draw(FRenderer&) override {}
};

TEST(Widget, SettersKeepWhatTheyShould)
{
    const std::pair<std::function<void(FWidget&)>, FRect> cases[] = {
        {[](FWidget& w) { w.setRight(100); }, {50, 20, 100, 50}},
        {[](FWidget& w) { w.setBottom(100); }, {10, 70, 60, 100}},
        {[](FWidget& w) { w.setY(-5); }, {10, -5, 60, 25}},
        {[](FWidget& w) { w.setTopEdge(25); }, {10, 25, 60, 50}},
        {[](FWidget& w) { w.setHeight(5); }, {10, 20, 60, 25}},
        {[](FWidget& w) { w.setCenter({0, 0}); }, {-25, -15, 25, 15}},
    };
    for (const auto& [change, expected] : cases) {
        FRectangle widget({10, 20, 60, 50}, k_red);
        change(widget);
        EXPECT_EQ(widget.getRect(), expected);
    }
}

TEST(Widget, NamesTheCornersOfItsRect)
{
    const FRectangle widget({10, 20, 60, 50}, k_red);
    EXPECT_EQ(widget.getBottomLeft(), (FPoint{10, 50}));
    EXPECT_EQ(widget.getTopRight(), (FPoint{60, 20}));
}

/// Counts what it hears of its own size and place.
class Measured final : public FWidget {
public:
    void draw(FRenderer&) override {}
    void onResized() override { m_heard.push_back("resized"); }
    void onMoved() override { m_heard.push_back("moved"); }
    std::vector<std::string> m_heard;
};

TEST(Widget, HearsOfARectOnlyWhenItChanges)
{
    Measured widget;
    widget.setRect({10, 20, 60, 50});
    widget.setRect({10, 20, 60, 50});
    EXPECT_THAT(widget.m_heard, ElementsAre("resized", "moved"));
}

TEST(Widget, OverlapsAWidgetWhoseEdgeItOnlyTouches)
{
    FRectangle widget({10, 10, 20, 20}, k_red);
    const std::pair<FRect, bool> cases[] = {
        {{20, 10, 30, 20}, true},  {{0, 10, 10, 20}, true},   {{10, 20, 20, 30}, true}, {{10, 0, 20, 10}, true},
        {{21, 10, 31, 20}, false}, {{10, 21, 20, 31}, false}, {{-1, 10, 9, 20}, false}, {{10, -1, 20, 9}, false},
    };
    for (const auto& [rect, overlaps] : cases) {
        FRectangle other(rect, k_red);
        EXPECT_EQ(widget.overlaps(other), overlaps) << rect.left << ", " << rect.top;
        EXPECT_EQ(other.overlaps(widget), overlaps) << rect.left << ", " << rect.top;
    }
}

TEST_F(WidgetTest, TheScreenPositionAddsUpTheChainLessEachContentOffset)
{
    const auto box = add<FWidgetContainer>({100, 50, 300, 250}, [](auto& it) { it.setContentOffset({10, 5}); });
    const auto inner = add<FWidgetContainer>({20, 30, 120, 130}, {}, *box);
    const auto leaf = add<FRectangle>({3, 4, 13, 14}, {}, *inner);
    EXPECT_EQ(box->getScreenPosition(), (FPoint{90, 45}));
    EXPECT_EQ(inner->getScreenPosition(), (FPoint{110, 75}));
    EXPECT_EQ(leaf->getScreenPosition(), (FPoint{113, 79}));
}

TEST_F(WidgetTest, TheFocusHoversAWidgetAtItsMiddle)
{
    const auto widget = add<FRectangle>({100, 100, 140, 120});
    logPointer(*widget, "widget");
    m_driver.run([&] {
        widget->setFocused(true);
        widget->setFocused(false);
    });
    EXPECT_THAT(m_log, ElementsAre("widget move 20,10", "widget leave"));
}

TEST_F(WidgetTest, AFocusThatTheWidgetItLeavesMovesOnStaysWhereThatMovedIt)
{
    const auto first = addButton({0, 0, 50, 50});
    const auto second = addButton({100, 0, 150, 50});
    const auto third = addButton({200, 0, 250, 50});
    m_driver.run([&] { screen().setFocus(first); });
    first->setPointerLeaveListener([&](FWidget&, const FPointerEvent&) { screen().setFocus(third); });
    m_driver.run([&] { screen().setFocus(second); });
    EXPECT_EQ(screen().getFocus(), third.get());
    EXPECT_EQ(first->getState(), FButtonSkin::k_normal);
    EXPECT_EQ(second->getState(), FButtonSkin::k_normal) << "the focus never stayed with it";
    EXPECT_EQ(third->getState(), FButtonSkin::k_hover);
}

TEST_F(WidgetTest, TheGamesChangesWaitForTheReplayAndKeepTheirOrder)
{
    const auto first = add<FRectangle>({0, 0, 10, 10});
    FHandle<FRectangle> second;
    m_driver.run([&] {
        first->setPosition({5, 5});
        first->moveBy({1, 1});
        EXPECT_EQ(first->getPosition(), FPoint());

        screen().makeEffect<FMoveEffect>(first)->moveTo({6, 106}, {160});

        second = screen().makeChild<FRectangle>();
        second->placeBehind(first);
        EXPECT_EQ(second->getParent(), &screen());
        EXPECT_EQ(screen().children().size(), 1u);
    });
    EXPECT_EQ(first->getPosition(), (FPoint{6, 6}));
    EXPECT_THAT(screen().children(), ElementsAre(second, first));
    m_driver.frame();
    EXPECT_EQ(first->getPosition(), (FPoint{6, 16}));
}

TEST_F(WidgetTest, ThePointerGoesToTheTopmostChildInLocalCoordinates)
{
    const auto behind = add<FRectangle>({0, 0, 800, 600});
    const auto box = add<FWidgetContainer>({100, 100, 300, 300}, [](auto& it) { it.setContentOffset({10, 0}); });
    const auto a = add<FRectangle>({10, 0, 60, 50}, {}, *box);
    const auto b = add<FRectangle>(
        {40, 0, 90, 50}, [](auto& it) { it.setAlpha(0); }, *box);
    logPointer(*behind, "behind");
    logPointer(*a, "a");
    logPointer(*b, "b");

    m_driver.movePointer({100, 100});
    m_driver.movePointer({140, 100});
    m_driver.movePointer({180, 100});
    EXPECT_THAT(m_log, ElementsAre("a enter 10,0", "a move 10,0", "a leave", "b enter 50,0", "b move 50,0", "b leave",
                                   "behind enter 180,100", "behind move 180,100"));

    m_driver.run([&] { a->bringToFront(); });
    EXPECT_EQ(m_driver.widgetAt({140, 100}), a.get());
    m_driver.run([&] { box->setCatchAllInput(true); });
    EXPECT_EQ(m_driver.widgetAt({180, 100}), box.get());

    m_driver.movePointer({100, 100});
    // Over the box's own empty space, every move tells the box that the pointer has left what it was over.
    logPointer(*box, "box");
    m_driver.movePointer({250, 250});
    m_driver.movePointer({251, 250});
    EXPECT_THAT(std::vector(m_log.end() - 3, m_log.end()),
                ElementsAre("box move 160,150", "box leave", "box move 161,150"));

    m_driver.movePointer({100, 100});
    m_log.clear();
    m_driver.send({platform::WindowEvent::k_pointerLeave});
    m_driver.send({platform::WindowEvent::k_deactivated});
    m_driver.movePointer({101, 100});
    EXPECT_THAT(m_log, ElementsAre("a leave"));
}

TEST_F(WidgetTest, APressAndAReleaseReachTheChildUnderThemThroughEachContainer)
{
    const auto outer = add<FWidgetContainer>({100, 100, 400, 400}, [](auto& it) { it.setContentOffset({-20, 0}); });
    const auto inner = add<FWidgetContainer>({50, 50, 250, 250}, {}, *outer);
    // Seen from the screen, the spot covers 180 to 209 across and 160 to 189 down.
    add<FRectangle>(
        {10, 10, 40, 40},
        [&](FRectangle& it) {
            it.setPointerDownListener([&](FWidget&, const FPointerEvent& event) {
                m_log.push_back(fmt::format("down {},{}", event.position.x, event.position.y));
            });
            it.setPointerUpListener([&](FWidget&, const FPointerEvent& event) {
                m_log.push_back(fmt::format("up {},{}", event.position.x, event.position.y));
            });
        },
        *inner);
    const std::pair<FPoint, std::vector<std::string>> cases[] = {
        {{180, 160}, {"down 10,10", "up 10,10"}},
        {{209, 189}, {"down 39,39", "up 39,39"}},
        {{210, 170}, {}},
        {{179, 170}, {}},
        {{190, 190}, {}},
        {{20, 20}, {}},
    };
    for (const auto& [point, expected] : cases) {
        m_log.clear();
        m_driver.click(point);
        EXPECT_EQ(m_log, expected) << testing::PrintToString(point);
    }

    // A button holds the pointer while pressed, and still judges the release where it is itself.
    addButton({100, 10, 140, 40}, *inner);
    m_driver.click({280, 170});
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WidgetTest, APointerThatLeftOrWasForgottenEntersTheSameWidgetAgain)
{
    logPointer(*add<FRectangle>({0, 0, 100, 100}), "spot");
    m_driver.movePointer({10, 10});
    m_driver.send({platform::WindowEvent::k_pointerLeave});
    m_driver.movePointer({11, 10});
    m_driver.run([] { screen().resetInputState(); });
    m_driver.movePointer({12, 10});
    EXPECT_THAT(m_log, ElementsAre("spot enter 10,10", "spot move 10,10", "spot leave", "spot enter 11,10",
                                   "spot move 11,10", "spot enter 12,10", "spot move 12,10"));
}

TEST_F(WidgetTest, ReorderingDecidesWhichOfTheOverlappingChildrenThePointerMeets)
{
    const auto a = add<FRectangle>({0, 0, 100, 100});
    const auto b = add<FRectangle>({0, 0, 100, 100});
    const auto c = add<FRectangle>({0, 0, 100, 100});
    const auto elsewhere = add<FRectangle>({200, 0, 300, 100}, {}, *add<FWidgetContainer>({}));
    const auto named = [&](const FWidget* widget) {
        return widget == a.get() ? "a" : widget == b.get() ? "b" : widget == c.get() ? "c" : "-";
    };
    const auto order = [&] {
        std::string names;
        for (const auto& child : screen().children())
            names += named(child.get());
        return names;
    };
    // After each change: the order of the screen's children, and the one that the pointer meets over all three.
    const std::tuple<std::function<void()>, std::string, std::string> cases[] = {
        {[&] { a->bringToFront(); }, "bc-a", "a"}, {[&] { a->bringToFront(); }, "bc-a", "a"},
        {[&] { a->sendToBack(); }, "abc-", "c"},   {[&] { a->sendToBack(); }, "abc-", "c"},
        {[&] { c->placeBehind(b); }, "acb-", "b"}, {[&] { a->placeBehind(elsewhere); }, "acb-", "b"},
        {[&] { b->sendToBack(); }, "bac-", "c"},
    };
    for (const auto& [reorder, expected, topmost] : cases) {
        m_driver.run(reorder);
        EXPECT_EQ(order(), expected);
        EXPECT_EQ(named(m_driver.widgetAt({50, 50})), topmost) << expected;
    }
}

TEST_F(WidgetTest, EveryKindOfWidgetThatIgnoresInputLetsThePointerThrough)
{
    const auto behind = add<FRectangle>({0, 0, 800, 600});
    const FRect area{100, 100, 200, 200};
    const auto filled = add<FWidgetContainer>(area);
    add<FRectangle>({0, 0, 100, 100}, {}, *filled);
    const FHandle<FWidget> widgets[] = {
        add<FRectangle>(area),
        add<FImage>(area, [&](FImage& it) { it.setImage(m_stock->asset<FPixmap>(k_whiteId)); }),
        addButton(area),
        add<FLabel>(area,
                    [&](FLabel& it) {
                        it.setFont(m_stock->asset<FFont>(k_fontId));
                        it.setText(L"abc");
                    }),
        add<FTextField>(area),
        add<FWidgetContainer>(area, [](auto& it) { it.setCatchAllInput(true); }),
        filled,
    };
    for (const auto& widget : widgets) {
        m_driver.run([&] {
            for (const auto& other : widgets)
                other->setVisible(other == widget);
        });
        EXPECT_NE(m_driver.widgetAt({150, 150}), behind.get()) << m_driver.nameOf(*widget);
        m_driver.run([&] { widget->setIgnoreInput(true); });
        EXPECT_EQ(m_driver.widgetAt({150, 150}), behind.get()) << m_driver.nameOf(*widget);
        m_driver.click({150, 150});
    }
    EXPECT_EQ(m_clicks, 0);
    EXPECT_EQ(screen().getFocus(), &screen());
}

TEST_F(WidgetTest, APlaceholderShownByItsFileIsStillNeverHit)
{
    const auto behind = add<FRectangle>({0, 0, 100, 100});
    const auto spot = add<FPlaceholder>({10, 10, 50, 50}, [](FPlaceholder& it) { it.setVisible(true); });
    EXPECT_EQ(m_driver.widgetAt({20, 20}), behind.get());
    EXPECT_EQ(spot->getRect(), (FRect{10, 10, 50, 50}));
}

TEST(Widget, DescribesItselfForTheMonitor)
{
    FWidgetContainer box;
    box.setRect({1, 2, 31, 42});
    box.setScale({2, 3});
    FImage& image = *box.makeChild<FImage>();
    image.setRotation(30);
    FLabel& label = *box.makeChild<FLabel>();
    label.setRect({-5, 6, 5, 16});
    label.setVisible(false);
    label.setText(L"Hi");

    EXPECT_EQ(box.describe(), "2 | isRotated: false | isScaled: true | scale: 2,3 | : 1, 2 | 30 x 40 | visible | ");
    EXPECT_EQ(image.describe(), "30 | : 0, 0 | 0 x 0 | visible | ");
    EXPECT_EQ(label.describe(), ": -5, 6 | 10 x 10 | invisible | \"Hi\" | ");
    box.setRotation(90);
    box.setScale(1);
    EXPECT_EQ(box.describe(), "2 | isRotated: true | angle: 90 | isScaled: false | : 1, 2 | 30 x 40 | visible | ");
}

TEST(Container, MapsThroughRotationAndScaleAndMissesAtScaleZero)
{
    FWidgetContainer box;
    box.setRect({100, 100, 200, 200});
    box.setPivot({50, 50});
    box.makeChild<FRectangle>(FRect{0, 0, 100, 100}, k_red);

    // A quarter turn brings the pixel right of the pivot from the one left of it and below, whose right edge is the
    // pivot's column.
    box.setRotation(90);
    EXPECT_EQ(box.mapFromParent({150, 150}), (FPoint{49, 50}));
    EXPECT_EQ(box.mapFromParent({151, 150}), (FPoint{49, 51}));
    box.setScale(2);
    EXPECT_EQ(box.mapFromParent({170, 150}), (FPoint{49, 60}));
    EXPECT_EQ(box.mapToParent({50, 60}), (FPoint{170, 150}));
    // Turned and then scaled along the screen's axes: the step right of the pivot shrinks by the scale across.
    box.setScale({2, 4});
    EXPECT_EQ(box.mapFromParent({170, 150}), (FPoint{49, 60}));
    EXPECT_EQ(box.mapToParent({50, 60}), (FPoint{170, 150}));
    EXPECT_EQ(box.mapFromParent({150, 170}), (FPoint{44, 50}));
    EXPECT_EQ(box.mapToParent({45, 50}), (FPoint{150, 170}));
    EXPECT_TRUE(box.hitTest({150, 150}));
    box.setScale(0);
    EXPECT_FALSE(box.hitTest({150, 150}));
}

TEST_F(WidgetTest, TheScreenDropsPressesOffItAndGivesNavigationButtonsToTheFocus)
{
    const auto button = addButton({0, 0, 50, 50});
    const auto field = add<FTextField>({100, 0, 150, 50});
    logPointer(screen(), "screen");
    logPointer(*button, "button");
    m_driver.run([&] { button->setNavigationTarget(k_keyRight, field); });

    m_driver.press({800, 10});
    m_driver.press({700, 10}, k_buttonPadLeft);
    m_driver.run([&] { screen().setFocus(button); });
    m_driver.press({700, 20}, k_buttonPadLeft);
    std::erase_if(m_log, [](const std::string& line) { return line.find(" down ") == std::string::npos; });
    EXPECT_THAT(m_log, ElementsAre("screen down 700,10", "button down 700,20"));
    EXPECT_FALSE(button->isPressed());

    m_driver.press({700, 30}, k_buttonPadRight);
    EXPECT_EQ(screen().getFocus(), field.get());
}

TEST_F(WidgetTest, ThePointerLeavesTheScreenOnceAndNothingFollowsItOff)
{
    logPointer(*add<FRectangle>({0, 0, 800, 600}), "back");
    logPointer(*add<FRectangle>({700, 0, 900, 100}), "edge");
    screen().setPointerLeaveListener([&](FWidget&, const FPointerEvent&) { m_log.emplace_back("screen leave"); });

    m_driver.movePointer({710, 10});
    m_driver.movePointer({810, 10});
    m_driver.click({820, 10});
    m_driver.send({platform::WindowEvent::k_pointerLeave});
    m_driver.movePointer({720, 10});
    // Coming onto a child from nothing counts as leaving the screen's own ground.
    EXPECT_THAT(m_log, ElementsAre("screen leave", "edge enter 710,10", "edge move 710,10", "edge leave",
                                   "screen leave", "edge enter 720,10", "edge move 720,10"));
}

TEST_F(WidgetTest, ADetachedWidgetKeepsNeitherParentNorFocusNorPointer)
{
    const auto page = add<FWidgetContainer>({0, 0, 800, 600});
    const auto button = addButton({0, 0, 50, 50}, *page);
    m_driver.press({10, 10});
    ASSERT_EQ(screen().getCapture(0), button.get());
    ASSERT_EQ(screen().getFocus(), button.get());

    m_driver.run([&] { screen().removeChild(page); });
    EXPECT_EQ(page->getParent(), nullptr);
    EXPECT_EQ(screen().getCapture(0), nullptr);
    EXPECT_EQ(screen().getFocus(), nullptr);
    EXPECT_FALSE(button->isThreadSafe());

    m_driver.run([&] {
        page->bringToFront();
        page->reparent(screen());
        screen().addChild(page);
    });
    m_driver.release({10, 10});
    EXPECT_EQ(m_clicks, 0);
    EXPECT_EQ(screen().children().size(), 1u);
}

TEST_F(WidgetTest, ARemovedChildHearsNoMoreOfThePointer)
{
    const auto page = add<FWidgetContainer>({0, 0, 800, 600});
    const auto child = add<FRectangle>({0, 0, 50, 50}, {}, *page);
    logPointer(*child, "child");
    m_driver.movePointer({10, 10});
    m_driver.run([&] { page->removeChild(child); });
    m_log.clear();
    m_driver.movePointer({20, 10});
    EXPECT_TRUE(m_log.empty());
}

TEST_F(WidgetTest, AWidgetHasOneParentAtATime)
{
    const auto left = add<FWidgetContainer>({});
    const auto right = add<FWidgetContainer>({});
    const auto child = add<FRectangle>({}, {}, *left);

    m_driver.run([&] { child->reparent(right); });
    EXPECT_THAT(right->children(), ElementsAre(child));
    m_driver.run([&] { left->addChild(child); });
    EXPECT_THAT(left->children(), ElementsAre(child));
    EXPECT_TRUE(right->children().empty());
    EXPECT_TRUE(child->isThreadSafe());
}

TEST_F(WidgetTest, AClickFallsThroughPixelsWithAlphaUnder32)
{
    addButton({0, 0, 80, 40});
    const auto image =
        add<FImage>({0, 0, 80, 40}, [&](auto& it) { it.setImage(m_stock->asset<FPixmap>(k_stripesId)); });
    const auto fallsThrough = [&](FPoint point) {
        m_driver.click(point);
        return std::exchange(m_clicks, 0) == 1;
    };

    EXPECT_TRUE(fallsThrough({39, 5}));
    EXPECT_FALSE(fallsThrough({40, 5}));
    EXPECT_TRUE(fallsThrough({70, 25}));
    m_driver.run([&] { image->setFlip(Flip::k_both); });
    EXPECT_FALSE(fallsThrough({5, 25}));
    EXPECT_TRUE(fallsThrough({70, 5}));
    m_driver.run([&] { image->setAlphaThreshold(0); });
    EXPECT_FALSE(fallsThrough({70, 5}));

    // A mask decides instead of the picture, which here is opaque all over.
    m_driver.run([&] {
        image->setAlphaThreshold(32);
        image->setFlip(Flip::k_none);
        image->setImage(m_stock->asset<FPixmap>(k_whiteId));
    });
    EXPECT_FALSE(fallsThrough({39, 5}));
    m_driver.run([&] { image->setMask(m_stock->asset<FPixmap>(k_stripesId)); });
    EXPECT_TRUE(fallsThrough({39, 5}));
    EXPECT_FALSE(fallsThrough({40, 5}));
}

TEST_F(WidgetTest, APictureWithoutPixelsLeavesTheSizeAloneAndIsHitOnlyWithoutAThreshold)
{
    const auto image = add<FImage>({10, 10, 50, 30},
                                   [](FImage& it) { it.setImage(makeHandle<FPixmap>(), ImageFit::k_takePictureSize); });
    EXPECT_EQ(image->getRect(), (FRect{10, 10, 50, 30}));
    EXPECT_EQ(m_driver.widgetAt({20, 20}), &screen());
    m_driver.run([&] { image->setAlphaThreshold(0); });
    EXPECT_EQ(m_driver.widgetAt({20, 20}), image.get());
}

TEST_F(WidgetTest, APictureIsLoadedOnlyOnceItIsShownAndUntilItsLastUserGoes)
{
    const auto picture = m_stock->asset<FPixmap>(k_stripesId);
    {
        FImage image;
        image.setVisible(false);
        image.setImage(picture);
        EXPECT_FALSE(picture->isReady());
        image.setVisible(true);
        image.setImage(picture, ImageFit::k_takePictureSize);
        EXPECT_EQ(image.getRect(), (FRect{0, 0, 4, 2}));
        EXPECT_FALSE(picture->isReady()); // Its file tells its size.
        FRenderer blind;
        blind.beginFrame(k_screenSize);
        image.draw(blind);
        EXPECT_TRUE(picture->isReady());
    }
    EXPECT_FALSE(picture->isReady());
}

TEST_F(WidgetTest, AButtonClicksOnlyWhenPressedAndReleasedOnIt)
{
    const auto button = addButton({100, 100, 200, 150});
    const FPoint on{150, 120};
    const FPoint off{900, 120};

    m_driver.press(on);
    EXPECT_EQ(button->getState(), FButtonSkin::k_pressed);
    m_driver.release(off);
    EXPECT_EQ(button->getState(), FButtonSkin::k_normal);
    m_driver.drag({10, 10}, on);
    m_driver.click(on, PointerButton::k_right);
    EXPECT_EQ(m_clicks, 0);
    EXPECT_EQ(application().soundRing().channel(0), nullptr);

    m_driver.press(on);
    m_driver.movePointer(off);
    m_driver.release(on);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(button->getState(), FButtonSkin::k_hover);
    EXPECT_NE(application().soundRing().channel(0), nullptr);
}

TEST_F(WidgetTest, AButtonLooksHoveredWhileItHasTheFocusAndPressedOnlyWhileThePointerIsOnIt)
{
    const auto first = addButton({0, 0, 50, 50});
    const auto second = addButton({100, 0, 150, 50});
    m_driver.run([&] {
        first->setNavigationTarget(k_keyTab, second);
        screen().setFocus(first);
    });
    EXPECT_EQ(first->getState(), FButtonSkin::k_hover);
    m_driver.pressKey(k_keyTab);
    EXPECT_EQ(screen().getFocus(), second.get());
    EXPECT_EQ(first->getState(), FButtonSkin::k_normal);
    EXPECT_EQ(second->getState(), FButtonSkin::k_hover);

    m_driver.run([&] { second->setEnabled(false); });
    m_driver.press({120, 20});
    EXPECT_FALSE(second->isPressed());
    EXPECT_EQ(screen().getCapture(0), nullptr);
    EXPECT_EQ(second->getState(), FButtonSkin::k_disabled);
    m_driver.release({120, 20});

    m_driver.run([&] { second->setEnabled(true); });
    m_driver.press({120, 20});
    m_driver.movePointer({300, 20});
    EXPECT_EQ(second->getState(), FButtonSkin::k_normal);
    m_driver.movePointer({120, 21});
    EXPECT_EQ(second->getState(), FButtonSkin::k_pressed);
    m_driver.release({120, 21});
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WidgetTest, AButtonDisabledOrHiddenBeforeTheReleaseDoesNotClick)
{
    const auto page = add<FWidgetContainer>({0, 0, 800, 600});
    const auto button = addButton({0, 0, 50, 50}, *page);
    const std::function<void(bool)> putAway[] = {[&](bool away) { button->setEnabled(!away); },
                                                 [&](bool away) { button->setVisible(!away); },
                                                 [&](bool away) { page->setVisible(!away); }};
    for (const auto& change : putAway) {
        m_driver.press({10, 10});
        m_driver.run([&] { change(true); });
        m_driver.release({10, 10});
        EXPECT_EQ(m_clicks, 0);
        EXPECT_EQ(screen().getCapture(0), nullptr);
        EXPECT_FALSE(button->isPressed());
        m_driver.run([&] { change(false); });
        EXPECT_EQ(button->getState(), FButtonSkin::k_normal);
    }
    // Nor when it is disabled and enabled again while it is held.
    m_driver.press({10, 10});
    m_driver.run([&] {
        button->setEnabled(false);
        button->setEnabled(true);
    });
    m_driver.release({10, 10});
    EXPECT_EQ(m_clicks, 0);

    // Nor does a second click that is already waiting when the first disables it.
    m_driver.run([&] { button->setEnabled(true); });
    button->setClickListener([&](FButton& clicked) {
        ++m_clicks;
        clicked.setEnabled(false);
    });
    for (int click = 0; click < 2; ++click) {
        m_context.headlessWindow().send({platform::WindowEvent::k_pointerDown, {10, 10}});
        m_context.headlessWindow().send({platform::WindowEvent::k_pointerUp, {10, 10}});
    }
    m_driver.frame();
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WidgetTest, TheSecondPressOfADoubleClickCountsOnlyOnAnArrowOrWhereNothingHasComeOrGoneSinceTheFirst)
{
    const auto first = add<FWidgetContainer>({0, 0, 800, 600});
    const auto second = add<FWidgetContainer>({0, 0, 800, 600}, [](FWidget& page) { page.setVisible(false); });
    const auto next = addButton({0, 0, 50, 50}, *first);
    const auto onward = addButton({0, 0, 50, 50}, *second);
    const auto box = add<FWidgetContainer>({600, 0, 700, 50}, [](FWidget& shut) { shut.setVisible(false); });
    const auto letter = addButton({100, 0, 150, 50}, *first);
    const auto opener = addButton({300, 0, 350, 50}, *first);
    const auto arrow = addButton({400, 0, 450, 50}, *first);
    arrow->setTakesEveryPress(true);
    const auto lines = add<FRectangle>({0, 500, 800, 600}, {}, *first);

    struct Case {
        const char* what;
        FWidget& pressed;
        std::function<void()> onPress;
        int clicks;
    };
    const Case cases[] = {
        {"a key of a keyboard, which changes nothing round it", *letter, [] {}, 3},
        {"a button that leads to a page with another under the pointer", *next,
         [&] {
             first->setVisible(false);
             second->setVisible(true);
         },
         11},
        {"a button that stays, and opens or shuts a box beside it", *opener,
         [&] { box->setVisible(!box->isVisible()); }, 2},
        {"an arrow that steps, and shows and hides the cards beside it", *arrow,
         [&] { box->setVisible(!box->isVisible()); }, 3},
        {"the host's lines, hurried along as a message comes or goes beside them", *lines,
         [&] { box->setVisible(!box->isVisible()); }, 3},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        m_driver.run([&] {
            first->setVisible(true);
            second->setVisible(false);
            box->setVisible(false);
        });
        m_clicks = 0;
        const auto counted = [&] {
            ++m_clicks;
            test.onPress();
        };
        if (auto* button = dynamic_cast<FButton*>(&test.pressed))
            button->setClickListener([&](FButton&) { counted(); });
        else
            test.pressed.setPointerDownListener([&](FWidget&, const FPointerEvent&) { counted(); });
        onward->setClickListener([&](FButton&) { m_clicks += 10; });
        const FPoint point = test.pressed.mapToScreen(test.pressed.getCenter());
        m_driver.movePointer(point);
        // Three quick presses: the second is dropped where the first has changed things, the third is for what is
        // there now.
        for (const bool doubleClick : {false, true, true}) {
            m_context.headlessWindow().send(
                {.kind = platform::WindowEvent::k_pointerDown, .position = point, .doubleClick = doubleClick});
            m_context.headlessWindow().send({.kind = platform::WindowEvent::k_pointerUp, .position = point});
            m_driver.frame();
        }
        EXPECT_EQ(m_clicks, test.clicks);
        // A click of its own is taken again.
        m_driver.click(point);
        EXPECT_GT(m_clicks, test.clicks);
    }
}

TEST_F(WidgetTest, TwoPointersThatPressAButtonOrGrabAWidgetBothLetItGo)
{
    const auto button = addButton({0, 0, 50, 50});
    const auto other = addButton({100, 0, 150, 50});
    const auto chip = add<Draggable>({0, 100, 50, 150}, [](Draggable& it) { it.enableDragging({}); });
    const auto pointer = [](int number, FPoint position) {
        return FPointerEvent{position, PointerButton::k_left, number};
    };
    for (const FPoint held : {FPoint{10, 10}, FPoint{10, 110}}) {
        m_driver.run([&] {
            screen().onPointerDown(pointer(0, held));
            screen().onPointerDown(pointer(1, held));
            screen().onPointerUp(pointer(0, held));
            screen().onPointerUp(pointer(1, held));
        });
        EXPECT_EQ(screen().getCapture(1), nullptr) << held.y;
    }
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(chip->getPosition(), (FPoint{0, 100}));

    m_driver.run([&] {
        screen().onPointerDown(pointer(1, {110, 10}));
        screen().onPointerUp(pointer(1, {110, 10}));
    });
    EXPECT_EQ(m_clicks, 2);
    EXPECT_EQ(other->getState(), FButtonSkin::k_hover);
}

TEST_F(WidgetTest, AButtonSoundsTheLookItTakesOnAtTheMomentItTakesItOn)
{
    const auto button = addButton({100, 100, 200, 150});
    const FPoint on{150, 120};
    const FPoint off{300, 120};
    const auto soundsPlayed = [&] {
        int played = 0;
        for (std::size_t channel = 0; channel < FSoundRing::k_size; ++channel)
            played += application().soundRing().channel(channel) != nullptr ? 1 : 0;
        return played;
    };
    // After: onto it, about on it, down, out, back, up on it, down, up off it, and down on it disabled.
    const std::pair<FButtonSkin::State, std::vector<int>> cases[] = {
        {FButtonSkin::k_hover, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {FButtonSkin::k_pressed, {0, 0, 1, 1, 1, 1, 2, 2, 2}},
        {FButtonSkin::k_normal, {0, 0, 0, 0, 0, 1, 1, 1, 1}},
        {FButtonSkin::k_disabled, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [sounding, expected] : cases) {
        FButtonSkin::States states;
        states.at(sounding).sound = m_stock->asset<FSample>(k_clickId);
        m_driver.movePointer(off);
        m_driver.run([&] {
            application().soundRing() = {};
            button->setEnabled(true);
            button->setSkin(makeHandle<FButtonSkin>(states));
        });
        std::vector<int> heard;
        for (const auto& act : std::initializer_list<std::function<void()>>{
                 [&] { m_driver.movePointer(on); },
                 [&] {
                     m_driver.movePointer(on + FPoint{5, 5});
                 },
                 [&] { m_driver.press(on); }, [&] { m_driver.movePointer(off); }, [&] { m_driver.movePointer(on); },
                 [&] { m_driver.release(on); }, [&] { m_driver.press(on); }, [&] { m_driver.release(off); },
                 [&] {
                     m_driver.run([&] { button->setEnabled(false); });
                     m_driver.click(on);
                 }}) {
            act();
            heard.push_back(soundsPlayed());
        }
        EXPECT_EQ(heard, expected) << sounding;
    }
}

TEST_F(WidgetTest, AToggleLatchesAndHitOffsetsScaleWithTheButton)
{
    const auto button = addButton({0, 0, 100, 50});
    m_driver.run([&] { button->setToggleMode(true); });
    m_driver.click(*button);
    EXPECT_TRUE(button->isLatched());
    m_driver.movePointer({900, 10});
    EXPECT_EQ(button->getState(), FButtonSkin::k_pressed);
    m_driver.click(*button);
    EXPECT_FALSE(button->isLatched());
    m_driver.run([&] { button->setIgnorePressesWhileLatched(true); });
    m_driver.click(*button);
    m_driver.click(*button);
    EXPECT_EQ(m_clicks, 3);
    EXPECT_TRUE(button->isLatched());
    m_driver.run([&] {
        button->setEnabled(false);
        button->setEnabled(true);
    });
    EXPECT_FALSE(button->isLatched());

    const FButtonSkin::States states{{{.image = m_stock->asset<FPixmap>(k_whiteId)}}};
    // The picture is 10 x 10: one of its pixels is 10 of the button's across and 5 down.
    m_driver.run([&] { button->setSkin(makeHandle<FButtonSkin>(states, FRect{2, 1, -1, -2})); });
    for (const auto& [x, hit] : {std::pair{19, false}, {20, true}, {89, true}, {90, false}})
        EXPECT_EQ(button->hitTest({x, 10}), hit) << x;
    for (const auto& [y, hit] : {std::pair{4, false}, {5, true}, {39, true}, {40, false}})
        EXPECT_EQ(button->hitTest({50, y}), hit) << y;
}

TEST_F(WidgetTest, AWidgetsCursorShowsForAsLongAsThePointerIsOnIt)
{
    const auto button = addButton({0, 0, 50, 50});
    button->setPointerCursor(FCursor::createFromImage(m_stock->asset<FPixmap>(k_whiteId)));
    const auto showsOwnAfter = [&](FPoint position) {
        m_driver.movePointer(position);
        return m_context.headlessWindow().state().cursor.has_value();
    };

    EXPECT_TRUE(showsOwnAfter({10, 10}));
    // Set once, not again at each move or frame while it stays the same.
    const int set = m_context.headlessWindow().state().cursorsSet;
    EXPECT_TRUE(showsOwnAfter({11, 10}));
    m_driver.frame(5);
    EXPECT_EQ(m_context.headlessWindow().state().cursorsSet, set);
    EXPECT_FALSE(showsOwnAfter({60, 10}));
    m_driver.run([&] { button->setEnabled(false); });
    EXPECT_FALSE(showsOwnAfter({10, 10}));
}

TEST_F(WidgetTest, AButtonThatComesUnderOrGoesFromAStillPointerLooksAsAMoveThereWouldShowIt)
{
    // A page shown, or a panel slid in, under a pointer that has not moved since the click that brought it.
    const auto button = addButton({0, 0, 50, 50});
    button->setPointerCursor(FCursor::createFromImage(m_stock->asset<FPixmap>(k_whiteId)));
    m_driver.run([&] { button->setVisible(false); });
    const FPoint still{120, 20};
    m_driver.movePointer(still);

    struct Case {
        const char* change;
        std::function<void()> make;
        FButtonSkin::State state;
    };
    const Case cases[] = {
        {"moved under it while hidden, then shown",
         [&] {
             button->setPosition({100, 0});
             button->setVisible(true);
         },
         FButtonSkin::k_hover},
        {"moved away",
         [&] {
             button->setPosition({200, 0});
         },
         FButtonSkin::k_normal},
        {"moved back under it",
         [&] {
             button->setPosition({90, 10});
         },
         FButtonSkin::k_hover},
        {"hidden", [&] { button->setVisible(false); }, FButtonSkin::k_normal},
    };
    for (const Case& c : cases) {
        m_driver.run(c.make);
        m_driver.frame(2);
        EXPECT_EQ(button->getState(), c.state) << c.change;
        // Its own cursor shows exactly while it is lit.
        EXPECT_EQ(m_context.headlessWindow().state().cursor.has_value(), c.state == FButtonSkin::k_hover) << c.change;
    }

    m_driver.run([&] { button->setVisible(true); });
    m_driver.frame(2);
    m_driver.click(still);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(button->getState(), FButtonSkin::k_hover);
}

TEST_F(WidgetTest, ADraggedWidgetFollowsDropsAndSnapsBack)
{
    const auto bin = add<FRectangle>({300, 0, 400, 100});
    FPoint droppedAt;
    const auto chip = add<Draggable>({10, 10, 30, 30}, [&](Draggable& it) {
        it.enableDragging({.snapBack = true,
                           .dropTargets = {bin},
                           .onDrop =
                               [&](FWidget& dragged, FWidget&, int) {
                                   droppedAt = dragged.getPosition();
                                   m_log.emplace_back("drop");
                               },
                           .onEnd = [&](FWidget&, int) { m_log.emplace_back("end"); }});
    });

    m_driver.drag({15, 15}, {200, 15});
    EXPECT_EQ(droppedAt, FPoint());
    m_driver.drag({15, 15}, {285, 15});
    EXPECT_EQ(droppedAt, (FPoint{280, 10}));
    EXPECT_EQ(chip->getPosition(), (FPoint{10, 10}));
    EXPECT_THAT(m_log, ElementsAre("end", "drop", "end"));

    // The right button does not pick it up.
    m_driver.press({15, 15}, PointerButton::k_right);
    m_driver.movePointer({200, 15});
    m_driver.release({200, 15}, PointerButton::k_right);
    EXPECT_EQ(chip->getPosition(), (FPoint{10, 10}));
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(WidgetTest, ADraggedWidgetTellsEachTargetThatItTouchesInTheOrderOfTheTargets)
{
    const auto bin = add<FRectangle>({300, 0, 400, 100});
    const auto tray = add<FRectangle>({280, 30, 290, 40});
    const auto far = add<FRectangle>({500, 0, 600, 100});
    const auto named = [&](const FWidget& target) {
        return &target == bin.get() ? "bin" : &target == tray.get() ? "tray" : "far";
    };
    add<Draggable>({10, 10, 30, 30}, [&](Draggable& it) {
        it.enableDragging(
            {.dropTargets = {far, bin, tray},
             .onStart = [&](FWidget&, int) { m_log.emplace_back("start"); },
             .onOver = [&](FWidget&, FWidget& target, int) { m_log.push_back(std::string("over ") + named(target)); },
             .onDrop = [&](FWidget&, FWidget& target, int) { m_log.push_back(std::string("drop ") + named(target)); },
             .onEnd = [&](FWidget&, int) { m_log.emplace_back("end"); }});
    });

    // Let go at 280, 10 to 300, 30: its right edge on the bin's left, its bottom edge on the tray's top.
    m_driver.drag({15, 15}, {285, 15});
    ASSERT_GE(m_log.size(), 6u);
    EXPECT_EQ(m_log.front(), "start");
    EXPECT_THAT(std::vector(m_log.end() - 5, m_log.end()),
                ElementsAre("over bin", "over tray", "drop bin", "drop tray", "end"));
    EXPECT_EQ(std::ranges::count(m_log, std::string("start")), 1);
}

TEST_F(WidgetTest, AButtonOfAScreenInsideTheScreenHoldsThePointerToo)
{
    const auto panel = add<FScreen>({0, 0, 800, 600});
    const auto button = addButton({0, 0, 50, 50}, *panel);
    m_driver.drag({10, 10}, {400, 10});
    EXPECT_FALSE(button->isPressed());
    m_driver.click(*button);
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WidgetTest, TheNinthSoundTakesTheFirstChannelEvenAfterAStop)
{
    const auto deep = add<FRectangle>({}, {}, *add<FWidgetContainer>({}));
    const auto click = m_stock->asset<FSample>(k_clickId);
    for (std::size_t played = 0; played < FSoundRing::k_size; ++played)
        deep->playSound(click);
    screen().stopSounds();
    deep->playSound(click);

    EXPECT_FALSE(application().soundRing().channel(0)->isTrackPaused());
    EXPECT_TRUE(application().soundRing().channel(1)->isTrackPaused());
}

} // namespace
