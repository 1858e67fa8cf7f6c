#pragma once

#include "game/avatar/SceneWidget.h"

/// The desks of the bench, a scene of their own so that name tags can come up from behind them.
class BiddersBenchFrontStageWidget final : public SceneWidget {
public:
    static constexpr std::uint32_t k_typeHash = 0x1ef24ed1;

    BiddersBenchFrontStageWidget()
        : SceneWidget({.scene = "database/stage/bidderbenchtest/bidderbnech_front_stage.scn",
                       .cameras = {"database/stage/bidderbenchtest/camera_bidderbench_4_3.cam"},
                       .directory = "database/stage/bidderbenchtest/bidderbnech_front_stage.dir"})
    {
    }

private:
    void onBuild() override { createScene(); }
};
