#pragma once

/// How a contestant feels. A mood is acted in a loop, unless it says otherwise. A number that is none of these is kept
/// as the mood, and acts nothing.
enum Mood : int {
    k_moodThinkHard = 0, ///< As `k_moodThink`, before a louder crowd.
    k_moodLoseBig = 1,
    k_moodWinBig = 2,
    k_moodIdle = 3,
    k_moodThink = 4,
    k_moodLoseSmall = 5, ///< Once.
    k_moodWinSmall = 6,  ///< Once.
    k_moodWinMedium = 7, ///< Once.
    k_moodWaiting = 8,   ///< Looks like `k_moodIdle`.
    k_moodAnticipation = 9,
    k_moodClap = 10,
    k_moodPass = 11, ///< Once.
};
