#include "game/widgets/ContestantNamePlate.h"

#include "bindings/Bank076Binding.h"
#include "framework/ui/Effects.h"
#include "game/app/VLVOOnlineUserInterface.h"
#include "game/widgets/AutoFontLabel.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int k_pulseMs = 1600;
constexpr int k_flashRiseMs = 2000;
constexpr int k_flashFallMs = 800;

void copyLook(FLabel& label, const FLabel& model)
{
    label.setRect(model.getRect());
    label.setFont(model.getFont());
    label.setColor(model.getTextColor());
    label.setTextOffset(model.getTextOffset());
    label.setHorizontalAlignment(model.getHorizontalAlignment());
    label.setVerticalAlignment(model.getVerticalAlignment());
}

} // namespace

ContestantNamePlate::ContestantNamePlate(const Bank076Binding& screen, DisplayMode mode)
    : m_characterNames(screen.m_characterNames),
      m_glowFade(makeEffect<FFadeEffect>()),
      m_flashFade(makeEffect<FFadeEffect>()),
      m_popZoom(makeEffect<FZoomEffect>()),
      m_popMove(makeEffect<FMoveEffect>(this))
{
    setSize(screen.m_plate->getSize());
    setPivot(getCenter());
    for (std::size_t color = 0; color < screen.m_plateTags.size(); ++color)
        m_colors.push_back({screen.m_plateTags[color], screen.m_plateGlows[color]});

    const auto copyImage = [this](const FHandle<FImage>& model) {
        auto image = makeChild<FImage>(model->getImage());
        image->setRect(model->getRect());
        return image;
    };
    m_tag = makeChild<FImage>(m_colors.front().tag);
    m_glow = makeChild<FImage>(m_colors.front().glow);
    m_flash = copyImage(screen.m_plateFlash);
    m_sockets = copyImage(screen.m_plateSockets);
    std::ranges::transform(screen.m_plateMarks, m_marks.begin(), copyImage);
    m_ornament = copyImage(screen.m_plateOrnament);
    addLabels(screen);
    std::ranges::transform(screen.m_plateHighlights, m_highlights.begin(), copyImage);

    m_glowFade->setTarget(m_glow);
    m_glowFade->setCompletionListener([this] { pulseStep(); });
    m_flashFade->setTarget(m_flash);
    m_popZoom->setContainerTarget(this);

    setScaleForMode(mode);
    setAmount(0);
    updateMarks();
    hideHighlight();
    cancelFlash();
    pulseStep();
}

void ContestantNamePlate::addLabels(const Bank076Binding& screen)
{
    const auto tilted = makeChild<FWidgetContainer>();
    tilted->setSize(getSize());
    tilted->setPivot(getPivot());
    tilted->setRotation(k_tiltDegrees);

    m_nameLabel = tilted->makeChild<AutoFontLabel>();
    copyLook(*m_nameLabel, *screen.m_plateName);
    m_nameLabel->setFonts({screen.m_plateNameFonts.begin(), screen.m_plateNameFonts.end()},
                          screen.m_plateName->getSize());
    m_namePosition = screen.m_plateName->getPosition();
    m_loneNamePosition = screen.m_plateLoneName->getPosition();

    // The greatest sums are wider than the plate's figures allow; they take the first smaller size that they fit in.
    // Only the width counts, since a line of the plate's own size already stands taller than the label.
    m_amountLabel = tilted->makeChild<AutoFontLabel>();
    copyLook(*m_amountLabel, *screen.m_plateAmount);
    std::vector<FHandle<FFont>> amountFonts{screen.m_plateAmount->getFont()};
    for (const FHandle<FFont>& font : screen.m_plateNameFonts)
        if (font->getLineHeight() < amountFonts.front()->getLineHeight())
            amountFonts.push_back(font);
    m_amountLabel->setFonts(std::move(amountFonts), {m_amountLabel->getWidth() + 1, std::numeric_limits<int>::max()});
}

void ContestantNamePlate::setScaleForMode(DisplayMode mode)
{
    constexpr std::array k_scales{1.0f, 1.2f, 1.15f};
    // A mode without a scale of its own leaves the plate at the one it has.
    if (mode >= 0 && mode < std::ssize(k_scales))
        setScale(k_scales[mode]);
}

