#include "bindings/Bank011Binding.h"
#include "game/model/GameLog.h"
#include "game/screen/OverlayRun.h"
#include "game/widgets/AmountCounter.h"
#include "game/widgets/AutoFontLabel.h"
#include "game/widgets/ImageButton.h"
#include "game/widgets/MessagePopup.h"
#include "game/widgets/NinePatchPanel.h"
#include "game/widgets/PanelResizeEffect.h"
#include "game/widgets/PlayerWindow.h"
#include "game/widgets/ScrollingTextList.h"
#include "support/Drawing.h"
#include "support/Failures.h"

#include <gmock/gmock.h>

#include <cstring>

namespace {

/// What the game's channel says while `act` runs.
std::vector<std::string> gameLogOf(const std::function<void()>& act)
{
    std::vector<std::string> lines;
    gameLog.setActive(true);
    setLogOutput([&lines](std::string_view line) { lines.emplace_back(line); });
    act();
    setLogOutput({});
    gameLog.setActive(false);
    return lines;
}

} // namespace

TEST(AutoFontLabel, TakesTheFirstFontThatIsStrictlySmallEnoughOrElseTheLastWithAWarning)
{
    using testing::ElementsAre;
    using testing::HasSubstr;
    using testing::IsEmpty;
    const OverlayRun game;
    const FHandle<FFont> large = game.screen.m_dialogueFont;
    const FHandle<FFont> small = game.screen.m_smallDialogueFont;
    const auto [width, height] = large->measureText(L"MARGUERITE");
    const auto nothingFits = ElementsAre(HasSubstr("the text does not fit the label even with the smallest font"));
    struct Case {
        FSize maxSize;
        FHandle<FFont> font;
        testing::Matcher<std::vector<std::string>> log;
    };
    for (const auto& [maxSize, font, log] : {Case{{width + 1, 100}, large, IsEmpty()},
                                             {{width, 100}, small, IsEmpty()},
                                             {{width + 1, height}, small, IsEmpty()},
                                             {{1, 100}, small, nothingFits}}) {
        AutoFontLabel label;
        label.setFonts({large, small}, maxSize);
        EXPECT_THAT(gameLogOf([&] { label.setText(L"MARGUERITE"); }), log) << maxSize.width << " x " << maxSize.height;
        EXPECT_EQ(label.getFont(), font) << maxSize.width << " x " << maxSize.height;
        EXPECT_EQ(textOf(label.getText()), L"MARGUERITE");
    }

    // Without fonts, without a size or told not to, it keeps the font that it has.
    struct KeepCase {
        std::vector<FHandle<FFont>> fonts;
        FSize maxSize;
        bool adjusts;
        testing::Matcher<std::vector<std::string>> log;
    };
    for (const auto& [fonts, maxSize, adjusts, log] :
         {KeepCase{
              {}, {1, 1}, true, ElementsAre(HasSubstr("attempt to adjust font in AutoFontLabel without font set"))},
          {{large, small}, {0, 100}, true, ElementsAre(HasSubstr("attempt to adjust font without max size set"))},
          {{large, small}, {100, 0}, true, ElementsAre(HasSubstr("attempt to adjust font without max size set"))},
          {{large, small}, {1, 1}, false, IsEmpty()}}) {
        AutoFontLabel label;
        label.setFont(large);
        label.setFonts(fonts, maxSize);
        label.setAutoAdjust(adjusts);
        const std::vector<std::string> written = gameLogOf([&] { label.setText(L"MARGUERITE"); });
        EXPECT_EQ(label.getFont(), large) << fonts.size() << " " << maxSize.width << " " << adjusts;
        EXPECT_THAT(written, log) << fonts.size() << " " << maxSize.width << " " << adjusts;
        EXPECT_EQ(textOf(label.getText()), L"MARGUERITE");
    }

    // A text set through the plain label, as its bank sets it when the label is loaded, fits nothing and warns of
    // nothing, even before the owner has given the label its fonts.
    for (const bool hasFonts : {false, true}) {
        AutoFontLabel label;
        label.setFont(large);
        if (hasFonts)
            label.setFonts({small}, {1000, 1000});
        EXPECT_THAT(gameLogOf([&] { static_cast<FLabel&>(label).setText(L"MARGUERITE"); }), IsEmpty()) << hasFonts;
        EXPECT_EQ(label.getFont(), large) << hasFonts;
        EXPECT_EQ(textOf(label.getText()), L"MARGUERITE");
    }
}

