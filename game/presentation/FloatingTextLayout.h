#pragma once
// Says where on the screen the floating texts of a basket are drawn: the perfect text beside the
// hoop on the side with more room, the money text rising by the hoop on the other side (or under
// the perfect text when that side is too narrow), both inside the screen's safe margin and clear
// of the hoop and of each other. The texts keep their world objects (their components place, grow
// and hide them); only the drawing moves (cv::ui::Text::ScreenPlacement).
//
// The boxes are computed from the hoop's projected bounds every late frame, so a zone change or a
// camera move carries them along. Plain functions below do the geometry, so tests check it without
// a scene.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace cv {
class Camera;
class Transform;
}  // namespace cv

namespace cv::ui {
class Text;
}

class FloatingTextLayout : public cv::Component {
public:
    // The safe margin, as a share of the screen's shorter side.
    static constexpr float MARGIN = 0.04f;
    // The gap between the hoop and a text, the same share.
    static constexpr float GAP = 0.02f;
    // A side narrower than this share of the screen's width takes no text.
    static constexpr float MIN_SIDE = 0.22f;
    // The band a text is fitted in, as a share of sqrt(width x height).
    static constexpr float BAND_HEIGHT = 0.11f;
    // How far the money text rises over RISE_TIME seconds, the same share.
    static constexpr float RISE = 0.06f;
    static constexpr float RISE_TIME = 1.2f;

    // The hoop around its anchor (the board's face at the rim's height), metres: the board, and
    // the rim and net in front of it (towards the court, -z) with a ball dropping through.
    static constexpr glm::vec3 BOARD_MIN{-0.92f, -0.2f, 0.0f};
    static constexpr glm::vec3 BOARD_MAX{0.92f, 0.95f, 0.1f};
    static constexpr glm::vec3 NET_MIN{-0.4f, -0.7f, -0.75f};
    static constexpr glm::vec3 NET_MAX{0.4f, 0.1f, 0.0f};

    struct Boxes {
        cv::ui::Rect perfect;  // fractions of the screen, origin top-left, y down
        cv::ui::Rect money;
    };
    // The boxes for a hoop seen at `hoop` (pixels, y down) on a screen of `screen` pixels; `rise`
    // in [0, 1] lifts the money box. Both boxes lie inside the safe area, off the hoop, apart.
    [[nodiscard]] static Boxes Place(const cv::ui::Rect& hoop, glm::vec2 screen, float rise);
    // The hoop's bounds on the screen (pixels), from its anchor's world position.
    [[nodiscard]] static cv::ui::Rect HoopOnScreen(const cv::Camera& camera, glm::vec3 anchor,
                                                   glm::vec2 screen);

    // Scene values.
    cv::ui::Text* m_perfectText = nullptr;
    cv::ui::Text* m_moneyText = nullptr;
    int m_sortOrder = 0;

protected:
    void late_update() override;

private:
    float _moneyAge = 0.0f;
    bool _moneyShown = false;
};
