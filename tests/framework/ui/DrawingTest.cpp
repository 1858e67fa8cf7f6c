#include "UiTest.h"

namespace {

class DrawingTest : public UiTest {
protected:
    DrawingTest() : UiTest(Drawing::k_real) {}

    /// The rectangle around all that has that colour in the next frame.
    FRect areaOf(FColor color)
    {
        m_driver.frame();
        Bitmap picture = m_driver.picture();
        for (FColor& pixel : picture.pixels)
            pixel = pixel == color ? pixel : k_transparent;
        return picture.visibleArea();
    }
    /// How many pixels of the area the next frame draws in that colour, and how many of them, or of the others, the
    /// pointer would meet the widget on or miss it on.
    struct HitAgreement {
        int drawn = 0;
        int wrong = 0;
    };
    HitAgreement hitsAgainstDrawing(const FRect& area, FColor color, const FWidget& widget)
    {
        m_driver.frame();
        const Bitmap picture = m_driver.picture();
        HitAgreement agreement;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                const bool drawn = picture.at(x, y) == color;
                agreement.drawn += drawn ? 1 : 0;
                agreement.wrong += drawn != (m_driver.widgetAt({x, y}) == &widget) ? 1 : 0;
            }
        }
        return agreement;
    }
    /// A field of one line, writing in green and selecting in blue.
    FHandle<FTextField> addGreenField(const FRect& rect)
    {
        return add<FTextField>(rect, [&](FTextField& it) {
            it.setFont(m_stock->asset<FFont>(k_fontId));
            it.setColor(k_green);
            it.setSelectionColor(k_blue);
        });
    }
};

TEST_F(DrawingTest, AContainerPlacesAndClipsItsChildrenWhereItHitsThem)
{
    const auto box = add<FWidgetContainer>({100, 100, 300, 300});
    const auto child = add<FRectangle>(
        {110, 90, 190, 110}, [](auto& it) { it.setColor(k_red); }, *box);
    m_driver.run([&] {
        box->setPivot({100, 100});
        box->setRotation(90);
        box->setScale(2);
        box->setAlpha(1);
    });
    EXPECT_EQ(areaOf(k_red), (FRect{180, 100, 220, 180}));
    EXPECT_EQ(m_driver.widgetAt({200, 110}), child.get());
    EXPECT_NE(m_driver.widgetAt({200, 90}), child.get());

    m_driver.run([&] { box->setAlpha(0); });
    m_driver.frame();
    EXPECT_EQ(pixelAt({200, 110}), k_black);
}

TEST_F(DrawingTest, APictureOrAFillCoversItsRectangleToThePixelAndNothingWhenItHasNoArea)
{
    const auto image = add<FImage>({}, [&](FImage& it) { it.setImage(m_stock->asset<FPixmap>(k_whiteId)); });
    const auto fill = add<FRectangle>({}, [](auto& it) { it.setColor(k_red); });
    const FRect nothing = Bitmap({1, 1}, k_black).visibleArea();
    for (const FRect& rect :
         {FRect{100, 100, 100, 100}, FRect{100, 100, 100, 150}, FRect{100, 100, 160, 100}, FRect{100, 100, 101, 101},
          FRect{100, 100, 101, 150}, FRect{100, 100, 103, 101}, FRect{0, 0, 800, 600}}) {
        const FRect drawn = rect.isEmpty() ? nothing : rect;
        m_driver.run([&] {
            image->setRect(rect);
            image->setVisible(true);
            fill->setVisible(false);
        });
        EXPECT_EQ(areaOf(k_white), drawn) << testing::PrintToString(rect);
        m_driver.run([&] {
            fill->setRect(rect);
            fill->setVisible(true);
            image->setVisible(false);
        });
        EXPECT_EQ(areaOf(k_red), drawn) << testing::PrintToString(rect);
    }
}