TEST(MessagePopup, StandsBesideWhatItPointsAtWithItsTipOnIt)
{
    OverlayRun game;
    const MessagePopup::Anchor anchor(FPoint{400, 300}, 100);
    struct Case {
        PopupSide side;
        bool onTheRight;
        bool hangs;
    };
    for (const auto& [side, onTheRight, hangs] : {Case{PopupSide::k_rightHanging, true, true},
                                                  {PopupSide::k_leftHanging, false, true},
                                                  {PopupSide::k_rightRising, true, false},
                                                  {PopupSide::k_leftRising, false, false}}) {
        FHandle<MessagePopup> popup;
        game.run([&] { popup = game.screen.addPopup(makeText(L"Here"), side, anchor); });
        const int index = static_cast<int>(side);
        EXPECT_EQ(onTheRight ? popup->getLeft() : popup->getRight(), onTheRight ? 450 : 350) << index;
        // The tip stands as far into the bubble from its top or bottom edge as the bubble leaves room for.
        EXPECT_EQ(hangs ? popup->getTop() : popup->getBottom(), hangs ? 272 : 328) << index;
        const FWidget& tail = *popup->getChild(1);
        EXPECT_EQ(popup->getTop() + tail.getCenter().y, 300) << index;

        // It grows out of its tip: a quarter of the way through, the tail is still at what it points at.
        game.run([&] { popup->show(0); });
        while (!popup->isVisible())
            game.frame();
        game.advance(100);
        ASSERT_LT(popup->getScale().x, 0.99f) << index;
        const FPoint tip = tail.mapToScreen(tail.getCenter());
        EXPECT_LE(std::abs(tip.x - (onTheRight ? 450 : 350)), tail.getWidth()) << index;
        EXPECT_NEAR(tip.y, 300, 1) << index;
        game.run([&] { popup->hide(); });
    }

    // Near the top of the screen the bubble hangs from the screen's edge, and its tip stays within it.
    FHandle<MessagePopup> high;
    game.run([&] {
        high = game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightHanging,
                                    MessagePopup::Anchor(FPoint{400, 10}, 100));
    });
    EXPECT_EQ(high->getTop(), 0);
    EXPECT_EQ(high->getChild(1)->getCenter().y, MessagePopup::k_tipInset);
}

TEST(MessagePopup, HiddenBeforeItsDelayHasRunOutItNeverAppearsAndShownAgainItPopsInAfresh)
{
    OverlayRun game;
    FHandle<MessagePopup> popup;
    game.run([&] {
        popup = game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightHanging, MessagePopup::Anchor({400, 300}));
        popup->show(500);
    });
    game.advance(300);
    EXPECT_FALSE(popup->isVisible());
    game.run([&] { popup->hide(); });
    game.advance(1000);
    EXPECT_FALSE(popup->isVisible()) << "its delay had been stopped";

    for (int round = 0; round < 2; ++round) {
        game.run([&] { popup->show(0); });
        game.advance(50);
        ASSERT_TRUE(popup->isVisible()) << round;
        EXPECT_LT(popup->getScale().x, 1) << round;
        game.advance(400);
        EXPECT_EQ(popup->getScale().x, 1) << round;
        EXPECT_EQ(popup->getChild(0)->getAlpha(), 255) << round;
        game.run([&] { popup->hide(); });
        EXPECT_FALSE(popup->isVisible()) << round;
    }
}

TEST(MessagePopup, PopsInFromAHundredthOfItsSizeIn400MsOverEverythingElse)
{
    OverlayRun game;
    const MessagePopup::Anchor anchor(FPoint{400, 300}, 100);
    FHandle<MessagePopup> early;
    FHandle<MessagePopup> later;
    game.run([&] {
        early = game.screen.addPopup(makeText(L"Here"), PopupSide::k_rightHanging, anchor);
        later = game.screen.addPopup(makeText(L"There"), PopupSide::k_leftHanging, anchor);
        early->show(0);
    });
    EXPECT_EQ(early->getParent()->children().back().get(), early.get()) << "shown, it comes to the front";
    // In frames of 10 ms, so that the end of the zoom falls at the start of one.
    while (!early->isVisible())
        game.stall(10);
    EXPECT_FLOAT_EQ(early->getScale().x, 0.01f);
    const std::int64_t appeared = game.now();
    while (early->getScale().x < 1 && game.now() - appeared < 1000)
        game.stall(10);
    EXPECT_EQ(game.now() - appeared, 400);
}

TEST(NinePatchPanel, StretchesAllButItsCorners)
{
    const OverlayRun game;
    NinePatchPanel panel(game.screen.m_popupSkin, {10, 10, 60, 60});
    EXPECT_EQ(panel.getChild(8)->getRect(), (FRect{34, 34, 50, 50}));
    panel.setSize({200, 100});
    EXPECT_EQ(panel.getChild(4)->getRect(), (FRect{16, 16, 184, 84}));
    EXPECT_EQ(panel.getChild(8)->getRect(), (FRect{184, 84, 200, 100}));
    panel.setFrameRect({5, 0, 45, 300});
    EXPECT_EQ(panel.getRect(), (FRect{5, 0, 45, 300}));
    EXPECT_EQ(panel.getChild(4)->getRect(), (FRect{16, 16, 24, 284}));
}

