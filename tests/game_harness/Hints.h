#pragma once

#include "framework/core/FString.h"
#include "game/avatar/SceneWidget.h"
#include "game/screen/GameScreen.h"
#include "game/widgets/ContestantPanel.h"
#include "game/widgets/MessagePopup.h"
#include "game_harness/GameRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

/// Whether wrapping left the last word of a label alone on its last line: the text without that word takes a line
/// less. A word that a break by hand puts alone is meant so.
inline bool endsWithAWordAlone(const FLabel& label)
{
    const std::wstring_view text = textOf(label.getText());
    const std::size_t lastGap = text.find_last_of(L" \n");
    if (label.getLineCount() < 2 || lastGap == std::wstring_view::npos || text[lastGap] == L'\n')
        return false;
    const auto shorter = makeHandle<FLabel>();
    shorter->setRect(label.getRect());
    shorter->setFont(label.getFont());
    shorter->enableWordWrap();
    shorter->enableAutoHeight();
    shorter->setText(std::wstring(text.substr(0, lastGap)));
    return shorter->getLineCount() < label.getLineCount();
}

/// The hints that a screen has up, where the "?" button shows them: none of them lies over another, nor over the
/// middle of a control that the test names, a hint broken into lines by hand keeps to them, none wrapping again, and
/// no hint of several lines leaves its last word alone on the last.
inline testing::AssertionResult hintsStandClear(const OverlayScreen& screen,
                                                const std::vector<const FWidget*>& controls)
{
    const auto& popups = screen.popups();
    if (popups.empty())
        return testing::AssertionFailure() << "no hint is up";
    for (std::size_t index = 0; index < popups.size(); ++index) {
        const FLabel& label = childOf<FLabel>(*popups[index]);
        const auto breaks = std::ranges::count(*label.getText(), L'\n');
        if (breaks > 0 && label.getLineCount() != breaks + 1)
            return testing::AssertionFailure() << "hint " << index << " has " << breaks + 1 << " lines of its own and "
                                               << label.getLineCount() << " on the screen";
        if (endsWithAWordAlone(label))
            return testing::AssertionFailure()
                   << "hint " << index
                   << " leaves its last word alone on a line: " << FString::toUtf8(*label.getText());
    }
    for (std::size_t first = 0; first < popups.size(); ++first) {
        const FRect hint = popups[first]->getRect();
        for (std::size_t second = first + 1; second < popups.size(); ++second)
            if (!hint.intersected(popups[second]->getRect()).isEmpty())
                return testing::AssertionFailure() << "hints " << first << " and " << second << " overlap";
        for (const FWidget* control : controls)
            if (hint.contains(control->mapToScreen(control->getCenter())))
                return testing::AssertionFailure() << "hint " << first << " covers " << control->describe();
    }
    return testing::AssertionSuccess();
}

inline testing::AssertionResult hintsStandClear(const OverlayScreen& screen,
                                                std::initializer_list<const FWidget*> controls)
{
    return hintsStandClear(screen, std::vector(controls));
}

/// Whether any hint reaches into any of the named rectangles of the screen.
inline testing::AssertionResult hintsLeaveRects(const OverlayScreen& screen,
                                                const std::vector<std::pair<FRect, std::string>>& seen)
{
    for (std::size_t index = 0; index < screen.popups().size(); ++index) {
        const FRect hint = screen.popups()[index]->getRect();
        for (const auto& [rect, what] : seen)
            if (!hint.intersected(rect).isEmpty())
                return testing::AssertionFailure() << "hint " << index << " reaches into " << what;
    }
    return testing::AssertionSuccess();
}

/// The same for things that must be seen whole, such as a price or a cup: no hint reaches into any part of them.
inline testing::AssertionResult hintsLeaveWhole(const OverlayScreen& screen, const std::vector<const FWidget*>& seen)
{
    std::vector<std::pair<FRect, std::string>> rects;
    for (const FWidget* widget : seen)
        rects.emplace_back(widget->screenRect(), widget->describe());
    return hintsLeaveRects(screen, rects);
}

/// The same for the contestant at home: no hint covers their name tag, nor their head, which stands in the top of the
/// figure's own view.
inline testing::AssertionResult hintsLeaveTheContestant(const GameScreen& screen)
{
    const ContestantPanel& panel = *screen.contestantPanel();
    const ContestantNamePlate& plate = panel.namePlate();
    const FRect view = panel.contestant().getSceneWidget()->screenRect();
    return hintsLeaveRects(screen, {{FRect::around(plate.mapToScreen(plate.getCenter()), {166, 92}), "the name tag"},
                                    {FRect::at(view.topLeft() + FPoint{70, 31}, {90, 88}), "the head"}});
}

/// The point of the screen that a hint points at: the first one past the end of its tail, which stands on the left of a
/// bubble that opens to the right of what it explains and on the right of one that opens to the left.
inline FPoint pointedAt(const MessagePopup& hint)
{
    const FRect rect = hint.getRect();
    const bool opensRight = hint.side() == PopupSide::k_rightHanging || hint.side() == PopupSide::k_rightRising;
    return {opensRight ? rect.left - 1 : rect.right, rect.top + hint.tipHeight()};
}
