#pragma once

#include "framework/ui/widgets/FWidget.h"

/// A widget that owns others. It draws them in order, hands the pointer to the one under it, updates what it tracks
/// every frame, and gives its children coordinates of their own: scrolled, scaled, turned, or set at a depth.
class FWidgetContainer : public FWidget {
public:
    struct Transform {
        FPoint offset;
        FPointF scale{1, 1};
        bool isScaled = false;
    };

    FWidgetContainer() = default;
    ~FWidgetContainer() override;

    /// Puts a widget on top of the others, taking it from its old parent if it has one.
    void addChild(const FHandle<FWidget>& child);
    void removeChild(const FWatched<FWidget>& child);
    /// Makes a widget and adds it.
    template <class Widget, class... Args>
    FHandle<Widget> makeChild(Args&&... args)
    {
        auto child = makeHandle<Widget>(std::forward<Args>(args)...);
        addChild(child);
        return child;
    }

    /// A tracked object is kept alive and updated every frame, in the order of tracking. Children are tracked.
    void trackChild(const FHandle<FGraphSceneObjectBase>& object);
    void untrackChild(const FWatched<FGraphSceneObjectBase>& object);
    /// Makes an effect, timer or animator and tracks it. It stands still while the application is paused.
    template <class Effect, class... Args>
    FHandle<Effect> makeEffect(Args&&... args)
    {
        auto effect = makeUnpausableEffect<Effect>(std::forward<Args>(args)...);
        makePausable(*effect);
        return effect;
    }
    template <class Effect, class... Args>
    FHandle<Effect> makeUnpausableEffect(Args&&... args)
    {
        auto effect = makeHandle<Effect>(std::forward<Args>(args)...);
        trackChild(effect);
        // At once, so that its set-up waits its turn behind the changes that are already queued for its target.
        if (isThreadSafe())
            effect->setThreadSafe();
        return effect;
    }

    /// In drawing order: the last is on top.
    const std::vector<FHandle<FWidget>>& children() const { return m_children; }
    /// These give null when there is no such child.
    FHandle<FWidget> getChild(std::size_t index) const;
    FHandle<FWidget> findChildHandle(const FWidget& child) const;
    FHandle<FWidget> childAt(FPoint local) const;

    /// A child at this point is drawn at the container's top left corner.
    FPoint getContentOffset() const { return m_contentOffset; }
    void setContentOffset(FPoint offset);
    /// The centre of rotation and scale, in the children's coordinates.
    FPoint getPivot() const { return m_pivot; }
    void setPivot(FPoint pivot);
    /// As it is drawn, and as it was set; the two differ when the container has a depth.
    FPointF getScale() const { return getTransform().scale; }
    FPointF getOwnScale() const { return m_scale; }
    void setScale(FPointF scale);
    void setScale(float factor) { setScale({factor, factor}); }
    void scaleBy(float factor);
    /// At a depth other than 0 the content is seen in perspective, from the screen's current view.
    float getViewDepth() const { return m_depth; }
    void setViewDepth(float depth);
    /// Whether the container is hit where it has no child, too.
    void setCatchAllInput(bool catchAll);

    Transform getTransform() const;
    FPoint unscalePoint(FPoint point) const;
    /// These give a point in the children's coordinates. No ancestor means a point of the screen.
    FPoint mapFromParent(FPoint point) const;
    FPoint mapFromAncestor(FPoint point, const FWidgetContainer* ancestor = nullptr) const;
    FPoint mapToParent(FPoint local) const;

    void update(FRenderer& renderer, int elapsedMs) override;
    void draw(FRenderer& renderer) override;
    void setThreadSafe() override;
    void clearThreadSafe() override;
    FPoint getScreenPosition() const override;
    bool hitTest(FPoint point) const override;
    void doSetVisible(bool visible) override;
    void onPointerDown(const FPointerEvent& event) override;
    void onPointerUp(const FPointerEvent& event) override;
    void onPointerMove(const FPointerEvent& event) override;
    void onPointerLeave(int pointer) override;
    void resetInputState() override;
    void refresh() override;
    void load(FBankReader& reader) override;
    void attachToMonitor() const override;
    std::string describe() const override;

protected:
    virtual void appendChild(const FHandle<FWidget>& child);
    bool hasHoveredChild(int pointer) const { return m_hovered.at(pointer) != nullptr; }

private:
    friend class FWidget;
    struct TrackedWalk;

    static void makePausable(FGraphSceneObjectBase& object);
    void doRemoveChild(FWidget& child);
    void doUntrackChild(FGraphSceneObjectBase& object);
    /// No sibling means to the end.
    void moveChildBefore(const FWidget& child, const FWidget* sibling);
    /// Drawn last, and so over all the others.
    void moveChildToEnd(const FWidget& child) { moveChildBefore(child, nullptr); }
    void moveChildToStart(const FWidget& child);
    bool isTracking(const FGraphSceneObjectBase& object) const;
    /// Hands the walks of the tracked objects that are under way the list as it is, before it changes.
    void keepTrackedForWalks();

    std::vector<FHandle<FWidget>> m_children;
    std::vector<FHandle<FGraphSceneObjectBase>> m_tracked;
    unsigned m_untrackCount = 0;
    TrackedWalk* m_walk = nullptr; ///< The innermost update that is walking the tracked objects.
    std::array<FHandle<FWidget>, k_pointerCount> m_hovered;
    FPoint m_contentOffset;
    FPoint m_pivot;
    FPointF m_scale{1, 1};
    float m_depth = 0;
    bool m_catchAllInput = false;
};
