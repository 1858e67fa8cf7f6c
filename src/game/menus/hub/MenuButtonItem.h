#pragma once

#include "game/menus/hub/ZoomingButton.h"

class Bank066Binding;

/// One cell of the editor's grid: a picture on a plate, in a frame that is its button. Its grid runs its hover step.
class MenuButtonItem final : public ZoomingButton {
public:
    enum State {
        k_free,
        k_chosen, ///< The button's disabled look says so.
        k_taken,  ///< By another player.
    };

    MenuButtonItem(const Bank066Binding& looks, const FRect& rect);

    /// Free, and hidden until the delay has passed.
    void show(FHandle<FPixmap> picture, int delayMs);
    void setPicture(FHandle<FPixmap> picture);
    /// What lies behind the picture.
    void setPlate(FHandle<FPixmap> plate);
    /// A place with nothing in it, which is no button.
    void showEmpty(FHandle<FPixmap> seat, int delayMs);
    void hide();
    /// Stops its appearing and its growth under the pointer, at its own size.
    void resetHover();
    void setClickDelegate(FCallback onClick);
    void setState(State state);
    /// A name across the foot of the picture, in the letters of `model`, until the next `show`.
    void setCaption(const FLabel& model, std::wstring text);
    const FLabel& caption() const { return *m_caption; }

private:
    FHandle<FImage> addImage(int inset);
    void appear();

    FHandle<FImage> m_plate;
    FHandle<FImage> m_icon;
    FHandle<FImage> m_captionBand;
    FHandle<FLabel> m_caption = makeHandle<FLabel>();
    FHandle<FImage> m_takenMark;
    FHandle<FZoomSequenceEffect> m_appearZoom = makeEffect<FZoomSequenceEffect>(*this);
    FHandle<FTimer> m_appearTimer = makeEffect<FTimer>();
};
