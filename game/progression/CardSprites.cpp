/*
 * Loads the four card groups from JSON and answers lookups by player category. read() passes each
 * named group through a CardGroup, which checks it, and then copies it into the separate member
 * fields. The lookups all choose among those fields through Pick(), so cover, pose and salary
 * agree on the group.
 */
#include "game/progression/CardSprites.h"

#include <string_view>

#include "game/presentation/RandomExtensions.h"
#include "platform/json/reader.h"

namespace {

// One group as card.json writes it: {"cover": ..., "poses": [...], "salary": ...}.
struct CardGroup {
    std::string cover;
    CardScreenShots shots;
    int salary = 0;

    void read(cv::json::Reader& r) {
        r.member("cover", cover);
        // Reads from the same object, so "poses" sits beside "cover" and "salary" rather than in
        // an object of its own.
        shots.read(r);
        r.member("salary", salary);
        if (cover.empty()) r.fail("cover", "must name a picture");
        if (shots.poses.empty()) r.fail("poses", "must name at least one picture");
        if (salary < 0) r.fail("salary", "must not be negative");
    }
};

// The group's entry of the four: only the first member of a group has one of its own, since the
// card shows no other.
template <typename T>
const T& Pick(PlayerCategory category, const T& rookie, const T& regular, const T& pro, const T& legend) {
    // The result refers to one of the arguments, so callers must pass members and not temporaries:
    // the cover lookup hands the reference on to its own caller.
    switch (category) {
        case PlayerCategory::Regular1:
            return regular;
        case PlayerCategory::Pro1:
            return pro;
        case PlayerCategory::Legend1:
            return legend;
        default:
            return rookie;
    }
}

}  // namespace

int CardSprites::GetSalaryBasedOnCategory(PlayerCategory targetPlayerCategory) const {
    return Pick(targetPlayerCategory, m_rookieSalary, m_regularSalary, m_proSalary, m_legendSalary);
}

const std::string& CardSprites::GetCoverSpriteBasedOnCategory(PlayerCategory targetPlayerCategory) const {
    return Pick(targetPlayerCategory, m_rookieCard, m_regularCard, m_proCard, m_legendCard);
}

std::string CardSprites::GetSSSpriteBasedOnCategory(PlayerCategory targetPlayerCategory) const {
    const CardScreenShots& shots = Pick(targetPlayerCategory, m_rookieSS, m_regularSS, m_proSS, m_legendSS);
    // Null when the list is empty, which the return below turns into an empty name.
    const std::string* pose = RandomExtensions::GetRandom(shots.poses);
    return pose ? *pose : std::string{};
}

void CardSprites::read(cv::json::Reader& r) {
    const auto group = [&r](std::string_view name, std::string& cover, CardScreenShots& shots, int& salary) {
        // Starts from the current values, so whatever the reader leaves untouched is copied back
        // unchanged.
        CardGroup g{cover, shots, salary};
        if (!r.has(name)) {
            r.fail(name, "is missing");
            // An absent group keeps the fields it had.
            return;
        }
        r.member(name, g);
        cover = g.cover;
        shots = g.shots;
        salary = g.salary;
    };
    group("rookie", m_rookieCard, m_rookieSS, m_rookieSalary);
    group("regular", m_regularCard, m_regularSS, m_regularSalary);
    group("pro", m_proCard, m_proSS, m_proSalary);
    group("legend", m_legendCard, m_legendSS, m_legendSalary);
}
