#pragma once

#include "contentc/scene/Mesh.h"
#include "contentc/source/Node.h"
#include "framework/scene/formats/ModelFile.h"
#include "framework/scene/formats/SkeletonFile.h"

namespace contentc {

/// Values by channel. A bone's channel is its turn, a limb has one for the place of its end and one for the direction
/// of its joint, and "move" shifts the root. What is not there is at rest. The channels of the right side are written
/// as for the left, so equal values make a symmetric pose.
using Pose = std::map<std::string, FVector3>;

/// The skeleton of the figures, and how a pose becomes the places of its bones.
class Rig final {
public:
    /// Reads the `bone`, `pair` and `limb` lines under a line.
    explicit Rig(const Node& source);

    SkeletonFile skeleton() const;
    /// Each bone's matrix relative to its parent.
    std::vector<FMatrix4> solve(const Pose& pose) const;

    /// Sets a channel; a name without its L or R sets both sides. Fails when there is no such channel.
    void set(Pose& pose, const Word& value, const Node& line) const;
    /// Names without L or R are shared out between both sides, by where the vertex is.
    ModelFile::SkinRecord bind(const Vertex& vertex, const Location& where) const;

private:
    struct Bone {
        std::string name;
        int parent = -1;
        FVector3 rest; ///< In the figure's space. At rest no bone is turned.
        bool isRight = false;
    };

    /// Four bones in a row: the upper one, the joint (which turns half as far), the lower one and the end.
    struct Limb {
        std::string name;
        std::string jointName;
        int upper = 0;
        FVector3 restBend;
        /// Its end is placed in the figure's space and stays level; else both go with the bone that it hangs from.
        bool planted = false;
    };

    int find(const std::string& name) const;
    bool hasChannel(const std::string& name) const;
    void addBone(const Node& line, const std::string& side);
    void addLimb(const Node& line, const std::string& side);
    void reach(const Limb& limb, const Pose& pose, std::vector<FMatrix4>& global) const;
    FMatrix4 turnOf(const Bone& bone, const Pose& pose) const;

    std::vector<Bone> m_bones;
    std::vector<Limb> m_limbs;
};

} // namespace contentc
