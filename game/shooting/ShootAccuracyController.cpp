/*
 * Looks up a shot number's remainder by 100 in a list of successes, so the pattern repeats every
 * 100 shots.
 */
#include "game/shooting/ShootAccuracyController.h"

#include <algorithm>

bool ShootAccuracyController::IsLucky(const std::vector<int>& successNumbers, int shotIndex) {
    // Shot 7 and shot 107 both look for 7, and shot 100 looks for 0.
    const int residue = shotIndex % 100;
    return std::find(successNumbers.begin(), successNumbers.end(), residue) != successNumbers.end();
}
