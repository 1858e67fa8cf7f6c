#pragma once

#include "game/avatar/SceneWidget.h"

/// The 3D view of one figure with nothing around it, in the menus and beside the games.
class AvatarSceneWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0x624e69d6;

    enum Camera : std::size_t {
        k_cameraAll,   ///< Comes round to the front of the whole figure.
        k_cameraTop,   ///< Stands still, and leaves room to jump.
        k_cameraBling, ///< Sweeps in to the upper body.
        k_cameraFace,
    };

    AvatarSceneWidget()
        : SceneWidget({.scene = "database/Stage/BGMenu/bg_avatar.scn",
                       .cameras = {"Database/Stage/BGMenu/Cam_All.cam", "Database/Stage/BGMenu/Cam_Top.cam",
                                   "Database/Stage/BGMenu/Cam_top_bling.cam", "Database/Stage/BGMenu/Cam_Face.cam"}})
    {
    }
};
