#pragma once
// Internal to platform/physics: turns the Bullet manifolds after a step into this step's contact
// events, by comparing the touching pairs with those of the step before.
//
// Touching: a trigger pair while some contact point lies at distance <= 0; a solid pair from the
// step a point reaches distance <= 0 for as long as its manifold keeps points (Bullet drops them
// about 2 cm apart), so a resting ball does not flicker in and out of contact.
// Events: trigger enter for a new trigger pair, stay for one that touched in the step before too,
// exit for one that stopped; collision enter for a new solid pair. Ordered by kind (enter, stay,
// exit, collision enter), then by the two collider ids.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

class btDispatcher;

namespace cv {

class Collider;
class ContactRules;

struct ContactEvent {
    enum class Kind : std::uint8_t { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

    Kind kind = Kind::TriggerEnter;
    Collider* a = nullptr;  // the lower id
    Collider* b = nullptr;
    std::uint32_t serial_a = 0;
    std::uint32_t serial_b = 0;
    glm::vec3 point{0.0f};
    glm::vec3 normal_to_a{0.0f};  // from b towards a
    glm::vec3 velocity_a{0.0f};   // before the step
    glm::vec3 velocity_b{0.0f};
    float impulse = 0.0f;
    int contact_count = 0;
};

class ContactTracker {
public:
    ContactTracker();

    void update(btDispatcher& dispatcher, const ContactRules& rules);
    // Valid until the next update.
    const std::vector<ContactEvent>& events() const { return events_; }
    // A collider that leaves the world takes its pairs along, without exit events.
    void forget(const Collider& collider);
    std::size_t touching_count() const { return previous_.size(); }

private:
    struct Pair {
        std::uint32_t id_a = 0;
        std::uint32_t id_b = 0;
        bool trigger = false;
        float distance = 0.0f;  // the deepest point's
        ContactEvent contact;   // kind unset
    };
    static bool key_less(const Pair& x, const Pair& y);
    const Pair* find_previous(const Pair& key) const;

    std::vector<Pair> previous_;
    std::vector<Pair> current_;
    std::vector<ContactEvent> events_;
};

}  // namespace cv
