#include "engine/scene/AGStillPicture.h"

#include "engine/scene/AGModel.h"

#include <algorithm>

namespace {

/// The depth buffer keeps 24 bits, and the device projects the points by itself; the margin covers the rounding of
/// both.
constexpr float k_depthSpare = 1.0f / 65536;

bool isSame(const FWeakHandle<AGModel>& entry, const FHandle<AGModel>& model)
{
    return !entry.owner_before(model) && !model.owner_before(entry);
}

FRect unite(const std::vector<AGModel::Reach>& reaches)
{
    FRect all;
    for (const AGModel::Reach& reach : reaches) {
        const FRect& a = reach.area;
        if (a.isEmpty())
            continue;
        all = all.isEmpty() ? a : all.united(a);
    }
    return all;
}

/// The moving models' reach in parts that lie apart: figures on either side of a stage are drawn again round each,
/// and not across all that lies between them. Parts that come closer than a few pixels are one, so that the samples
/// that the driver lets through at the edge of one part fall where the copy goes back, not into another.
std::vector<FRect> partsOfReach(const std::vector<AGModel::Reach>& reaches)
{
    constexpr int k_apart = 4;
    const auto meet = [](const FRect& a, const FRect& b) {
        return a.left < b.right + k_apart && b.left < a.right + k_apart && a.top < b.bottom + k_apart &&
               b.top < a.bottom + k_apart;
    };
    std::vector<FRect> parts;
    for (const AGModel::Reach& reach : reaches) {
        if (reach.area.isEmpty())
            continue;
        // A part that grows may come to meet others, which it then takes in too.
        FRect part = reach.area;
        for (auto other = parts.begin(); other != parts.end();) {
            if (meet(part, *other)) {
                part = part.united(*other);
                parts.erase(other);
                other = parts.begin();
            } else {
                ++other;
            }
        }
        parts.push_back(part);
    }
    return parts;
}

} // namespace

std::vector<AGStillPicture::Entry> AGStillPicture::lookAt(const std::vector<FHandle<AGModel>>& models,
                                                          const std::vector<Entry>& lastFrame)
{
    std::vector<Entry> now;
    now.reserve(models.size());
    for (const FHandle<AGModel>& model : models) {
        Entry& entry = now.emplace_back(model, model->look());
        const auto last =
            std::ranges::find_if(lastFrame, [&](const Entry& earlier) { return isSame(earlier.model, model); });
        if (last == lastFrame.end())
            continue;
        if (last->look == entry.look) {
            entry.framesStill = last->framesStill + 1;
            entry.framesStillBefore = last->framesStillBefore;
        } else {
            entry.framesStillBefore = last->framesStill;
        }
    }
    return now;
}

std::optional<std::vector<bool>> AGStillPicture::findKept(const std::vector<Entry>& now) const
{
    // The copy's models must all be drawn still, in the same order; the rest must not have settled, or they had
    // better be in the copy too.
    std::vector<bool> kept(now.size());
    auto next = m_kept.begin();
    for (std::size_t i = 0; i < now.size(); ++i) {
        const FHandle<AGModel> model = now[i].model.lock();
        if (next != m_kept.end() && isSame(next->model, model)) {
            if (next->look != now[i].look)
                return std::nullopt;
            kept[i] = true;
            ++next;
        } else if (now[i].framesStill >= k_settledFrames) {
            return std::nullopt;
        }
    }
    if (next != m_kept.end())
        return std::nullopt;
    return kept;
}

bool AGStillPicture::canKeepFront(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& front,
                                  const std::vector<Entry>& now, const FMatrix4& projection, int framesStill)
{
    if (front.empty())
        return false;
    for (std::size_t i = 0; i < front.size(); ++i)
        if (now[i].framesStill < framesStill || !front[i]->isOpaque(device, projection))
            return false;
    return true;
}

