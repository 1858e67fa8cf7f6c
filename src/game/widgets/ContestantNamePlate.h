#pragma once

#include "framework/ui/widgets/FWidgetContainer.h"
#include "game/widgets/ContestantNames.h"

#include <optional>

class AutoFontLabel;
class Bank076Binding;
class FFadeEffect;
class FImage;
class FLabel;
class FMoveEffect;
class FPixmap;
class FZoomEffect;
class Profile;

/// A tilted price tag in the contestant's colour, with their name, their winnings and their strikes. The tag takes
/// about 165 by 90 in the middle of the widget, which leaves it room to grow.
class ContestantNamePlate final : public FWidgetContainer {
public:
    static constexpr int k_markCount = 3;
    static constexpr float k_tiltDegrees = 10;

    enum DisplayMode { k_normal, k_nameTag, k_enlarged };

    /// Copies its looks from the screen, which any `OverlayScreen` will do for.
    explicit ContestantNamePlate(const Bank076Binding& screen, DisplayMode mode = k_normal);

    /// Any other mode keeps the scale.
    void setScaleForMode(DisplayMode mode);
    void useBenchLayout();

    /// Name, colour, strikes and highlight. Only a human's plate has an amount: at first, the season's winnings.
    void showProfile(const Profile& profile);

    /// What the profile is called, in capitals.
    void setName(const Profile& profile);
    std::wstring_view name() const;
    void setAmount(int amount);
    int amount() const { return m_amount; }
    void setAmountVisible(bool visible);

    /// A rank from 0 to 6, or `Profile::k_plainTagColor`. Any other is kept, and leaves the pictures as they are.
    void setTagColor(int color);
    /// Only a human who plays alone has the colour of their rank.
    void setColorFromProfile(const Profile& profile);
    int tagColor() const { return m_tagColor; }

    void showMarks(int count);
    int markCount() const { return m_markCount; }
    /// Where strikes do not count, an ornament takes the place of the marks.
    void setMarksVisible(bool visible);
    /// Where on the screen a mark is, or will be.
    FRect markRectOnScreen(int index) const;

    /// The rosette of the first or of the second finalist, or none.
    void showHighlight(std::optional<int> highlight);
    void hideHighlight() { showHighlight(std::nullopt); }

    /// Starts a flash: a light swells over the amount and dies down.
    void flashStep();
    void cancelFlash();
    /// Shows the plate and zooms it while its corner moves. One that shrinks is hidden at the end.
    void popTo(float fromScale, float toScale, FPoint from, FPoint to);
    /// Stops a flash or a pop.
    void reset();

private:
    struct Colors {
        FHandle<FPixmap> tag;
        FHandle<FPixmap> glow;
    };

    void addLabels(const Bank076Binding& screen);
    void pulseStep();
    void updateMarks();
    /// A plate that has shrunk away is hidden.
    void onPopOutDone();

    CharacterNames m_characterNames;
    std::vector<Colors> m_colors;
    FHandle<FImage> m_glow;
    FHandle<FImage> m_tag;
    FHandle<FImage> m_flash;
    FHandle<FImage> m_sockets;
    FHandle<FImage> m_ornament;
    std::array<FHandle<FImage>, k_markCount> m_marks;
    std::array<FHandle<FImage>, 2> m_highlights;
    FHandle<AutoFontLabel> m_nameLabel;
    FHandle<AutoFontLabel> m_amountLabel;
    FPoint m_namePosition;
    FPoint m_loneNamePosition;

    FHandle<FFadeEffect> m_glowFade;
    FHandle<FFadeEffect> m_flashFade;
    FHandle<FZoomEffect> m_popZoom;
    FHandle<FMoveEffect> m_popMove;

    int m_amount = 0;
    int m_tagColor = 0;
    int m_markCount = 0;
    bool m_marksVisible = true;
};
