#pragma once
// The spawned court: registers with the level root and, when it starts, puts the state machine
// into the current level's intro state.
#include <memory>

#include "platform/core/component.h"

namespace cv {
class Material;
class Renderer;
}  // namespace cv

class Court : public cv::Component {
public:
    cv::Renderer* m_courtRenderer = nullptr;  // authored: its first material is the court's surface

    // Material slot 0 of the court renderer becomes `material` (team courts, environments).
    void SetCourtMaterial(std::shared_ptr<cv::Material> material);

protected:
    void awake() override;
    void start() override;
};
