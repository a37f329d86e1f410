#pragma once
// The built-in level lists of the three upgrade tracks (what the tracks use while no remote list
// is published): stamina 300 levels and income 200 levels as the tracks' generated lists, and
// accuracy 52 levels from 49 % up to 100 %.
#include "game/progression/UpgradeConfigSo.h"

[[nodiscard]] UpgradeConfigSo BuiltInUpgradeConfig();
