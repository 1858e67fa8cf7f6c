#include "UiTest.h"

using testing::ElementsAre;

namespace {

class TextTest : public UiTest {
protected:
    template <class Label>
    FHandle<Label> addText(const FRect& rect, const std::wstring& text)
    {
        return add<Label>(rect, [&](Label& label) {
            label.setFont(m_stock->asset<FFont>(k_fontId));
            label.setText(text);
        });
    }

    /// A field that has the focus, with its caret at the end. Its text starts at x 16.
    FHandle<FTextField> addField(const std::wstring& text)
    {
        auto field = addText<FTextField>({0, 0, 200, 40}, text);
        m_driver.click({190, 20});
        return field;
    }
};

TEST_F(TextTest, TheAlignmentsPlaceTheText)
{
    using H = HorizontalAlignment;
    using V = VerticalAlignment;
    const auto label = addText<FLabel>({100, 100, 300, 200}, L"abcd");
    const int ascent = -label->getFont()->lineBox().top;
    const int height = label->lineHeight();
    const std::tuple<H, V, FPoint> cases[] = {{H::k_left, V::k_baseline, {116, 150 - ascent}},
                                              {H::k_center, V::k_lineTop, {180, 100}},
                                              {H::k_right, V::k_lineBottom, {244, 200 - height}}};
    for (const auto& [horizontal, vertical, expected] : cases) {
        label->clearThreadSafe();
        label->setHorizontalAlignment(horizontal);
        label->setVerticalAlignment(vertical);
        EXPECT_EQ(label->characterPosition(0), expected);
    }
    label->setTextOffset(FPoint{50, 60});
    EXPECT_EQ(label->characterPosition(4), (FPoint{150, 160 - height}));
}

TEST_F(TextTest, WrappedLinesAreSpreadByTheScaleAndStopAtTheBottom)
{
    const auto label = addText<FLabel>({0, 0, 65, 100}, L"aaaa bbbb cccc dddd eeee ffff");
    m_driver.run([&] {
        label->enableWordWrap();
        label->setScale(1.5f);
        label->setVerticalAlignment(VerticalAlignment::k_top);
    });
    EXPECT_EQ(label->getLineCount(), 6);
    EXPECT_EQ(label->characterPosition(15), (FPoint{16, 90}));
    EXPECT_EQ(label->characterPosition(20).y, 90);
    EXPECT_EQ(label->hitTestCharacter({27, 35}, FLabel::Hit::k_character), 6);
    // A line's top row is its own; the row above it is the line before's.
    EXPECT_EQ(label->hitTestCharacter({27, 30}, FLabel::Hit::k_character), 6);
    EXPECT_EQ(label->hitTestCharacter({27, 29}, FLabel::Hit::k_character), 1);
    // A line whose top would stand on the bottom edge is not laid out.
    m_driver.run([&] { label->setHeight(90); });
    EXPECT_EQ(label->characterPosition(15), (FPoint{56, 60}));

    m_driver.run([&] { label->enableAutoHeight(); });
    EXPECT_EQ(label->getHeight(), 180);
    EXPECT_EQ(label->getTextExtent(), (FSize{40, 170}));

    m_driver.run([&] {
        label->setVisible(false);
        label->setText(L"aaaa bbbb");
    });
    EXPECT_EQ(label->getHeight(), 180);
    m_driver.run([&] { label->setVisible(true); });
    EXPECT_EQ(label->getHeight(), 60);
}

TEST_F(TextTest, AWrappedBlockStartsAtIsCentredOnOrEndsAtTheAnchor)
{
    // Three lines spread 30 apart: the block is 20 + 2 x 30 high.
    const auto label = addText<FLabel>({0, 0, 65, 200}, L"aaaa bbbb cccc");
    m_driver.run([&] {
        label->enableWordWrap();
        label->setScale(1.5f);
    });
    const std::pair<VerticalAlignment, int> cases[] = {
        {VerticalAlignment::k_top, 0}, {VerticalAlignment::k_middle, 60}, {VerticalAlignment::k_bottom, 120}};
    for (const auto& [alignment, top] : cases) {
        m_driver.run([&] { label->setVerticalAlignment(alignment); });
        EXPECT_EQ(label->characterPosition(0).y, top);
        EXPECT_EQ(label->characterPosition(10).y, top + 60);
    }
}

TEST_F(TextTest, APressOnAGlyphsMiddleGoesBeforeItButAfterTheLastGlyph)
{
    const auto label = addText<FLabel>({0, 0, 200, 40}, L"");
    // A glyph of an even width has a middle pixel, where the two boundaries tie.
    for (wchar_t letter = 'a'; letter <= 'z'; ++letter) {
        m_driver.run([&] { label->setText(std::wstring(2, letter)); });
        const int left = label->characterPosition(1).x;
        const int width = label->characterPosition(2).x - left;
        if (width % 2 != 0)
            continue;
        const int y = label->characterPosition(0).y + 1;
        const auto at = [&](int x) { return label->hitTestCharacter({x, y}, FLabel::Hit::k_nearestBoundary); };
        EXPECT_EQ(at(left - width / 2), 0) << char(letter);
        EXPECT_EQ(at(left - width / 2 + 1), 1) << char(letter);
        EXPECT_EQ(at(left + width / 2 - 1), 1) << char(letter);
        EXPECT_EQ(at(left + width / 2), 2) << char(letter);
        return;
    }
    FAIL() << "the font has no letter of an even width";
}

TEST_F(TextTest, KeysEditAtTheCaret)
{
    const auto field = addField(L"");
    const std::pair<std::vector<KeyCode>, std::wstring> cases[] = {
        {{'x'}, L"abcx"},
        {{k_keyLeft, k_keyLeft, 'x', 'y'}, L"axybc"},
        {{k_keyBackspace, k_keyDelete}, L"ab"},
        {{k_keyLeft, k_keyLeft, k_keyLeft, k_keyLeft, k_keyBackspace, k_keyDelete}, L"bc"},
        {{k_keyRight, k_keyRight, 'x'}, L"abcx"},
        {{k_keyLeft, k_keyLeft, k_keyLeft, k_keyRight, 'x'}, L"axbc"},
        {{' '}, L"abc "},
        {{k_keyEnter, k_keyF1, k_keyInsert, k_keyTab, k_keyShiftTab, k_keyUp, 0, '\\'}, L"abc"},
    };
    for (const auto& [keys, expected] : cases) {
        m_driver.run([&] {
            field->setText(L"abc");
            field->setCaretPosition(99);
        });
        for (const KeyCode key : keys)
            m_driver.pressKey(key);
        EXPECT_EQ(*field->getText(), expected);
    }

    m_driver.run([&] { field->setText(L"a"); });
    EXPECT_EQ(field->getCaretPosition(), 1);
}

TEST_F(TextTest, ASelectionGoesWithBackspaceOrDeleteAndAHeldKeyGoesOnTyping)
{
    const auto field = addField(L"abcdef");
    // Pressed on the middle of "c", the selection starts at the boundary before it; once let go, the pointer no
    // longer selects.
    m_driver.drag({41, 20}, {66, 20});
    m_driver.movePointer({120, 20});
    m_driver.pressKey(k_keyDelete);
    EXPECT_EQ(*field->getText(), L"abf");
    m_driver.drag({190, 20}, {0, 20});
    m_driver.pressKey(k_keyBackspace);
    EXPECT_EQ(*field->getText(), L"");

    for (const KeyCode key : {KeyCode{'z'}, KeyCode{'z'}, KeyCode{k_keyBackspace}})
        m_driver.send({.kind = platform::WindowEvent::k_keyRepeat, .key = key});
    m_driver.frame();
    EXPECT_EQ(*field->getText(), L"z");
}

TEST_F(TextTest, LimitsRefuseCharactersButASelectionMakesRoom)
{
    const auto field = addField(L"ABCA");
    m_driver.run([&] {
        field->setAllowedCharacters(L"ABC");
        field->setMaxLength(5);
    });
    m_driver.type(L"aBC");
    EXPECT_EQ(*field->getText(), L"ABCAB");

    m_driver.drag({56, 20}, {30, 20});
    m_driver.type(L"C");
    EXPECT_EQ(*field->getText(), L"ACB");

    m_driver.run([&] {
        field->setWidth(65);
        field->setMaxLength(FTextField::k_fitWidth);
    });
    m_driver.type(L"AAA");
    EXPECT_EQ(*field->getText(), L"ACAAB");

    // A text already past a lower limit can still be cut down.
    m_driver.run([&] { field->setMaxLength(2); });
    m_driver.pressKey(k_keyBackspace);
    EXPECT_EQ(*field->getText(), L"ACAB");

    // Fitting leaves 15 pixels free: four letters, 40 wide, fit a field 55 wide and not one 54 wide.
    m_driver.run([&] {
        field->setText(L"AAA");
        field->setCaretPosition(3);
        field->setMaxLength(FTextField::k_fitWidth);
        field->setWidth(54);
    });
    m_driver.type(L"A");
    EXPECT_EQ(*field->getText(), L"AAA");
    m_driver.run([&] { field->setWidth(55); });
    m_driver.type(L"A");
    EXPECT_EQ(*field->getText(), L"AAAA");
}

TEST_F(TextTest, ListenersHearChangesEnterAndEscape)
{
    const auto field = addField(L"AB");
    std::vector<std::wstring> heard;
    field->changeListeners().add([&](FTextField&, std::wstring_view from, std::wstring_view to) {
        heard.push_back(std::wstring(from) + L">" + std::wstring(to));
    });
    field->enterListeners().add([&](FTextField&, std::wstring_view text) { heard.emplace_back(text); });
    field->escapeListeners().add([&](FTextField&) { heard.emplace_back(L"escape"); });

    m_driver.run([&] { field->setText(L"AB"); });
    for (const KeyCode key : std::array<KeyCode, 4>{'C', k_keyDelete, k_keyEnter, k_keyEscape})
        m_driver.pressKey(key);
    EXPECT_THAT(heard, ElementsAre(L"AB>ABC", L"ABC", L"escape"));
}

TEST_F(TextTest, AKeyThatMovesTheFocusIsTypedNowhere)
{
    const auto first = addField(L"A");
    const auto second = addText<FTextField>({0, 100, 200, 140}, L"B");
    m_driver.run([&] { first->setNavigationTarget('x', second); });
    m_driver.type(L"x");
    EXPECT_EQ(screen().getFocus(), second.get());
    m_driver.type(L"y");
    EXPECT_EQ(std::pair(*first->getText(), *second->getText()), std::pair(std::wstring(L"A"), std::wstring(L"yB")));
}

TEST_F(TextTest, AFieldLetsThePointerGoOnceReleased)
{
    addField(L"A");
    addButton({300, 300, 350, 350});
    m_driver.click({320, 320});
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(TextTest, AFieldOnAHiddenPageTakesNoKeys)
{
    const auto field = addField(L"A");
    const auto page = add<FWidgetContainer>({0, 0, 800, 600});
    m_driver.run([&] { field->reparent(page); });
    m_driver.click({190, 20});
    m_driver.type(L"B");
    m_driver.run([&] { page->setVisible(false); });
    m_driver.type(L"C");
    EXPECT_EQ(*field->getText(), L"AB");
}

} // namespace
