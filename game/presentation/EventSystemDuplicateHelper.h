#pragma once
// EventSystemDuplicateHelper: sits beside the event system that is to survive; when created it
// destroys the scene object of every other event system in the scene, so exactly one remains
// (scenes loaded on top of each other each bring one).
#include "platform/core/scene_object.h"

class EventSystemDuplicateHelper : public cv::Component {
protected:
    void awake() override;
};
