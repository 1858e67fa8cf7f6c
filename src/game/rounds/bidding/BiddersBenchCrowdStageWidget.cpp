#include "game/rounds/bidding/BiddersBenchCrowdStageWidget.h"

#include <fmt/core.h>

BiddersBenchCrowdStageWidget::BiddersBenchCrowdStageWidget()
    : SceneWidget({.scene = "database/stage/bidderbenchtest/bidderbnech_crowdavatars_stage.scn",
                   .cameras = {"database/stage/bidderbenchtest/camera_bidderbench_4_3.cam"},
                   .directory = "database/stage/BidderBenchtest/bidderbnech_crowdavatars_stage.dir"})
{
}

void BiddersBenchCrowdStageWidget::placeAvatars(std::size_t count)
{
    // The bench is set for two to four; any other count stands nobody.
    if (count < 2 || count > k_markers)
        return;
    for (std::size_t slot = 0; slot < count; ++slot) {
        const std::size_t marker = seatOf(slot, count) + 1;
        placeAvatar(slot, fmt::format("database/stage/bidderbenchtest/avatar_{:02}_position.mdl", marker));
    }
}