TEST_F(DrawingTest, AFillIsBlendedByItsAlphaAndTakesThePointerEvenWhenItIsClear)
{
    const auto fill = add<FRectangle>({10, 10, 60, 60}, [](auto& it) { it.setColor(FColor::rgba(255, 0, 0, 128)); });
    m_driver.frame();
    EXPECT_NEAR(pixelAt({20, 20}).r, 128, 1);
    EXPECT_EQ(pixelAt({20, 20}).g, 0);

    // A clear fill is an area that screens lay over things to catch clicks.
    m_driver.run([&] { fill->setAlpha(0); });
    m_driver.frame();
    EXPECT_EQ(pixelAt({20, 20}), k_black);
    EXPECT_EQ(m_driver.widgetAt({10, 10}), fill.get());
    EXPECT_EQ(m_driver.widgetAt({59, 59}), fill.get());
    EXPECT_EQ(m_driver.widgetAt({60, 59}), &screen());
}

TEST_F(DrawingTest, AChildThatStandsPartlyOutsideItsParentIsDrawnAndHitOnlyInsideIt)
{
    const auto box = add<FWidgetContainer>({200, 200, 250, 250});
    const auto image = add<FImage>(
        {-10, 40, 20, 60}, [&](FImage& it) { it.setImage(m_stock->asset<FPixmap>(k_whiteId)); }, *box);
    EXPECT_EQ(areaOf(k_white), (FRect{200, 240, 220, 250}));
    EXPECT_EQ(m_driver.widgetAt({200, 249}), image.get());
    EXPECT_EQ(m_driver.widgetAt({199, 245}), &screen());
    EXPECT_EQ(m_driver.widgetAt({205, 250}), &screen());

    // And what stands off the screen's edge is cut there.
    m_driver.run([&] {
        box->setRect({-30, -20, 20, 50});
        image->setRect({0, 0, 50, 70});
    });
    EXPECT_EQ(areaOf(k_white), (FRect{0, 0, 20, 50}));
    EXPECT_EQ(m_driver.widgetAt({0, 0}), image.get());
    EXPECT_EQ(m_driver.widgetAt({20, 0}), &screen());
}

TEST_F(DrawingTest, ThePointerHitsAPictureOnEveryPixelThatItCoversAtAnyScale)
{
    const auto box = add<FWidgetContainer>({0, 0, 800, 600});
    const auto child = add<FRectangle>(
        {262, 70, 310, 130}, [](auto& it) { it.setColor(k_red); }, *box);
    // A view's projection gives a scale a hair off one.
    for (const float scale : {1.00003f, 0.99997f, 1.1f, 2.0f, 0.7f}) {
        m_driver.run([&] { box->setScale(scale); });
        const FRect drawn = areaOf(k_red);
        const FPoint middle = drawn.center();
        const std::pair<FPoint, bool> cases[] = {
            {{drawn.left, middle.y}, true},       {{drawn.left - 1, middle.y}, false},
            {{drawn.right - 1, middle.y}, true},  {{drawn.right, middle.y}, false},
            {{middle.x, drawn.top}, true},        {{middle.x, drawn.top - 1}, false},
            {{middle.x, drawn.bottom - 1}, true}, {{middle.x, drawn.bottom}, false},
        };
        for (const auto& [pixel, hits] : cases)
            EXPECT_EQ(m_driver.widgetAt(pixel) == child.get(), hits) << scale << " at " << pixel.x << ", " << pixel.y;
        EXPECT_EQ(child->mapToScreen(child->getPosition()), drawn.topLeft()) << scale;
        EXPECT_EQ(child->mapToScreen({child->getRight(), child->getBottom()}), (FPoint{drawn.right, drawn.bottom}))
            << scale;
    }
}

