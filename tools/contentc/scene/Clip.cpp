#include "contentc/scene/Clip.h"

#include "contentc/scene/Space.h"

namespace contentc {
namespace {

constexpr int k_framesPerKey = 2;
/// A clip must outlast the crossfade that brings it in.
constexpr int k_shortestClip = 32;

/// The keys of one channel.
using Curve = std::map<float, FVector3>;

FVector3 sample(const Curve& curve, float frame, float frameCount)
{
    const auto next = curve.upper_bound(frame);
    const auto& [from, a] = *std::prev(next == curve.begin() ? curve.end() : next);
    const auto& [to, b] = next == curve.end() ? *curve.begin() : *next;
    const float start = next == curve.begin() ? from - frameCount : from;
    const float end = next == curve.end() ? to + frameCount : to;
    return lerp(a, b, ease((frame - start) / (end - start)));
}

/// What goes over the keys: `sway CYCLES PHASE` adds a wave, `shake FROM TO CYCLES` does so for a while, and
/// `glance FROM TO` leans into a pose and out again.
struct Accent {
    enum Kind { k_sway, k_shake, k_glance } kind;
    float from;
    float to;
    float cycles;
    float phase;
    Pose pose;

    void apply(Pose& result, float frame) const
    {
        const float t = (frame - from) / (to - from);
        const float strength = kind == k_sway ? 1 : ease(std::min(t, 1 - t) * (kind == k_shake ? 6 : 3));
        for (const auto& [channel, value] : pose) {
            FVector3& current = result[channel];
            if (kind == k_glance)
                current = lerp(current, value, strength);
            else
                current += value * (strength * sinDegrees(360 * (t * cycles + phase)));
        }
    }
};

Accent readAccent(const Node& line, float frameCount, const Rig& rig, const PoseBook& book)
{
    const auto number = [&line](std::size_t index) { return static_cast<float>(line.number(index)); };
    if (line.keyword == "sway")
        return {Accent::k_sway, 0,
                frameCount,     static_cast<float>(line.integer(0)),
                number(1),      readPose(line, 2, rig, book)};
    if (line.keyword != "shake" && line.keyword != "glance")
        line.fail("expected on, sway, shake or glance");
    if (number(0) < 0 || number(1) <= number(0) || number(1) > frameCount)
        line.fail("the frames are not within the clip");
    if (line.keyword == "shake")
        return {Accent::k_shake, number(0), number(1), number(2), 0, readPose(line, 3, rig, book)};
    return {Accent::k_glance, number(0), number(1), 0, 0, readPose(line, 2, rig, book)};
}

bool isClose(FVector3 a, FVector3 b)
{
    return length(a - b) < 1e-3f;
}

bool isClose(const FQuaternion& a, const FQuaternion& b)
{
    return isClose(FVector3{a.x, a.y, a.z} * 10, FVector3{b.x, b.y, b.z} * 10);
}

template <class Value>
void keepOneKeyIfStill(FTrack<Value>& track)
{
    if (std::ranges::all_of(track.values, [&](const Value& value) { return isClose(value, track.values[0]); })) {
        track.frames.resize(1);
        track.values.resize(1);
    }
}

} // namespace

Pose readPose(const Node& line, std::size_t firstArgument, const Rig& rig, const PoseBook& book)
{
    Pose pose;
    for (std::size_t i = firstArgument; i < line.arguments.size(); ++i) {
        const auto named = book.find(line.word(i));
        if (named == book.end())
            line.fail("unknown pose '{}'", line.word(i));
        for (const auto& [channel, value] : named->second)
            pose[channel] = value;
    }
    for (const Word& option : line.options)
        rig.set(pose, option, line);
    return pose;
}

SkinAnimationFile bakeClip(const Node& clip, const Rig& rig, const PoseBook& book)
{
    clip.expect(2, 2);
    const int frames = clip.integer(1);
    if (frames < k_shortestClip || frames % k_framesPerKey != 0)
        clip.fail("a clip has an even number of frames, at least {}", k_shortestClip);
    SkinAnimationFile file{.frameCount = static_cast<float>(frames)};

    std::map<std::string, Curve> curves;
    std::vector<Accent> accents;
    for (const Node& line : clip.children) {
        if (line.keyword != "on") {
            accents.push_back(readAccent(line, file.frameCount, rig, book));
            continue;
        }
        if (line.number(0) < 0 || line.number(0) >= frames)
            line.fail("a key's frame is from 0 to {}", frames - 1);
        for (const auto& [channel, value] : readPose(line, 1, rig, book))
            curves[channel][static_cast<float>(line.number(0))] = value;
    }

    for (int key = 0; key * k_framesPerKey <= file.frameCount; ++key) {
        const auto frame = static_cast<float>(key * k_framesPerKey);
        Pose pose;
        for (const auto& [channel, curve] : curves)
            pose[channel] = sample(curve, frame, file.frameCount);
        for (const Accent& accent : accents)
            accent.apply(pose, frame);
        const std::vector<FMatrix4> bones = rig.solve(pose);
        file.tracks.resize(bones.size());
        for (std::size_t bone = 0; bone < bones.size(); ++bone) {
            file.tracks[bone].bone = static_cast<std::uint16_t>(bone);
            file.tracks[bone].position.add(frame, bones[bone].translation());
            file.tracks[bone].rotation.add(frame, rotationOf(bones[bone]));
        }
    }
    for (SkinAnimationFile::BoneTrack& track : file.tracks) {
        keepOneKeyIfStill(track.position);
        keepOneKeyIfStill(track.rotation);
    }
    return file;
}

} // namespace contentc