void ContestantNamePlate::useBenchLayout()
{
    setScale(0.9f);
}

void ContestantNamePlate::showProfile(const Profile& profile)
{
    setName(profile);
    setAmount(profile.seasonWinnings());
    setAmountVisible(profile.isHuman());
    setColorFromProfile(profile);
    showMarks(profile.strikes());
    showHighlight(profile.highlight);
}

void ContestantNamePlate::setName(const Profile& profile)
{
    m_nameLabel->setText(nameOnTag(m_characterNames, profile));
}

std::wstring_view ContestantNamePlate::name() const
{
    return textOf(m_nameLabel->getText());
}

void ContestantNamePlate::setAmount(int amount)
{
    m_amount = amount;
    m_amountLabel->setText(formatAmount(amount));
}

void ContestantNamePlate::setAmountVisible(bool visible)
{
    m_amountLabel->setVisible(visible);
    m_nameLabel->setPosition(visible ? m_namePosition : m_loneNamePosition);
}

void ContestantNamePlate::setTagColor(int color)
{
    m_tagColor = color;
    if (color < 0 || color >= std::ssize(m_colors))
        return;
    m_tag->setImage(m_colors[color].tag);
    m_glow->setImage(m_colors[color].glow);
}

void ContestantNamePlate::setColorFromProfile(const Profile& profile)
{
    const bool showsRank = profile.isHuman() && getApplication().model().show().mode != ShowMode::k_multiplayer;
    setTagColor(showsRank ? profile.tagColor() : Profile::k_plainTagColor);
}

void ContestantNamePlate::showMarks(int count)
{
    m_markCount = std::clamp(count, 0, k_markCount);
    updateMarks();
}

void ContestantNamePlate::setMarksVisible(bool visible)
{
    m_marksVisible = visible;
    updateMarks();
}

void ContestantNamePlate::updateMarks()
{
    for (int index = 0; index < k_markCount; ++index)
        m_marks[index]->setVisible(m_marksVisible && index < m_markCount);
    m_sockets->setVisible(m_marksVisible);
    m_ornament->setVisible(!m_marksVisible);
}

FRect ContestantNamePlate::markRectOnScreen(int index) const
{
    const FImage& mark = *m_marks[std::clamp(index, 0, k_markCount - 1)];
    return FRect::around(mark.mapToScreen(mark.getCenter()), mark.getSize());
}

void ContestantNamePlate::showHighlight(std::optional<int> highlight)
{
    for (int index = 0; index < std::ssize(m_highlights); ++index)
        m_highlights[index]->setVisible(highlight == index);
}

void ContestantNamePlate::pulseStep()
{
    if (m_glow->getAlpha() == 0)
        m_glowFade->fadeTo(255, {k_pulseMs, EasingCurve::k_easeOut});
    else
        m_glowFade->fadeTo(0, {k_pulseMs, EasingCurve::k_easeIn});
}

void ContestantNamePlate::flashStep()
{
    m_flashFade->setCompletionListener([this] {
        if (m_flash->getAlpha() != 0)
            m_flashFade->fadeTo(0, {k_flashFallMs, EasingCurve::k_easeIn});
    });
    m_flashFade->fadeTo(255, {k_flashRiseMs, EasingCurve::k_easeOut});
}

void ContestantNamePlate::cancelFlash()
{
    m_flashFade->stop();
    m_flash->setAlpha(0);
}

void ContestantNamePlate::popTo(float fromScale, float toScale, FPoint from, FPoint to)
{
    const bool shrinks = toScale < fromScale;
    setVisible(true);
    setScale(fromScale);
    setPosition(from);
    if (shrinks)
        m_popZoom->setCompletionListener(makeDelegate(*this, &ContestantNamePlate::onPopOutDone));
    else
        m_popZoom->clearCompletionListeners();
    m_popZoom->zoom(fromScale, toScale, {shrinks ? 300 : 600, EasingCurve::k_easeIn});
    m_popMove->moveTo(to, {shrinks ? 75 : 150});
}

void ContestantNamePlate::onPopOutDone()
{
    m_popZoom->clearCompletionListeners();
    setVisible(false);
}

void ContestantNamePlate::reset()
{
    m_popZoom->stop();
    m_popMove->stop();
    cancelFlash();
}