TEST_F(DrawingTest, ATurnedContainerIsHitOnThePixelsItDrawsAtEveryScale)
{
    const auto box = add<FWidgetContainer>({100, 100, 300, 300}, [](auto& it) {
        it.setPivot({50, 50});
        it.setContentOffset({3, -4});
    });
    const auto child = add<FRectangle>(
        {10, 20, 40, 60}, [](auto& it) { it.setColor(k_red); }, *box);
    // A nearly whole turn leaves sines a hair off zero; the scales of two sizes turn the rectangle's shape.
    for (const float angle : {90.f, 180.f, 270.f, -90.f, 360.f}) {
        for (const FPointF scale : {FPointF{1, 1}, FPointF{2, 2}, FPointF{0.5f, 1.5f}}) {
            m_driver.run([&] {
                box->setRotation(angle);
                box->setScale(scale);
            });
            const auto [drawn, wrong] = hitsAgainstDrawing(FRect{90, 90, 310, 310}, k_red, *child);
            EXPECT_GT(drawn, 500) << angle << " at " << scale.x << " x " << scale.y;
            EXPECT_EQ(wrong, 0) << angle << " at " << scale.x << " x " << scale.y;
        }
    }
}

TEST_F(DrawingTest, AWidgetCentredInItsParentIsDrawnAndHitInItsMiddle)
{
    const auto box = add<FWidgetContainer>({100, 100, 300, 200}, [](auto& it) { it.setContentOffset({10, -5}); });
    const auto child = add<FRectangle>(
        {0, 0, 50, 21}, [](auto& it) { it.setColor(k_red); }, *box);
    m_driver.run([&] { child->centerInParent(); });
    EXPECT_EQ(child->getRect(), (FRect{85, 34, 135, 55}));
    EXPECT_EQ(areaOf(k_red), (FRect{175, 139, 225, 160}));
    EXPECT_EQ(m_driver.widgetAt({175, 139}), child.get());
    EXPECT_EQ(m_driver.widgetAt({174, 139}), &screen());
}

