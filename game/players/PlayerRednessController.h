#pragma once
// A spent-looking skin: from the red threshold (PlayerExhaustData::BeingRedStartTime) on, the
// character's skin turns from its own tone towards that tone flushed as exhaustion reaches the
// capacity. Pure red read as a rendering fault on arms, legs and face; a flush keeps the skin.
// The colour goes on a private copy of the skin (material slot 1 of the character's mesh), so
// other renderers that share the skin never change.
#include <algorithm>
#include <glm/glm.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/name_id.h"

class Player;
struct PlayerExhaustData;
namespace cv {
class Material;
class Renderer;
}  // namespace cv

class PlayerRednessController : public cv::Component {
public:
    static constexpr cv::NameId BaseColor = cv::name_id("_BaseColor");
    // The skin's material slot on the character's mesh.
    static constexpr std::size_t SKIN_SLOT = 1;
    // How a skin tone looks flushed: warmer red, less green and blue, so that light and dark
    // skins both redden and stay skin.
    [[nodiscard]] static constexpr glm::vec4 FlushedTone(glm::vec4 skin) {
        return {std::min(1.0f, skin.r * 1.1f + 0.06f), skin.g * 0.7f, skin.b * 0.68f, skin.a};
    }

    // Sets the red flag once exhaustion reaches the threshold.
    void MakePlayerRedIfThresholdPassed();
    // Clears it once rest brings exhaustion back to the threshold or below (the colour stays).
    void StopBeingRedAfterRest();
    // While red: the copy's colour from the start tone to its flushed tone by how far exhaustion
    // is past the threshold, and the copy into the skin slot.
    void SetMaterialRedness();
    // The copy back to the start tone.
    void ResetSkin();
    // Takes the character's mesh and copies its skin; without a mesh or a skin slot an error line
    // says so and the player never reddens.
    void InitMesh();

    [[nodiscard]] bool IsStartBeingRed() const { return _isStartBeingRed; }
    [[nodiscard]] glm::vec4 StartSkinTone() const { return _startSkinTone; }
    // The private skin, or null without one.
    [[nodiscard]] const std::shared_ptr<cv::Material>& CopySkinMaterial() const { return _copySkinMat; }

protected:
    void awake() override;

private:
    Player* _player = nullptr;
    const PlayerExhaustData* _playerExhaustData = nullptr;
    bool _isStartBeingRed = false;
    glm::vec4 _startSkinTone{1.0f};
    std::shared_ptr<cv::Material> _copySkinMat;
    cv::Renderer* _currentCharacterMesh = nullptr;
};