bool AGStillPicture::isFrontKept(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& front,
                                 const std::vector<Entry>& now, const FMatrix4& projection) const
{
    // A view in front that has settled had better be in the copy too.
    if (m_keptFront.empty())
        return !canKeepFront(device, front, now, projection, k_settledFrames);
    if (now.size() != m_keptFront.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (!isSame(m_keptFront[i].model, front[i]) || m_keptFront[i].look != now[i].look)
            return false;
    return true;
}

bool AGStillPicture::isFrontAhead(const std::vector<AGModel::Reach>& moving) const
{
    // The copy has the depth of the near plane wherever the view in front covers it, so a moving model drawn over it
    // leaves those pixels as they are, but where it touches that plane.
    for (const AGModel::Reach& reach : moving)
        for (const KeptEntry& front : m_keptFront)
            if (!reach.area.intersected(front.reach.area).isEmpty() && !(reach.nearest > k_depthSpare))
                return false;
    return true;
}

void AGStillPicture::draw(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& models,
                          const FMatrix4& projection, const std::vector<FHandle<AGModel>>& front)
{
    const bool isBlank = device.isBlank();
    for (const FHandle<AGModel>& model : models)
        model->prepare(device);
    for (const FHandle<AGModel>& model : front)
        model->prepare(device);
    std::vector<Entry> now = lookAt(models, m_lastFrame);
    std::vector<Entry> frontNow = lookAt(front, m_lastFront);
    m_showsFront = false;

    if (!isBlank) {
        // The copy may still serve a later frame.
        for (const FHandle<AGModel>& model : models)
            model->draw(device, projection);
        m_lastFrame = std::move(now);
        m_lastFront = std::move(frontNow);
        return;
    }
    std::optional<std::vector<bool>> kept;
    std::vector<AGModel::Reach> moving;
    if (m_copy != 0 && m_keptProjection.m == projection.m && m_keptViewport == device.viewport() &&
        device.isKept(m_copy) && isFrontKept(device, front, frontNow, projection))
        kept = findKept(now);
    bool showsCopy = false;
    if (kept) {
        moving = reachOfMoving(device, models, *kept, projection);
    } else {
        kept = keepStill(device, models, now, projection, moving, front, frontNow);
        showsCopy = kept.has_value();
    }
    if (!kept) {
        m_copy = 0;
        m_drawnAgain = device.viewport();
        for (const FHandle<AGModel>& model : models)
            model->draw(device, projection);
    } else if (isBehindMoving(device, models, *kept, moving, projection)) {
        m_drawnAgain = {};
        if (!showsCopy)
            device.restoreViewport(m_copy, {});
        for (std::size_t i = 0; i < models.size(); ++i)
            if (!(*kept)[i])
                models[i]->draw(device, projection);
        m_showsFront = !m_keptFront.empty() && isFrontAhead(moving);
    } else {
        // Where the moving models reach, all that meets each part of it is drawn again in the same order; elsewhere
        // the picture is the copy's, which is the others drawn in that order. The copy goes in last, over the few
        // samples on the edge that the driver's clipping may let through.
        m_drawnAgain = unite(moving);
        const std::vector<FRect> parts = partsOfReach(moving);
        if (showsCopy)
            device.clearPicture();
        for (const FRect& part : parts) {
            device.clipMeshes(part);
            auto nextMoving = moving.begin();
            auto nextKept = m_kept.begin();
            for (std::size_t i = 0; i < models.size(); ++i) {
                const FRect& area = (*kept)[i] ? (nextKept++)->reach.area : (nextMoving++)->area;
                if (!area.intersected(part).isEmpty())
                    models[i]->draw(device, projection, part);
            }
        }
        if (!parts.empty())
            device.clipMeshes({});
        device.restoreViewport(m_copy, parts);
    }
    m_lastFrame = std::move(now);
    m_lastFront = std::move(frontNow);
    m_depthAfter = device.depthChanges();
}

bool AGStillPicture::restoreFront(platform::DrawingDevice& device) const
{
    if (!m_showsFront || device.depthChanges() != m_depthAfter)
        return false;
    std::vector<AGModel::Reach> front;
    for (const KeptEntry& entry : m_keptFront)
        front.push_back(entry.reach);
    return device.restoreSealed(m_copy, unite(front));
}

std::optional<std::vector<bool>> AGStillPicture::keepStill(platform::DrawingDevice& device,
                                                           const std::vector<FHandle<AGModel>>& models,
                                                           const std::vector<Entry>& now, const FMatrix4& projection,
                                                           std::vector<AGModel::Reach>& moving,
                                                           const std::vector<FHandle<AGModel>>& front,
                                                           const std::vector<Entry>& frontNow)
{
    m_copy = 0;
    m_kept.clear();
    m_keptFront.clear();
    std::vector<bool> kept(now.size());
    for (std::size_t i = 0; i < now.size(); ++i)
        kept[i] = now[i].framesStill >= k_stillFrames || now[i].framesStillBefore >= k_settledFrames;
    if (std::ranges::find(kept, true) == kept.end())
        return std::nullopt;
    // A copy saves little when the moving models reach most of the view; they may stand still by the next frame.
    moving = reachOfMoving(device, models, kept, projection);
    const auto area = [](const FRect& rect) { return static_cast<std::int64_t>(rect.width()) * rect.height(); };
    if (4 * area(unite(moving)) > 3 * area(device.viewport()))
        return std::nullopt;
    // Drawn for a copy that the device cannot keep in this frame, they would all be drawn again.
    if (!device.canKeepViewport())
        return std::nullopt;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (kept[i]) {
            models[i]->draw(device, projection);
            m_kept.push_back({now[i], models[i]->reach(projection, device.viewport())});
        }
    if (canKeepFront(device, front, frontNow, projection, k_stillFrames)) {
        // Drawn as ever, and then again at the near plane, so that what is drawn over the copy cannot reach it.
        device.clearDepth();
        for (std::size_t i = 0; i < front.size(); ++i) {
            front[i]->draw(device, projection);
            m_keptFront.push_back({frontNow[i], front[i]->reach(projection, device.viewport())});
        }
        if (device.sealDepth(true)) {
            for (const FHandle<AGModel>& model : front)
                model->draw(device, projection);
            device.sealDepth(false);
        } else {
            m_keptFront.clear();
        }
    }
    m_copy = device.keepViewport();
    m_keptProjection = projection;
    m_keptViewport = device.viewport();
    if (m_copy != 0)
        return kept;
    device.clearPicture();
    return std::nullopt;
}

std::vector<AGModel::Reach> AGStillPicture::reachOfMoving(platform::DrawingDevice& device,
                                                          const std::vector<FHandle<AGModel>>& models,
                                                          const std::vector<bool>& kept, const FMatrix4& projection)
{
    std::vector<AGModel::Reach> moving;
    for (std::size_t i = 0; i < models.size(); ++i)
        if (!kept[i])
            moving.push_back(models[i]->reach(projection, device.viewport()));
    return moving;
}

bool AGStillPicture::isBehindMoving(platform::DrawingDevice& device, const std::vector<FHandle<AGModel>>& models,
                                    const std::vector<bool>& kept, const std::vector<AGModel::Reach>& moving,
                                    const FMatrix4& projection) const
{
    // Each model of the copy is drawn before the moving models that come ahead of it in the order. Where both cover
    // a pixel, that gives the same colour and depth as ever if the moving one hides what lies behind it and the
    // model of the copy lies wholly behind it: drawn after it, that would fail the depth test. It does too where both
    // hide what lies behind them, whatever their depths: the nearer of the two is left either way, and only a sample
    // where they meet at the very same depth could go to the other.
    struct Ahead {
        const AGModel::Reach& reach;
        bool isOpaque;
    };
    std::vector<Ahead> ahead;
    auto nextMoving = moving.begin();
    auto nextKept = m_kept.begin();
    for (std::size_t i = 0; i < models.size(); ++i) {
        if (!kept[i]) {
            ahead.push_back({*nextMoving++, models[i]->isOpaque(device, projection)});
            continue;
        }
        const AGModel::Reach& still = (nextKept++)->reach;
        std::optional<bool> isStillOpaque;
        for (const Ahead& other : ahead) {
            if (other.reach.area.intersected(still.area).isEmpty() ||
                (other.isOpaque && still.nearest > other.reach.farthest + k_depthSpare))
                continue;
            if (!isStillOpaque)
                isStillOpaque = models[i]->isOpaque(device, projection);
            if (!(other.isOpaque && *isStillOpaque))
                return false;
        }
    }
    return true;
}
