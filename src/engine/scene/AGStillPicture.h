#pragma once

#include "engine/scene/AGModel.h"
#include "framework/core/FHandle.h"
#include "framework/core/FMath.h"
#include "platform/Geometry.h"

#include <optional>
#include <vector>

namespace platform {
class DrawingDevice;
}

/// Draws a scene's models so that those that have stood still for a while are drawn once, into a copy that the device
/// keeps, and each frame starts from that copy. Where the moving models that come before the copy's models in the
/// order hide what they cover, and each of the copy's models either lies behind them or hides what it covers too, the
/// copy goes back whole and only the moving models are drawn over it. Otherwise the part of the picture that the
/// moving models can reach is drawn again, all of it, in the same order as ever. Either way the picture comes out as if
/// every model had been drawn.
///
/// It needs a picture that is blank until the scene is drawn. The copy is thrown away when any model in it changes
/// its look, goes or is hidden, when the projection or the viewport changes, and when the device no longer keeps it.
///
/// A view drawn over the scene, after a clear of depth, with the same projection and viewport, may be given too: its
/// models then go into the copy over the scene's, when they all stand still and hide what they cover, with the depth
/// of the near plane where they are, so that the moving models drawn over the copy leave them as they are. The frame
/// then shows that view as if it had been drawn over it. Whatever else is drawn over the scene, drawing that view
/// again gives the picture as ever, since it covers all that lies under it, and so does putting its pixels back from
/// the copy, while the depth that the copy left stays.
class AGStillPicture {
public:
    /// A model that has looked the same for so many frames on end stands still: one that changes now and then is
    /// taken into the copy the frame after.
    static constexpr int k_stillFrames = 1;
    /// A model that is not in the copy and stands still for so long has the copy made again, with it. One that had
    /// stood still so long before it changed, as a crowd does now and then, is taken into a copy made as it changes.
    static constexpr int k_settledFrames = 8;

    /// The models in the order to draw them, with the device's viewport set to the camera's.
    void draw(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& models, const FMatrix4& projection,
              const std::vector<FHandle<AGModel>>& front = {});

    /// The number of the copy that the last frame on a blank picture started from or took, or 0.
    std::uint64_t copyInUse() const { return m_copy; }
    /// Where that frame drew the copy's models again: nowhere when it drew only the others, over the whole copy.
    const FRect& drawnAgain() const { return m_drawnAgain; }
    /// Whether the last frame's picture shows the view in front as if it had been drawn over it.
    bool showsFront() const { return m_showsFront; }
    /// Where the picture showed the view in front and nothing has changed its depth since, puts the copy's pixels of
    /// that view back over whatever was drawn after the scene, which then shows the view as if it had been drawn
    /// again. False, with the picture as it was, when the view must be drawn.
    bool restoreFront(platform::DrawingDevice& device) const;

private:
    struct Entry {
        FWeakHandle<AGModel> model;
        std::vector<std::uint32_t> look;
        int framesStill = 0;
        int framesStillBefore = 0; ///< How long it had stood still before it last changed.
    };
    struct KeptEntry : Entry {
        AGModel::Reach reach;
    };

    static std::vector<Entry> lookAt(const std::vector<FHandle<AGModel>>& models, const std::vector<Entry>& last);
    /// Which of `now` are in the copy, or nothing when it cannot serve.
    std::optional<std::vector<bool>> findKept(const std::vector<Entry>& now) const;
    /// Whether the view in front, as `now` finds it, is what the copy holds of it: none if it is not fit to be held.
    bool isFrontKept(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& front,
                     const std::vector<Entry>& now, const FMatrix4& projection) const;
    /// Whether the view in front stands still and hides all that it covers.
    static bool canKeepFront(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& front,
                             const std::vector<Entry>& now, const FMatrix4& projection, int framesStill);
    /// Whether the moving models, drawn over the copy, leave all of the view in front that it holds as it is.
    bool isFrontAhead(const std::vector<AGModel::Reach>& moving) const;
    /// Draws the models that have stood still and keeps the copy, which the picture then shows, with `moving` as the
    /// reach of those that are left to draw. Which models the copy holds, or nothing, with the picture blank again,
    /// when it is not worth having.
    std::optional<std::vector<bool>>
    keepStill(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& models,
              const std::vector<Entry>& now, const FMatrix4& projection, std::vector<AGModel::Reach>& moving,
              const std::vector<FHandle<AGModel>>& front, const std::vector<Entry>& frontNow);
    /// The reach of each model that the copy does not hold, in their order.
    static std::vector<AGModel::Reach> reachOfMoving(platform::DrawingDevice& device,
                                                     const std::vector<FHandle<AGModel>>& models,
                                                     const std::vector<bool>& kept, const FMatrix4& projection);
    /// Whether the copy, and the moving models drawn over it, make the same picture as all the models in their order.
    bool isBehindMoving(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& models,
                        const std::vector<bool>& kept, const std::vector<AGModel::Reach>& moving,
                        const FMatrix4& projection) const;

    std::vector<Entry> m_lastFrame;
    std::vector<Entry> m_lastFront;
    std::uint64_t m_copy = 0;
    FRect m_drawnAgain;
    bool m_showsFront = false;
    std::uint64_t m_depthAfter = 0;     ///< The device's count of changes to depth as the last frame's scene was done.
    std::vector<KeptEntry> m_kept;      ///< What the copy holds, in the order it was drawn.
    std::vector<KeptEntry> m_keptFront; ///< What it holds of the view in front, drawn over the rest.
    FMatrix4 m_keptProjection;
    FRect m_keptViewport;
};
