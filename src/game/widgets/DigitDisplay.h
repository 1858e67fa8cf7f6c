#pragma once

#include "framework/ui/Effects.h"
#include "framework/ui/Widgets.h"

class Bank011Binding;

/// A number that the player dials digit by digit: a press on the upper half of a digit turns it up, one on the lower
/// half turns it down. It starts at 0 and disabled; while it is enabled and waits, its frame or else its lit digits
/// blink.
///
///     m_bid = m_board->makeChild<DigitDisplay>(*this, DigitDisplay::slotsOf(m_bidMarks));
class DigitDisplay final : public FWidgetContainer {
public:
    /// Two strips in which frame n shows the digit n. Both are stretched over a slot.
    struct Look {
        FHandle<FVideoAsset> digits;
        /// Lies over the digit, steady under the pointer; while the display waits it blinks when there is no frame.
        FHandle<FVideoAsset> litDigits;
        /// Over all the digits, it blinks in their stead while they wait and goes while one of them is pointed at.
        FHandle<FPixmap> frame;
        /// The frame at its own size, centred between the first digit and the last. Otherwise it covers the first slot.
        bool frameAtOwnSize = false;
    };

    /// Where the pictures go when they do not simply fill the slots; in the parent's coordinates.
    struct Placement {
        /// One a slot.
        std::vector<FRect> digits;
        /// Centred on its digit.
        FSize litDigitSize;
        FRect frame;
    };

    /// The slots are in the parent's coordinates, from left to right, and take the presses. The show's own look is 44
    /// by 84.
    DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots);
    DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots, const Look& look);
    DigitDisplay(const Bank011Binding& bank, const std::vector<FRect>& slots, const Look& look,
                 const Placement& placement);

    template <class Widgets>
    static std::vector<FRect> slotsOf(const Widgets& marks)
    {
        std::vector<FRect> slots;
        slots.reserve(marks.size());
        for (const auto& mark : marks)
            slots.push_back(mark->getRect());
        return slots;
    }

    int getValue() const;
    /// What does not fit is lost on the left.
    void setValue(int value);
    /// Told the new value after each press.
    void setChangeListener(FDelegate<int> listener) { m_onChange = std::move(listener); }

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    std::size_t digitCount() const { return m_wheels.size(); }
    int digit(std::size_t index) const { return m_wheels.at(index).digit; }
    /// What takes the presses for a digit.
    const FWidget& slot(std::size_t index) const { return *m_wheels.at(index).pad; }

private:
    struct Wheel {
        int digit = 0;
        FHandle<FAssetProxy> frames;
        FHandle<FAssetProxy> litFrames;
        FHandle<FImage> image;
        FHandle<FImage> litImage;
        FHandle<FImage> pad;
        FHandle<FFlashEffect> blink;
    };
    struct WheelPlace {
        FRect slot;
        FRect digit;
        FRect litDigit;
    };

    DigitDisplay(const Bank011Binding& bank, const std::vector<WheelPlace>& places, const Look& look,
                 std::optional<FRect> frame);
    static std::vector<WheelPlace> filling(const std::vector<FRect>& slots);
    static std::vector<WheelPlace> placed(const std::vector<FRect>& slots, const Placement& placement);

    void addWheel(const WheelPlace& place, const Look& look);
    void show(Wheel& wheel, int digit);
    void onDigitPressed(Wheel& wheel, const FPointerEvent& event);
    void onDigitMove(Wheel& wheel, const FPointerEvent& event);
    void highlight(const Wheel* hovered);

    std::vector<Wheel> m_wheels;
    FHandle<FImage> m_frame;
    FHandle<FFlashEffect> m_frameBlink;
    const Wheel* m_hovered = nullptr;
    bool m_enabled = false;
    FHandle<FCursor> m_upCursor;
    FHandle<FCursor> m_downCursor;
    const FCursor* m_shownCursor = nullptr;
    FHandle<FSample> m_clickSound;
    FDelegate<int> m_onChange;
};