TEST(NinePatchPanel, AFrameSmallerThanTwoCornersShrinksThemAndDrawsNothingOutsideItself)
{
    OverlayRun game({.pictures = true});
    const Bitmap empty = game.takePicture();
    // The skin's corners are 16 by 16.
    struct Case {
        FSize size;
        FRect topLeft;
        FRect middle;
        FRect bottomRight;
    };
    for (const auto& [size, topLeft, middle, bottomRight] :
         {Case{{32, 32}, {0, 0, 16, 16}, {16, 16, 16, 16}, {16, 16, 32, 32}},
          {{20, 10}, {0, 0, 10, 5}, {10, 5, 10, 5}, {10, 5, 20, 10}},
          {{21, 7}, {0, 0, 10, 3}, {10, 3, 11, 4}, {11, 4, 21, 7}}}) {
        const FRect rect = FRect::at({300, 200}, size);
        FHandle<NinePatchPanel> panel;
        game.run([&] { panel = game.screen.makeChild<NinePatchPanel>(game.screen.m_popupSkin, rect); });
        EXPECT_EQ(panel->getChild(0)->getRect(), topLeft) << size.width;
        EXPECT_EQ(panel->getChild(4)->getRect(), middle) << size.width;
        EXPECT_EQ(panel->getChild(8)->getRect(), bottomRight) << size.width;

        // What it draws lies within it.
        const Bitmap shot = game.takePicture();
        FRect drawn;
        for (int y = 0; y < shot.size.height; ++y)
            for (int x = 0; x < shot.size.width; ++x)
                if (!(shot.at(x, y) == empty.at(x, y)))
                    drawn = drawn.isEmpty() ? FRect::at({x, y}, {1, 1}) : drawn.united(FRect::at({x, y}, {1, 1}));
        EXPECT_FALSE(drawn.isEmpty()) << size.width;
        EXPECT_EQ(drawn.united(rect), rect) << size.width;
        game.run([&] { game.screen.removeChild(panel); });
    }
}

TEST(PanelResizeEffect, TakesTheFrameAndItsPartsToTheNewRectangleIn150Ms)
{
    OverlayRun game;
    FHandle<NinePatchPanel> frame;
    FHandle<PanelResizeEffect> resize;
    game.run([&] {
        frame = game.screen.makeChild<NinePatchPanel>(game.screen.m_popupSkin, FRect{100, 100, 200, 140});
        resize = game.screen.makeEffect<PanelResizeEffect>(frame);
        resize->resizeTo({100, 100, 200, 240});
    });
    game.advance(70);
    const FRect midway = frame->getRect();
    EXPECT_EQ(midway.top, 100);
    EXPECT_GT(midway.bottom, 150);
    EXPECT_LT(midway.bottom, 230);
    EXPECT_EQ(frame->getChild(8)->getRect().bottom, midway.height());
    EXPECT_TRUE(resize->isRunning());
    game.advance(100);
    EXPECT_EQ(frame->getRect(), (FRect{100, 100, 200, 240}));
    EXPECT_EQ(frame->getChild(8)->getRect(), (FRect{84, 124, 100, 140}));
    EXPECT_FALSE(resize->isRunning());
}

namespace {

/// Over a plain button at (100, 100, 150, 150), with the popup skin's four pictures for its four states.
FHandle<ImageButton> addImageButton(OverlayRun& game, const FHandle<FButton>& button, const FHandle<FImage>& image)
{
    const auto& pictures = game.screen.m_popupSkin;
    button->setRect({100, 100, 150, 150});
    FHandle<ImageButton> made;
    game.run([&] {
        made = game.screen.makeChild<ImageButton>(
            button, image, ImageButton::Pictures{pictures[0], pictures[1], pictures[2], pictures[3]});
    });
    return made;
}

} // namespace

TEST(ImageButton, ShowsThePictureOfItsState)
{
    OverlayRun game;
    const auto& pictures = game.screen.m_popupSkin;
    const auto button = makeHandle<FButton>();
    const auto image = makeHandle<FImage>();
    addImageButton(game, button, image);
    game.movePointer({120, 120});
    EXPECT_EQ(image->getImage(), pictures[1]);
    game.press({120, 120});
    EXPECT_EQ(image->getImage(), pictures[2]);
    game.run([&] { button->setEnabled(false); });
    game.release({120, 120});
    EXPECT_EQ(image->getImage(), pictures[3]);
}

TEST(ImageButton, KeepsTheDisabledPictureWhateverThePointerDoesAndTheNormalOneOnceEnabled)
{
    OverlayRun game;
    const auto& pictures = game.screen.m_popupSkin;
    const auto button = makeHandle<FButton>();
    const auto image = makeHandle<FImage>();
    addImageButton(game, button, image);
    const auto disabledThrough = [&](std::initializer_list<std::function<void()>> acts) {
        game.run([&] { button->setEnabled(false); });
        for (const auto& act : acts) {
            act();
            EXPECT_EQ(image->getImage(), pictures[3]);
        }
        game.run([&] { button->setEnabled(true); });
        game.frame();
        EXPECT_EQ(image->getImage(), pictures[0]);
    };
    game.movePointer({120, 120});
    disabledThrough({[&] { game.press({120, 120}); }, [&] { game.release({120, 120}); }});
    disabledThrough({[&] { game.movePointer({300, 300}); }, [&] { game.movePointer({120, 120}); }});

    // Pressed, and dragged off.
    game.press({120, 120});
    EXPECT_EQ(image->getImage(), pictures[2]);
    game.movePointer({300, 300});
    EXPECT_EQ(image->getImage(), pictures[0]);
}

namespace {

/// One colour all over.
FHandle<FPixmap> solidPicture(FSize size, std::uint32_t argb)
{
    PixelRecord record = PixelRecord::allocate(size);
    for (std::size_t at = 0; at < record.pixels.size(); at += sizeof argb)
        std::memcpy(&record.pixels[at], &argb, sizeof argb);
    return makeHandle<FPixmap>(std::move(record));
}

} // namespace

