#include "contentc/scene/Rig.h"

#include "contentc/scene/Space.h"
#include "framework/core/Hash.h"

namespace contentc {
namespace {

constexpr const char* k_moveChannel = "move";

FVector3 valueOf(const Pose& pose, const std::string& channel, FVector3 rest = {})
{
    const auto found = pose.find(channel);
    return found == pose.end() ? rest : found->second;
}

/// The axes of a part of a limb: along it, and along its hinge.
FMatrix4 axesOf(FVector3 along, FVector3 hinge)
{
    const FVector3 third = cross(along, hinge);
    return {{along.x, along.y, along.z, 0, hinge.x, hinge.y, hinge.z, 0, third.x, third.y, third.z, 0, 0, 0, 0, 1}};
}

FMatrix4 movedTo(FMatrix4 matrix, FVector3 place)
{
    matrix.setTranslation(place);
    return matrix;
}

} // namespace

Rig::Rig(const Node& source)
{
    for (const Node& line : source.children) {
        if (line.keyword == "bone") {
            addBone(line, "");
        } else if (line.keyword == "pair" || line.keyword == "limb") {
            for (const char* side : {"L", "R"})
                line.keyword == "pair" ? addBone(line, side) : addLimb(line, side);
        } else {
            line.fail("expected bone, pair or limb");
        }
    }
    if (m_bones.empty())
        source.fail("a rig needs a bone");
}

int Rig::find(const std::string& name) const
{
    const auto found = std::ranges::find(m_bones, name, &Bone::name);
    return found == m_bones.end() ? -1 : static_cast<int>(found - m_bones.begin());
}

void Rig::addBone(const Node& line, const std::string& side)
{
    line.expect(2, 2, "on");
    const FVector3 rest = toVector(line, line.word(1));
    const int parent = m_bones.empty() ? -1 : std::max(find(line.option("on")), find(line.option("on") + side));
    if (parent < 0 && !m_bones.empty())
        line.fail("unknown bone '{}'", line.option("on"));
    m_bones.push_back({line.word(0) + side, parent, side == "R" ? mirrored(rest) : rest, side == "R"});
}

void Rig::addLimb(const Node& line, const std::string& side)
{
    line.expect(1, 2, "bend");
    if (line.children.size() != 4)
        line.fail("a limb has four bones");
    m_limbs.push_back({line.word(0) + side, line.children[1].word(0) + side, static_cast<int>(m_bones.size()),
                       vectorOption(line, "bend"), line.hasFlag("planted")});
    for (const Node& bone : line.children)
        addBone(bone, side);
}

SkeletonFile Rig::skeleton() const
{
    SkeletonFile file;
    for (const Bone& bone : m_bones)
        file.bones.push_back({hashName("Bone_" + bone.name), movedTo({}, -bone.rest),
                              bone.parent < 0 ? SkeletonFile::k_noParent : static_cast<std::uint16_t>(bone.parent)});
    return file;
}

FMatrix4 Rig::turnOf(const Bone& bone, const Pose& pose) const
{
    const FVector3 turn = valueOf(pose, bone.name);
    return makeTurn(bone.isRight ? -mirrored(turn) : turn);
}

void Rig::reach(const Limb& limb, const Pose& pose, std::vector<FMatrix4>& global) const
{
    const Bone &upper = m_bones[limb.upper], &lower = m_bones[limb.upper + 2], &end = m_bones[limb.upper + 3];
    const auto sided = [&](FVector3 v) { return upper.isRight ? mirrored(v) : v; };
    const FMatrix4 space = limb.planted ? FMatrix4{} : movedTo({}, -m_bones[upper.parent].rest) * global[upper.parent];
    const FVector3 root = global[limb.upper].translation();
    const FVector3 toTarget = transformPoint(sided(valueOf(pose, limb.name, sided(end.rest))), space) - root;

    const float a = length(lower.rest - upper.rest), b = length(end.rest - lower.rest);
    const float distance = std::clamp(length(toTarget), std::abs(a - b) + 1, a + b);
    const FVector3 along = unit(toTarget);
    const FVector3 bend =
        squareTo(transformDirection(sided(valueOf(pose, limb.jointName, limb.restBend)), space), along);
    const float toJoint = (a * a - b * b + distance * distance) / (2 * distance);
    const FVector3 joint = root + along * toJoint + bend * std::sqrt(std::max(0.f, a * a - toJoint * toJoint));
    const FVector3 tip = root + along * distance;

    const FVector3 restAlong = unit(end.rest - upper.rest);
    const FMatrix4 fromRest = invert(axesOf(restAlong, unit(cross(restAlong, sided(limb.restBend)))));
    const auto pointing = [&](FVector3 direction, FVector3 place) {
        return movedTo(fromRest * axesOf(unit(direction), cross(along, bend)), place);
    };
    global[limb.upper] = pointing(joint - root, root);
    global[limb.upper + 1] = pointing(unit(joint - root) + unit(tip - joint), joint);
    global[limb.upper + 2] = pointing(tip - joint, joint);
    global[limb.upper + 3] = movedTo(turnOf(end, pose) * (limb.planted ? FMatrix4{} : global[limb.upper + 2]), tip);
}

std::vector<FMatrix4> Rig::solve(const Pose& pose) const
{
    std::vector<FMatrix4> global;
    for (const Bone& bone : m_bones) {
        global.push_back(bone.parent < 0 ? movedTo(turnOf(bone, pose), bone.rest + valueOf(pose, k_moveChannel))
                                         : movedTo(turnOf(bone, pose), bone.rest - m_bones[bone.parent].rest) *
                                               global[bone.parent]);
        for (const Limb& limb : m_limbs) {
            if (limb.upper + 4 == std::ssize(global))
                reach(limb, pose, global);
        }
    }
    std::vector<FMatrix4> local = global;
    for (std::size_t i = 1; i < local.size(); ++i)
        local[i] = global[i] * invert(global[m_bones[i].parent]);
    return local;
}

bool Rig::hasChannel(const std::string& name) const
{
    return name == k_moveChannel || find(name) >= 0 || std::ranges::find(m_limbs, name, &Limb::name) != m_limbs.end();
}

void Rig::set(Pose& pose, const Word& value, const Node& line) const
{
    const bool isSingle = value.text.find(',') == value.text.npos;
    const FVector3 vector =
        isSingle ? FVector3{static_cast<float>(line.toNumber(value.text)), 0, 0} : toVector(line, value.text);
    if (hasChannel(value.key))
        pose[value.key] = vector;
    else if (hasChannel(value.key + 'L'))
        pose[value.key + 'L'] = pose[value.key + 'R'] = vector;
    else
        line.fail("the rig has no '{}'", value.key);
}

ModelFile::SkinRecord Rig::bind(const Vertex& vertex, const Location& where) const
{
    constexpr float k_middleWidth = 16;
    constexpr float k_leastShare = .002f;
    std::vector<std::pair<float, int>> shares;
    for (const auto& [name, share] : vertex.weights) {
        const float left = ease(.5f + vertex.position.x / k_middleWidth);
        if (const int bone = find(name); bone >= 0)
            shares.emplace_back(share, bone);
        else if (find(name + 'L') >= 0)
            shares.insert(shares.end(), {{share * left, find(name + 'L')}, {share * (1 - left), find(name + 'R')}});
        else
            where.fail("unknown bone '{}'", name);
    }
    std::erase_if(shares, [](const std::pair<float, int>& share) { return share.first < k_leastShare; });
    if (shares.empty())
        where.fail("a part of a figure needs bone=");
    std::ranges::sort(shares, std::greater{});

    ModelFile::SkinRecord record;
    shares.resize(std::min(shares.size(), record.bones.size()));
    float total = 0;
    for (const auto& share : shares)
        total += share.first;
    record.boneCount = static_cast<std::uint16_t>(shares.size());
    for (std::size_t i = 0; i < shares.size(); ++i) {
        record.bones[i] = static_cast<std::uint16_t>(shares[i].second);
        record.weights[i] = shares[i].first / total;
    }
    return record;
}

} // namespace contentc
