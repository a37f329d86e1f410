#pragma once
// The ordered stops of a waypoint camera.
#include <vector>

class WaypointSO;

class WaypointContainerSO {
public:
    std::vector<WaypointSO*> WaypointList;
};