TEST(ImageButton, DrawsEachPictureOverItsImageCentredOnTheButtonAndOnlyWithinTheButton)
{
    OverlayRun game({.pictures = true});
    constexpr std::array<std::uint32_t, 4> colors{0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFE0E020};
    const ImageButton::Pictures pictures{solidPicture({20, 20}, colors[0]), solidPicture({30, 10}, colors[1]),
                                         solidPicture({8, 8}, colors[2]), solidPicture({64, 64}, colors[3])};
    const auto button = makeHandle<FButton>();
    const auto image = makeHandle<FImage>();
    button->setRect({100, 100, 150, 150});
    image->setRect({300, 300, 340, 330});
    game.run([&] { game.screen.makeChild<ImageButton>(button, image, pictures); });

    // 40 by 30 about the button's centre, (125, 125).
    const auto expectFills = [&](std::uint32_t color, const std::string& state) {
        const Bitmap shot = game.takePicture();
        for (const FPoint inside : {FPoint{105, 110}, {144, 110}, {105, 139}, {144, 139}, {125, 125}})
            EXPECT_THAT(shot.at(inside.x, inside.y).argb(), hasColor(color))
                << state << " " << inside.x << "," << inside.y;
        for (const FPoint outside : {FPoint{104, 125}, {145, 125}, {125, 109}, {125, 140}})
            EXPECT_THAT(shot.at(outside.x, outside.y).argb(), testing::Not(hasColor(color)))
                << state << " " << outside.x << "," << outside.y;
    };
    expectFills(colors[0], "normal");
    game.movePointer({125, 125});
    expectFills(colors[1], "hover");
    game.press({125, 125});
    expectFills(colors[2], "pressed");
    game.run([&] { button->setEnabled(false); });
    game.release({125, 125});
    game.frame();
    expectFills(colors[3], "disabled");
    game.run([&] { button->setEnabled(true); });
    game.movePointer({300, 300});
    expectFills(colors[0], "left");

    // An image larger than its button is seen only within the button.
    const auto smallButton = makeHandle<FButton>();
    const auto largeImage = makeHandle<FImage>();
    smallButton->setRect({400, 100, 440, 140});
    largeImage->setSize({60, 60});
    game.run([&] { game.screen.makeChild<ImageButton>(smallButton, largeImage, pictures); });
    const Bitmap shot = game.takePicture();
    EXPECT_THAT(shot.at(400, 100).argb(), hasColor(colors[0]));
    EXPECT_THAT(shot.at(439, 139).argb(), hasColor(colors[0]));
    for (const FPoint outside : {FPoint{399, 120}, {440, 120}, {420, 99}, {420, 140}, {392, 92}})
        EXPECT_THAT(shot.at(outside.x, outside.y).argb(), testing::Not(hasColor(colors[0])))
            << outside.x << "," << outside.y;
}

/// Each part in its own colour, in a skin whose middle is smaller than its corners, so that a part put in the wrong
/// row or column, or a frame that took its corners' size from another part, shows in the wrong colour.
TEST(NinePatchPanel, DrawsEachPartInItsRowAndColumnAndFadesThemWithItself)
{
    OverlayRun game({.pictures = true});
    const Bitmap empty = game.takePicture();
    constexpr std::array<std::uint32_t, 9> colors{0xFFE02020, 0xFF20E020, 0xFF2020E0, 0xFFE0E020, 0xFFE020E0,
                                                  0xFF20E0E0, 0xFF802020, 0xFF208020, 0xFF202080};
    constexpr std::array<FSize, 9> sizes{FSize{16, 16}, {4, 16},  {16, 16}, {16, 4}, {4, 4},
                                         {16, 4},       {16, 16}, {4, 16},  {16, 16}};
    NinePatchPanel::Skin skin;
    for (std::size_t part = 0; part < skin.size(); ++part)
        skin[part] = solidPicture(sizes[part], colors[part]);
    FHandle<NinePatchPanel> panel;
    game.run([&] { panel = game.screen.makeChild<NinePatchPanel>(skin, FRect{300, 200, 400, 260}); });

    // Columns from 300, 316 and 384; rows from 200, 216 and 244.
    constexpr std::array xs{300, 316, 384, 400};
    constexpr std::array ys{200, 216, 244, 260};
    // Then half faded: each part lies half over what is behind the frame.
    for (const int alpha : {255, 128}) {
        game.run([&] { panel->setAlpha(alpha); });
        const Bitmap shot = game.takePicture();
        for (std::size_t part = 0; part < colors.size(); ++part) {
            const std::size_t column = part % 3;
            const std::size_t row = part / 3;
            for (const FPoint corner : {FPoint{xs[column], ys[row]}, FPoint{xs[column + 1] - 1, ys[row + 1] - 1}}) {
                const FColor color = FColor::fromArgb(colors[part]);
                const FColor behind = FColor::fromArgb(empty.at(corner.x, corner.y).argb());
                const auto mix = [alpha](int over, int under) { return (over * alpha + under * (255 - alpha)) / 255; };
                const FColor seen =
                    FColor::rgba(mix(color.r, behind.r), mix(color.g, behind.g), mix(color.b, behind.b));
                EXPECT_THAT(shot.at(corner.x, corner.y).argb(), hasColor(seen.argb()))
                    << part << " at " << corner.x << "," << corner.y << " alpha " << alpha;
            }
        }
    }
}