TEST_F(DrawingTest, ATurnedImageIsHitWhereItIsDrawn)
{
    const auto image = add<FImage>({100, 100, 200, 120}, [&](FImage& it) {
        it.setImage(m_stock->asset<FPixmap>(k_whiteId));
        it.setRotation(30);
    });
    m_driver.frame();
    const Bitmap picture = m_driver.picture();
    const auto white = [&](int x, int y) { return picture.at(x, y) == k_white; };
    int drawn = 0;
    for (int y = 50; y < 170; y += 3) {
        for (int x = 90; x < 210; x += 3) {
            drawn += white(x, y);
            // The edges of the turned quad may fall a pixel either way.
            const bool nearEdge = white(x - 1, y) != white(x, y) || white(x + 1, y) != white(x, y) ||
                                  white(x, y - 1) != white(x, y) || white(x, y + 1) != white(x, y);
            if (!nearEdge) {
                EXPECT_EQ(m_driver.widgetAt({x, y}) == image.get(), white(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(drawn, 150);
}

TEST_F(DrawingTest, ATurnedImageIsHitOnThePixelsItDrawsTurnedAboutItsPicturesPivot)
{
    const auto picture = m_stock->asset<FPixmap>(k_whiteId);
    const auto image = add<FImage>({100, 100, 160, 120}, [&](FImage& it) {
        it.setImage(picture);
        it.setAlphaThreshold(0);
    });
    // The picture is 10 x 10: a pivot at its corner turns the widget about its corner, one at 5, 5 about its middle.
    const std::pair<FPoint, float> cases[] = {{{5, 5}, 90}, {{5, 5}, 180}, {{5, 5}, 270}, {{5, 5}, 360}, {{5, 5}, 30},
                                              {{0, 0}, 90}, {{0, 0}, 180}, {{0, 0}, 30},  {{10, 0}, 270}};
    for (const auto& [pivot, angle] : cases) {
        m_driver.run([&] {
            picture->setPivot(pivot.x, pivot.y);
            image->setRotation(angle);
        });
        const auto [drawn, wrong] = hitsAgainstDrawing(FRect{30, 30, 230, 190}, k_white, *image);
        // A slanted edge may cover a pixel more or less than the area.
        EXPECT_NEAR(drawn, 1200, 2) << angle << " about " << pivot.x << ", " << pivot.y;
        EXPECT_EQ(wrong, 0) << angle << " about " << pivot.x << ", " << pivot.y;
    }
}

TEST_F(DrawingTest, AMirroredImageIsHitWhereItIsDrawn)
{
    // Its top row holds the alphas 0, 31, 32 and 255, its bottom row is clear: 20 x 20 pixels a texel here.
    const auto image =
        add<FImage>({0, 0, 80, 40}, [&](FImage& it) { it.setImage(m_stock->asset<FPixmap>(k_stripesId)); });
    const std::pair<Flip, FPoint> cases[] = {{Flip::k_none, {70, 10}},
                                             {Flip::k_horizontal, {10, 10}},
                                             {Flip::k_vertical, {70, 30}},
                                             {Flip::k_both, {10, 30}}};
    for (const auto& [flip, opaque] : cases) {
        m_driver.run([&] { image->setFlip(flip); });
        m_driver.frame();
        const Bitmap picture = m_driver.picture();
        EXPECT_GT(picture.at(opaque.x, opaque.y).r, 200) << static_cast<int>(flip);
        // The outer rows and columns too, where a mirrored row or column must not fall one pixel off the picture.
        for (const int y : {0, 10, 30, 39}) {
            for (const int x : {0, 10, 30, 50, 70, 79}) {
                // On black, a pixel's red is about the alpha it was drawn with; the faint texels are left out.
                const int red = picture.at(x, y).r;
                if (red > 200 || red < 8) {
                    EXPECT_EQ(m_driver.widgetAt({x, y}) == image.get(), red > 200)
                        << static_cast<int>(flip) << ": " << x << ", " << y;
                }
            }
        }
    }
}

TEST_F(DrawingTest, AButtonShowsItsStateAndPlacesItsImageAndCaption)
{
    const auto button = addButton({100, 100, 200, 160});
    m_driver.run([&] {
        button->setCaption(m_stock->text(k_greetingId));
        button->caption().centerText();
    });
    EXPECT_EQ(areaOf(k_blue), button->getRect());
    const FRect caption = areaOf(k_white);
    EXPECT_EQ(caption.size(), (FSize{48, 12}));
    EXPECT_EQ(caption.center().x, 150);

    m_driver.movePointer({110, 110});
    EXPECT_EQ(pixelAt({110, 110}), k_green);
    m_driver.press({110, 110});
    EXPECT_EQ(pixelAt({110, 110}), k_red);
    m_driver.run([&] { button->setEnabled(false); });
    const std::pair<ImageAlignment, FRect> placements[] = {{ImageAlignment::k_bottomRight, {180, 140, 200, 160}},
                                                           {ImageAlignment::k_top, {140, 100, 160, 120}},
                                                           {ImageAlignment::k_right, {180, 120, 200, 140}}};
    for (const auto& [alignment, area] : placements) {
        m_driver.run([&] { button->setImageAlignment(alignment, 2); });
        EXPECT_EQ(areaOf(k_gray), area);
    }
}

TEST_F(DrawingTest, WhatThePlayerDoesJustBeforeAFrameShowsInThatFrame)
{
    using platform::WindowEvent;
    const auto field = addGreenField({0, 0, 200, 40});
    addButton({100, 100, 200, 160});
    m_driver.click(*field);
    // Each is read as the frame is due, and so is handed to the application thread only just before it is drawn.
    const auto justBeforeAFrame = [&](const WindowEvent& event) {
        m_context.headlessWindow().send(event);
        m_driver.frame();
    };
    justBeforeAFrame({.kind = WindowEvent::k_keyPress, .key = 'a'});
    EXPECT_EQ(pixelAt({20, 14}), k_green) << "the letter typed";
    justBeforeAFrame({WindowEvent::k_pointerMove, {110, 110}});
    EXPECT_EQ(pixelAt({110, 110}), k_green) << "the hover";
    justBeforeAFrame({WindowEvent::k_pointerDown, {110, 110}});
    EXPECT_EQ(pixelAt({110, 110}), k_red) << "the press";
    justBeforeAFrame({WindowEvent::k_pointerUp, {110, 110}});
    EXPECT_EQ(pixelAt({110, 110}), k_green) << "the release";
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(DrawingTest, AButtonsCaptionTakesTheInkAndTheShadowOfEachLook)
{
    const auto look = [&](FColor ink, FPoint shadow = {}) {
        return FButtonSkin::StateRecord{.image = m_stock->asset<FPixmap>(k_whiteId),
                                        .imageColor = k_blue,
                                        .font = m_stock->asset<FFont>(k_fontId),
                                        .textColor = ink,
                                        .textShadowOffset = shadow};
    };
    const FButtonSkin::States states{look(k_green), look(k_white), look(k_red, {3, 0}), look(k_gray)};
    const auto button = add<FButton>({100, 100, 200, 160}, [&](FButton& it) {
        it.setSkin(makeHandle<FButtonSkin>(states));
        it.setCaption(m_stock->text(k_greetingId));
        it.caption().centerText();
    });
    const FRect caption = areaOf(k_green);
    ASSERT_EQ(caption.size(), (FSize{48, 12}));
    EXPECT_EQ(pixelAt({caption.right, caption.top}), k_blue);

    // Hovered, the caption turns red over a shadow that shows on the right of its last glyph.
    m_driver.movePointer({110, 110});
    EXPECT_EQ(areaOf(k_red), caption);
    EXPECT_EQ(pixelAt({caption.right, caption.top}), k_black);
    m_driver.run([&] { button->setLatched(true); });
    EXPECT_EQ(areaOf(k_white), caption);
    EXPECT_EQ(pixelAt({caption.right, caption.top}), k_blue);
}

TEST_F(DrawingTest, ALabelIsClippedShadowedAndRevealed)
{
    const auto label = add<FLabel>({100, 100, 200, 110}, [&](FLabel& it) {
        it.setFont(m_stock->asset<FFont>(k_fontId));
        it.setText(L"abcdef");
        it.setTextOffset(FPoint{0, 12});
    });
    EXPECT_EQ(areaOf(k_white), (FRect{101, 100, 159, 110}));

    m_driver.run([&] {
        label->setPosition({300, 100});
        label->setVisibleCharacters(2);
    });
    EXPECT_EQ(areaOf(k_white), (FRect{301, 100, 319, 110}));

    m_driver.run([&] {
        label->setVisibleCharacters(FLabel::k_allCharacters);
        label->setPaletteColor(3, k_blue);
        label->setShadowOffset({2, 2});
    });
    EXPECT_EQ(areaOf(k_blue).right, 361);
    EXPECT_EQ(pixelAt({305, 105}), k_white);

    // A shadow is revealed with its text, not ahead of it.
    m_driver.run([&] { label->setVisibleCharacters(2); });
    EXPECT_EQ(areaOf(k_white), (FRect{301, 100, 319, 110}));
    EXPECT_EQ(areaOf(k_blue).right, 321);
}

TEST_F(DrawingTest, ALabelShowsNothingWithoutTextOrRoomAndCutsALongTextAtItsEdge)
{
    // The glyphs stand 10 apart from 16 right of the label's left edge, each a block from 1 to 9 past its pen.
    const auto label = add<FLabel>({100, 100, 150, 130}, [&](FLabel& it) {
        it.setFont(m_stock->asset<FFont>(k_fontId));
        it.setText(L"");
    });
    const FRect nothing = Bitmap({1, 1}, k_black).visibleArea();
    EXPECT_EQ(areaOf(k_white), nothing);

    m_driver.run([&] { label->setText(L"abcdefghijkl"); });
    EXPECT_EQ(areaOf(k_white), (FRect{117, 103, 150, 115}));
    // Centred, only the glyphs that the label's width holds are laid out: it shows the first five, not the middle.
    m_driver.run([&] { label->setHorizontalAlignment(HorizontalAlignment::k_center); });
    EXPECT_EQ(areaOf(k_white), (FRect{101, 103, 149, 115}));
    m_driver.run([&] { label->setHorizontalAlignment(HorizontalAlignment::k_left); });

    // A character that the font lacks leaves its place empty, and the text goes on after it.
    m_driver.run([&] { label->setText(L"a\u4e00b"); });
    EXPECT_EQ(areaOf(k_white), (FRect{117, 103, 145, 115}));
    for (int x = 125; x < 137; ++x)
        EXPECT_EQ(pixelAt({x, 109}), k_black) << x;

    for (const FRect& rect : {FRect{100, 100, 100, 130}, FRect{100, 100, 150, 100}}) {
        for (const bool wrapped : {false, true}) {
            m_driver.run([&] {
                label->setRect(rect);
                label->enableWordWrap(wrapped);
            });
            EXPECT_EQ(areaOf(k_white), nothing) << testing::PrintToString(rect) << " wrapped " << wrapped;
        }
    }
    m_driver.run([&] {
        label->setRect({100, 100, 150, 130});
        label->setText(L"");
    });
    EXPECT_EQ(areaOf(k_white), nothing);
}

TEST_F(DrawingTest, ARevealGoesOnFromOneWrappedLineToTheNext)
{
    // Lines of "aaaa", "bbbb" and "cccc", 20 apart: the spaces where they break are not shown, nor counted.
    const auto label = add<FLabel>({100, 100, 165, 200}, [&](FLabel& it) {
        it.setFont(m_stock->asset<FFont>(k_fontId));
        it.setText(L"aaaa bbbb cccc");
        it.enableWordWrap();
        it.setVerticalAlignment(VerticalAlignment::k_top);
    });
    const auto glyphsShown = [&] {
        m_driver.frame();
        std::vector<int> lines;
        for (int y = 110; y < 170; y += 20) {
            int glyphs = 0;
            while (glyphs < 4 && pixelAt({120 + 10 * glyphs, y}) == k_white)
                ++glyphs;
            lines.push_back(glyphs);
        }
        return lines;
    };
    const std::pair<int, std::vector<int>> cases[] = {
        {3, {3, 0, 0}}, {6, {4, 2, 0}}, {10, {4, 4, 2}}, {FLabel::k_allCharacters, {4, 4, 4}}};
    for (const auto& [shown, lines] : cases) {
        m_driver.run([&] { label->setVisibleCharacters(shown); });
        EXPECT_EQ(glyphsShown(), lines) << shown;
    }
}

TEST_F(DrawingTest, AFullWrappedLineKeepsItsLastGlyphWhenItsInkStartsLeftOfItsPen)
{
    // By its pens "{aa" is 30 wide and fills a line of 31, although its ink starts 2 further left.
    add<FLabel>({100, 100, 131, 150}, [&](FLabel& it) {
        it.setFont(m_stock->asset<FFont>(k_fontId));
        it.setText(L"{aa bb");
        it.enableWordWrap();
        it.setHorizontalAlignment(HorizontalAlignment::k_center);
        it.setVerticalAlignment(VerticalAlignment::k_top);
    });
    // Its glyphs stand at 100, 110 and 120, each a block from 1 to 9 past its pen; "{" from 1 before it, which the
    // label's edge clips.
    EXPECT_EQ(areaOf(k_white), (FRect{100, 104, 129, 136}));
}

TEST_F(DrawingTest, AStretchedButtonImageTakesItsOffsetAndCastsItsShadow)
{
    add<FRectangle>(FRect::at({}, k_screenSize), [](auto& it) { it.setColor(k_red); });
    const FButtonSkin::States states{
        {{.image = m_stock->asset<FPixmap>(k_whiteId), .imageColor = k_green, .shadowOffset = {4, 6}}}};
    add<FButton>({100, 100, 200, 150}, [&](FButton& it) {
        it.setSkin(makeHandle<FButtonSkin>(states, FRect()));
        it.setImageOffset({10, 0});
    });
    EXPECT_EQ(areaOf(k_green), (FRect{110, 100, 210, 150}));
    EXPECT_EQ(areaOf(k_black), (FRect{114, 106, 214, 156}));
    EXPECT_EQ(pixelAt({212, 108}), k_black);
    EXPECT_EQ(pixelAt({112, 152}), k_red);
}

TEST_F(DrawingTest, ALabelsAlphaReachesItsShadow)
{
    // The text's first column lies left of the shadow, the shadow's last right of the text.
    const FPoint text{118, 110};
    const FPoint shadow{127, 110};
    add<FLabel>({100, 100, 200, 140}, [&](FLabel& it) {
        it.setFont(m_stock->asset<FFont>(k_fontId));
        it.setText(L"a");
        it.setShadowOffset({4, 0});
        it.setAlpha(128);
        it.setPaletteColor(3, k_blue);
        it.setAlpha(128);
    });
    m_driver.frame();
    const int half = pixelAt(text).r;
    EXPECT_EQ(pixelAt(text), FColor::rgba(half, half, half));
    EXPECT_EQ(pixelAt(shadow), FColor::rgba(0, 0, half));
}

TEST_F(DrawingTest, AFieldShowsItsSelectionAndItsCaret)
{
    const auto field = addGreenField({0, 0, 200, 40});
    m_driver.click(*field);
    EXPECT_EQ(areaOf(k_green), (FRect{16, 4, 18, 24}));
    m_driver.run([&] { screen().setFocus(nullptr); });
    m_driver.frame();
    EXPECT_NE(pixelAt({16, 10}), k_green);
    m_driver.click(*field);

    m_driver.type(L"abcd");
    m_driver.drag({46, 20}, {26, 20});
    EXPECT_EQ(areaOf(k_blue), (FRect{28, 4, 46, 24}));
}

TEST_F(DrawingTest, ACaretAndASelectionPastTheEndOfAFullFieldStayInsideIt)
{
    const auto field = addGreenField({0, 0, 100, 40});
    m_driver.click(*field);
    // The text runs on to x 176, and the caret with it: all that shows is the ink of the letters up to the edge.
    m_driver.type(L"abcdefghijklmnop");
    EXPECT_EQ(areaOf(k_green), (FRect{17, 8, 100, 20}));

    m_driver.drag({50, 20}, {300, 20});
    ASSERT_EQ(field->getCaretPosition(), 16);
    EXPECT_EQ(areaOf(k_blue), (FRect{46, 4, 100, 24}));
}

TEST_F(DrawingTest, ASelectionOverWrappedLinesFillsTheLinesBetween)
{
    const auto field = add<FTextField>({100, 100, 165, 200}, [&](FTextField& it) {
        it.setFont(m_stock->asset<FFont>(k_fontId));
        it.setSelectionColor(k_blue);
        it.setText(L"aaaa bbbb cccc");
        it.enableWordWrap();
        it.setVerticalAlignment(VerticalAlignment::k_top);
    });
    m_driver.drag({137, 105}, {137, 145});
    // From the first line's third character to the field's right edge, across the second line, and from the field's
    // left edge to the third line's third character.
    m_driver.frame();
    const std::pair<FPoint, bool> cases[] = {{{135, 102}, false}, {{138, 102}, true}, {{163, 102}, true},
                                             {{100, 122}, true},  {{101, 122}, true}, {{163, 122}, true},
                                             {{164, 122}, true},  {{101, 142}, true}, {{135, 142}, true},
                                             {{139, 142}, false}, {{101, 162}, false}};
    for (const auto& [point, selected] : cases)
        EXPECT_EQ(pixelAt(point) == k_blue, selected) << point.x << ", " << point.y;
}

TEST_F(DrawingTest, AGlowingImageLeavesWhatFollowsAloneAndTheFrameCanBeSaved)
{
    add<FRectangle>({0, 0, 40, 20}, [](auto& it) { it.setColor(k_red); });
    add<FImage>({0, 0, 20, 20}, [&](FImage& it) {
        it.setImage(m_stock->asset<FPixmap>(k_whiteId));
        it.setColor(k_green);
        it.setBlendMode(BlendMode::k_additive);
    });
    add<FRectangle>({20, 0, 40, 20}, [](auto& it) { it.setColor(k_blue); });
    m_driver.frame();

    m_driver.savePng(m_context.home().path("frame.png"));
    FPixmap saved(makeMemoryFile("frame.png", m_context.home().read("frame.png")));
    EXPECT_EQ(saved.getPixel(10, 590), FColor::rgba(255, 255, 0));
    EXPECT_EQ(saved.getPixel(30, 590), k_blue);
}

} // namespace
