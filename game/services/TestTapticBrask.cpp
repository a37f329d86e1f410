/*
 * Plays a fixed run of light taps through TapticBrask, waiting before each one except the first.
 */
#include "game/services/TestTapticBrask.h"

#include "game/services/TapticBrask.h"

void TestTapticBrask::awake() {
    start_routine(Pattern());
}

cv::Routine TestTapticBrask::Pattern() {
    for (int i = 0; i < TAPS; ++i) {
        if (i > 0) co_await cv::WaitForSeconds{INTERVAL};
        TapticBrask::Light();
    }
}