TEST(ImageButton, IsClickedWithinTheButtonsRectangleOnlyAndNotWhileDisabledOrHidden)
{
    OverlayRun game;
    const auto button = makeHandle<FButton>();
    // Larger than the button: what it shows outside the button is no part of it.
    const auto image = makeHandle<FImage>();
    image->setSize({80, 80});
    int clicks = 0;
    button->setClickListener([&clicks] { ++clicks; });
    const FHandle<ImageButton> imageButton = addImageButton(game, button, image);
    struct Case {
        FPoint point;
        bool enabled;
        bool visible;
        bool clicks;
    };
    for (const auto& [point, enabled, visible, clicked] : {Case{{100, 100}, true, true, true},
                                                           {{149, 149}, true, true, true},
                                                           {{150, 125}, true, true, false},
                                                           {{125, 99}, true, true, false},
                                                           {{95, 125}, true, true, false},
                                                           {{125, 125}, false, true, false},
                                                           {{125, 125}, true, false, false}}) {
        game.run([&] {
            button->setEnabled(enabled);
            imageButton->setVisible(visible);
        });
        clicks = 0;
        game.click(point);
        EXPECT_EQ(clicks, clicked ? 1 : 0) << point.x << "," << point.y << " " << enabled << " " << visible;
    }
}

class ScrollingTextListTest : public testing::Test {
protected:
    ScrollingTextListTest() { style->setFont(game.screen.m_dialogueFont); }

    FHandle<ScrollingTextList> makeList(FSize size, const std::function<void(ScrollingTextList&)>& fill)
    {
        FHandle<ScrollingTextList> list;
        game.run([&] {
            list = game.screen.makeChild<ScrollingTextList>();
            list->setSize(size);
            list->addStyle(style);
            fill(*list);
        });
        return list;
    }

    /// One letter a line, 1 for shown.
    static std::string shownLines(const ScrollingTextList& list)
    {
        std::string shown;
        for (const auto& line : list.children())
            shown += line->isVisible() ? '1' : '0';
        return shown;
    }

    OverlayRun game;
    FHandle<FLabel> style = makeHandle<FLabel>();
};

TEST_F(ScrollingTextListTest, PutsEachLineWhereItsAlignmentSaysBelowTheOneBefore)
{
    using Align = ScrollingTextList::LineAlign;
    struct Case {
        int listWidth;
        int lineWidth;
        Align align;
        int left;
    };
    for (const auto& [listWidth, lineWidth, align, left] : {Case{500, 301, Align::k_centre, 99},
                                                            {300, 401, Align::k_centre, -50},
                                                            {500, 300, Align::k_right, 200},
                                                            {500, 300, Align::k_left, 0},
                                                            {500, 300, static_cast<Align>(7), 0}}) {
        style->setWidth(lineWidth);
        const auto list = makeList({listWidth, 100}, [&](ScrollingTextList& lines) {
            lines.addLine(0, makeText(L"Bittern"), align, 7);
            lines.addGap(20);
            lines.addLine(0, makeText(L"Curlew"), align, 7);
        });
        const FWidget& first = *list->getChild(0);
        EXPECT_EQ(first.getLeft(), left + 7) << listWidth << " " << lineWidth;
        EXPECT_EQ(first.getWidth(), lineWidth);
        EXPECT_GT(first.getHeight(), 0);
        EXPECT_EQ(list->getChild(1)->getTop(), first.getBottom() + 20);
    }
}

TEST_F(ScrollingTextListTest, ShowsTheLinesThatReachIntoItsWindow)
{
    style->setWidth(100);
    const auto list = makeList({100, 100}, [&](ScrollingTextList& lines) {
        for (int line = 0; line < 6; ++line) {
            lines.addLine(0, makeText(L"Egret"));
            auto& label = dynamic_cast<FLabel&>(*lines.getChild(line));
            label.enableAutoHeight(false);
            label.setRect(FRect::at({0, 30 * line}, {100, 30}));
        }
    });
    // Past either end of the column, nothing.
    for (const auto& [top, shown] : {std::pair{40, "011110"},
                                     {30, "011110"},
                                     {29, "111110"},
                                     {-100, "100000"},
                                     {-101, "000000"},
                                     {179, "000001"},
                                     {180, "000000"},
                                     {1000, "000000"}}) {
        game.run([&] { list->setContentOffset({0, top}); });
        game.run([&] { list->updateShownLines(); });
        EXPECT_EQ(shownLines(*list), shown) << top;
    }
}

