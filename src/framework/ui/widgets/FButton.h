#pragma once

#include "framework/ui/widgets/FButtonSkin.h"
#include "framework/ui/widgets/FLabel.h"

/// Where the image of a skin stands in a button.
enum class ImageAlignment {
    k_topLeft,
    k_top,
    k_topRight,
    k_left,
    k_center,
    k_right,
    k_bottomLeft,
    k_bottom,
    k_bottomRight,
    k_stretched,
};

/// A push button: a skin and a caption. It is clicked by a press and a release that are both on it, and holds the
/// pointer in between.
class FButton : public FWidget {
public:
    /// Runs on the application thread.
    void setClickListener(FDelegate<FButton&> listener) { m_onClick = std::move(listener); }
    void setClickListener(const FCallback& listener);
    bool hasClickListener() const { return static_cast<bool>(m_onClick); }

    const FHandle<FButtonSkin>& getSkin() const { return m_skin.handle(); }
    void setSkin(FHandle<FButtonSkin> skin);
    /// The scale is that of an image that is not stretched.
    void setImageAlignment(ImageAlignment alignment, float scale = 1);
    void setImageOffset(FPoint offset);

    /// Its font and colours are the skin's, and its rectangle is the button's unless it is given one.
    FLabel& caption() { return m_caption; }
    void setCaption(FText text) { m_caption.setText(std::move(text)); }
    void setCaptionRect(const FRect& rect);

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isPressed() const { return m_pressed; }
    /// A latched button looks pressed. In toggle mode each click flips that.
    bool isLatched() const { return m_latched; }
    void setLatched(bool latched);
    void setToggleMode(bool toggles);
    void setIgnorePressesWhileLatched(bool ignore);
    /// An arrow or a key that is pressed again and again on purpose: the second press of a double click reaches it
    /// even when the first has shown or hidden something, as long as it is still what lies under the pointer.
    bool takesEveryPress() const { return m_takesEveryPress; }
    void setTakesEveryPress(bool takes);
    /// The state whose look it shows.
    FButtonSkin::State getState() const;

    void setThreadSafe() override;
    void clearThreadSafe() override;
    void doSetVisible(bool visible) override;
    bool hitTest(FPoint point) const override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void onPointerLeave(int pointer) override;
    void onCaptureLost() override { m_pressed = m_hover = false; }
    void resetInputState() override { m_hover = m_latched = false; }
    void draw(FRenderer& renderer) override;
    void refresh() override { m_caption.refresh(); }
    void load(FBankReader& reader) override;

protected:
    FHandle<FCursor> cursorFor(int pointer) const override;

private:
    void playStateSound(FButtonSkin::State state);
    void drawImage(FRenderer& renderer, const FButtonSkin::StateRecord& look) const;
    void drawCaption(FRenderer& renderer, const FButtonSkin::StateRecord& look);

    FLabel m_caption;
    FAssetUse<FButtonSkin> m_skin;
    FDelegate<FButton&> m_onClick;
    ImageAlignment m_imageAlignment = ImageAlignment::k_stretched;
    float m_imageScale = 1;
    FPoint m_imageOffset;
    bool m_captionKeepsRect = false;
    bool m_enabled = true;
    bool m_hover = false;
    bool m_pressed = false;
    bool m_pressSpoiled = false; ///< The button has been disabled since it was pressed.
    bool m_latched = false;
    bool m_toggleMode = false;
    bool m_ignorePressesWhileLatched = false;
    bool m_takesEveryPress = false;
};