TEST_F(ScrollingTextListTest, TakesEachLineFromTheStyleOfItsNumberAndShowsAllItsLinesWithItself)
{
    style->setWidth(100);
    const auto narrow = makeHandle<FLabel>();
    narrow->setFont(game.screen.m_dialogueFont);
    narrow->setWidth(60);
    narrow->setColor(FColor::rgba(250, 200, 40, 180));
    narrow->setHorizontalAlignment(HorizontalAlignment::k_right);
    narrow->setVerticalAlignment(VerticalAlignment::k_top);
    narrow->setTextOffset(FPoint{30, 2});
    const auto list = makeList({100, 100}, [&](ScrollingTextList& lines) {
        lines.addStyle(narrow);
        for (int line = 0; line < 6; ++line)
            lines.addLine(line % 2, makeText(L"Grebe"), ScrollingTextList::LineAlign::k_left);
    });
    EXPECT_EQ(list->getChild(0)->getWidth(), 100);
    EXPECT_EQ(list->getChild(1)->getWidth(), 60);
    // Its ink, see-through included, and where its text stands in it.
    const auto& second = dynamic_cast<const FLabel&>(*list->getChild(1));
    EXPECT_EQ(second.getTextColor(), narrow->getTextColor());
    EXPECT_EQ(second.getHorizontalAlignment(), HorizontalAlignment::k_right);
    EXPECT_EQ(second.getVerticalAlignment(), VerticalAlignment::k_top);
    EXPECT_EQ(second.getTextOffset(), std::optional(FPoint{30, 2}));

    game.run([&] { list->updateShownLines(); });
    const std::string settled = shownLines(*list);
    ASSERT_NE(settled, "111111");
    game.run([&] { list->setVisible(false); });
    EXPECT_EQ(shownLines(*list), "000000");
    // Shown again, even the lines out of view, until they are next settled.
    game.run([&] { list->setVisible(true); });
    EXPECT_EQ(shownLines(*list), "111111");
    game.run([&] { list->updateShownLines(); });
    EXPECT_EQ(shownLines(*list), settled);

    // A style without a font lays nothing out, so its line takes no room; a style never added is an error.
    const int top = list->columnHeight();
    game.run([&] {
        list->addStyle(makeHandle<FLabel>());
        list->addLine(2, makeText(L"Heron"));
    });
    EXPECT_EQ(list->getChild(6)->getHeight(), 0);
    EXPECT_EQ(list->columnHeight(), top);
    EXPECT_THAT([&] { game.run([&] { list->addLine(3, makeText(L"Ibis")); }); }, failsWith("No such line style"));
    EXPECT_EQ(list->children().size(), 7u);
}

TEST_F(ScrollingTextListTest, ARollEndsWithEveryLineHidden)
{
    style->setWidth(100);
    const auto list = makeList({100, 100}, [&](ScrollingTextList& lines) {
        for (int line = 0; line < 6; ++line)
            lines.addLine(0, makeText(L"Finch"));
    });
    int passes = 0;
    game.run([&] { list->roll(1000, [&] { ++passes; }); });
    EXPECT_EQ(list->getContentOffset(), (FPoint{0, -100})) << "the column's top on the window's bottom edge";
    // The column rises from below the window, its first line the first to show.
    game.frame();
    EXPECT_EQ(shownLines(*list), "100000");
    ASSERT_TRUE(game.runUntil([&] { return passes > 0; }));
    EXPECT_EQ(shownLines(*list), "000000");
    // One pass only: the owner rolls again if it wants more.
    game.advance(3000);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(list->getContentOffset().y, list->columnHeight());
    EXPECT_EQ(shownLines(*list), "000000");
}

TEST(AmountCounter, WritesTheSignWhereTheLanguageDoes)
{
    for (const auto& [language, signFirst] : {std::pair{Language::k_english, true}, {Language::k_french, false}}) {
        const OverlayRun game({.language = language});
        const Bank011Binding bank;
        const AmountCounter counter(bank, 1234);
        std::vector<std::pair<int, bool>> glyphs;
        for (const auto& child : counter.children()) {
            const auto& glyph = dynamic_cast<const FImage&>(*child);
            glyphs.emplace_back(glyph.getLeft(), glyph.getImage() == bank.m_counterCurrency);
        }
        std::ranges::sort(glyphs);
        ASSERT_EQ(glyphs.size(), 6u);
        EXPECT_TRUE(signFirst ? glyphs.front().second : glyphs.back().second);
        EXPECT_EQ(std::ranges::count(glyphs, true, &std::pair<int, bool>::second), 1);
    }
}

TEST(AmountCounter, GroupsTheDigitsInThreesFromTheRightAndPopsEveryGlyphInTheOrderWritten)
{
    OverlayRun game;
    const Bank011Binding bank;
    for (const auto& [amount, written] :
         {std::pair{1'234'567, "$1,234,567"}, {123'456, "$123,456"}, {999, "$999"}, {0, "$0"}}) {
        FHandle<AmountCounter> counter;
        game.run([&, amount = amount] { counter = game.screen.makeChild<AmountCounter>(bank, amount); });
        std::vector<const FImage*> glyphs;
        for (const auto& child : counter->children())
            glyphs.push_back(&dynamic_cast<const FImage&>(*child));
        std::ranges::sort(glyphs, {}, &FImage::getLeft);
        std::string shown;
        for (const FImage* glyph : glyphs) {
            if (glyph->getImage() == bank.m_counterCurrency)
                shown += '$';
            else if (glyph->getImage() == bank.m_counterSeparator)
                shown += ',';
            else
                shown += static_cast<char>('0' + dynamic_cast<const FAssetProxy&>(*glyph->getImage()).currentFrame());
        }
        EXPECT_EQ(shown, written);

        // One more glyph every 50 ms, from the left, each coming in at twice its size.
        std::vector<int> widths;
        for (const FImage* glyph : glyphs)
            widths.push_back(glyph->getWidth());
        game.run([&] { counter->start(); });
        std::vector<std::int64_t> popTimes(glyphs.size(), -1);
        for (const std::int64_t start = game.now(); game.now() - start < 1000; game.frame()) {
            for (std::size_t glyph = 0; glyph < glyphs.size(); ++glyph) {
                if (popTimes[glyph] < 0 && glyphs[glyph]->isVisible()) {
                    popTimes[glyph] = game.now() - start;
                    EXPECT_NEAR(glyphs[glyph]->getWidth(), 2 * widths[glyph], 1) << written << " " << glyph;
                }
            }
        }
        for (std::size_t glyph = 1; glyph < glyphs.size(); ++glyph)
            EXPECT_NEAR(popTimes[glyph] - popTimes[glyph - 1], 50, GameRun::k_frameMs) << written << " " << glyph;
        // Each glyph within a frame of 50 ms a glyph from the start, however many came before it.
        EXPECT_NEAR(popTimes.back(), 50 * static_cast<int>(glyphs.size() - 1), GameRun::k_frameMs) << written;
    }
}

TEST(AmountCounter, TellsOnceTheHoldAfterTheLastPopAndAgainWhenStartedAgainFromTheFirstGlyph)
{
    OverlayRun game;
    const Bank011Binding bank;
    // When `done` runs, after the start, for each of two starts.
    const auto doneTimes = [&](int amount, int holdMs) {
        FHandle<AmountCounter> counter;
        game.run([&] { counter = game.screen.makeChild<AmountCounter>(bank, amount); });
        std::vector<std::int64_t> times;
        std::vector<bool> shown;
        for (int start = 0; start < 2; ++start) {
            const std::int64_t startedAt = game.now();
            game.run([&] { counter->start([&] { times.push_back(game.now() - startedAt); }, holdMs); });
            game.frame();
            // The first glyph pops at once, the last 100 ms later.
            const auto& glyphs = counter->children();
            shown.push_back(counter->isVisible() && !glyphs.empty() && glyphs.front()->isVisible());
            shown.push_back(counter->isVisible() && !glyphs.empty() && glyphs.back()->isVisible());
            game.advance(3000);
            shown.push_back(counter->isVisible());
        }
        game.run([&] { game.screen.removeChild(counter); });
        return std::pair{times, shown};
    };

    const auto [atOnce, shownAtOnce] = doneTimes(12, 0);
    ASSERT_EQ(atOnce.size(), 2u);
    EXPECT_GT(atOnce[0], 2 * 50);
    EXPECT_NEAR(atOnce[1], atOnce[0], GameRun::k_frameMs) << "the second start pops every glyph again";
    EXPECT_THAT(shownAtOnce, testing::ElementsAre(true, false, true, true, false, true));
    const auto [held, shownHeld] = doneTimes(12, 700);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_NEAR(held[0] - atOnce[0], 700, GameRun::k_frameMs);
    EXPECT_NEAR(held[1] - atOnce[1], 700, GameRun::k_frameMs);

    // A negative amount stays hidden, and is still told of when its time has come.
    const auto [negative, shownNegative] = doneTimes(-5, 700);
    EXPECT_THAT(negative, testing::ElementsAre(testing::Le(700 + GameRun::k_frameMs), testing::_));
    EXPECT_THAT(shownNegative, testing::Each(false));
}

TEST(AmountCounter, HoldsItsPopsAndItsHoldWhileTheGameIsPaused)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<AmountCounter> counter;
    game.run([&] { counter = game.screen.makeChild<AmountCounter>(bank, 500); });
    const auto poppedIn = [&] {
        return std::ranges::count_if(counter->children(), [](const auto& glyph) { return glyph->isVisible(); });
    };
    // $500 is four glyphs, 50 ms apart; each settles 1150 ms after its pop, and then the hold of 400 ms runs.
    constexpr std::int64_t k_told = 150 + 1150 + 400;
    // Paused between the pops, in the last one, and in the hold.
    for (const int pausedAt : {60, 150 + 600, 150 + 1150 + 200}) {
        int told = 0;
        game.run([&] { counter->start([&] { ++told; }, 400); });
        game.advance(pausedAt);
        const auto before = poppedIn();
        game.run([&] { game.application().setPaused(true); });
        game.advance(3000);
        EXPECT_EQ(poppedIn(), before) << pausedAt;
        EXPECT_EQ(told, 0) << pausedAt;
        game.run([&] { game.application().setPaused(false); });
        const std::int64_t from = game.now();
        while (told == 0 && game.now() - from < 10'000)
            game.frame();
        EXPECT_NEAR(game.now() - from, k_told - pausedAt, 4 * GameRun::k_frameMs) << pausedAt;
    }
}

TEST(AmountCounter, BuildingAgainLaysItOutHiddenWhereANewOneStandsAndDropsWhatWasUnderWay)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<AmountCounter> counter;
    game.run([&] { counter = game.screen.makeChild<AmountCounter>(bank, 1234); });
    const FRect built = counter->getRect();
    const std::size_t glyphs = counter->children().size();
    int told = 0;
    game.run([&] {
        counter->setCenter({200, 100});
        counter->start([&] { ++told; }, 500);
    });
    game.advance(150);
    ASSERT_TRUE(counter->isVisible());

    game.run([&] { counter->build(); });
    game.frame();
    EXPECT_FALSE(counter->isVisible());
    EXPECT_EQ(counter->getRect(), built);
    EXPECT_EQ(counter->children().size(), glyphs) << "the glyphs of the first layout are gone";
    game.advance(2000);
    EXPECT_EQ(told, 0) << "the start under way was dropped";

    // Started again, every glyph pops from the first.
    std::vector<std::int64_t> popTimes(glyphs, -1);
    game.run([&] { counter->start([&] { ++told; }); });
    for (const std::int64_t start = game.now(); game.now() - start < 2000; game.frame())
        for (std::size_t glyph = 0; glyph < glyphs; ++glyph)
            if (popTimes[glyph] < 0 && counter->children()[glyph]->isVisible())
                popTimes[glyph] = game.now() - start;
    EXPECT_TRUE(std::ranges::is_sorted(popTimes));
    EXPECT_THAT(popTimes, testing::Each(testing::Ge(0)));
    EXPECT_EQ(told, 1);
}

TEST(AmountCounter, CutsEachScaledGlyphDownToWholePixelsAndLeavesRoomToPopAllRound)
{
    OverlayRun game;
    const Bank011Binding bank;
    // Digits and sign of 54 by 84, separators of 20 by 35.
    ASSERT_EQ(bank.m_counterSeparator->getSize(), (FSize{20, 35}));
    FHandle<AmountCounter> counter;
    game.run([&] { counter = game.screen.makeChild<AmountCounter>(bank, 1234, 0.75f); });
    std::vector<FRect> rects;
    for (const auto& glyph : counter->children())
        rects.push_back(glyph->getRect());
    EXPECT_THAT(rects, testing::ElementsAre(FRect{0, 0, 40, 63}, FRect{40, 0, 80, 63}, FRect{80, 36, 95, 62},
                                            FRect{95, 0, 135, 63}, FRect{135, 0, 175, 63}, FRect{175, 0, 215, 63}));
    EXPECT_EQ(counter->getSize(), (FSize{430, 126}));
    EXPECT_EQ(counter->getContentOffset(), (FPoint{-107, -31}));
    EXPECT_EQ(counter->getRect(), (FRect{185, 187, 615, 313})) << "centred on (400, 250) until its owner moves it";
}

TEST(AmountCounter, FadedOutAndStartedAgainItPopsEveryGlyphInWhole)
{
    OverlayRun game;
    const Bank011Binding bank;
    FHandle<AmountCounter> counter;
    game.run([&] {
        counter = game.screen.makeChild<AmountCounter>(bank, 75);
        counter->start();
    });
    game.advance(1500);
    game.run([&] { counter->fadeOut(200); });
    game.advance(300);
    for (const auto& glyph : counter->children())
        ASSERT_EQ(glyph->getAlpha(), 0);

    game.run([&] { counter->start(); });
    game.advance(1500);
    for (const auto& glyph : counter->children()) {
        EXPECT_TRUE(glyph->isVisible());
        EXPECT_EQ(glyph->getAlpha(), 255);
    }
}

/// The shade dims the screen to 178 in half a second and takes the presses there; a pause holds it. From there it goes
/// on to black, and a shade that clears starts black and fades to nothing, letting presses through. Nothing moves
/// before the shade is started, and going black is for a dimmed shade only.
TEST(PlayerWindow, DimsInHalfASecondAndTakesPressesAndClearsFromBlackLettingThemThrough)
{
    using enum PlayerWindow::Mode;
    OverlayRun game;
    FHandle<PlayerWindow> window;
    game.run([&] { window = game.screen.makeChild<PlayerWindow>(); });
    const FWidget& shade = *window->children().front();
    constexpr FPoint k_middle{400, 300};
    std::string heard;
    const auto note = [&](char step) { return [&heard, step] { heard += step; }; };

    game.run([&] {
        window->setMode(k_darken);
        window->setFadeCallback(note('d'));
    });
    game.advance(1000);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(heard, "");

    game.run([&] { window->start(); });
    EXPECT_EQ(game.widgetAt(k_middle), &shade);
    game.advance(250);
    EXPECT_NEAR(shade.getAlpha(), 178 / 2, 178 * GameRun::k_frameMs / 500 + 1);
    game.run([&] { game.application().setPaused(true); });
    const int held = shade.getAlpha();
    game.advance(2000);
    EXPECT_EQ(shade.getAlpha(), held);
    game.run([&] { game.application().setPaused(false); });
    game.advance(200);
    EXPECT_EQ(heard, "");
    game.advance(100);
    EXPECT_EQ(shade.getAlpha(), 178);
    EXPECT_EQ(heard, "d");

    game.run([&] {
        window->setFadeCallback(note('f'));
        window->darkenFully();
    });
    game.advance(520);
    EXPECT_EQ(shade.getAlpha(), 255);
    EXPECT_EQ(heard, "df");

    game.run([&] {
        window->setMode(k_clear);
        window->setFadeCallback(note('c'));
        window->start();
        window->darkenFully();
    });
    EXPECT_EQ(shade.getAlpha(), 255);
    EXPECT_NE(game.widgetAt(k_middle), &shade);
    game.advance(520);
    EXPECT_EQ(shade.getAlpha(), 0);
    EXPECT_EQ(heard, "dfc");

    game.run([&] {
        window->setMode(k_none);
        window->start();
        window->darkenFully();
    });
    game.advance(520);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(heard, "dfc");
}
