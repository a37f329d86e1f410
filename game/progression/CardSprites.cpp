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
        shots.read(r);
        r.member("salary", salary);
        if (cover.empty()) r.fail("cover", "must name a picture");
        if (shots.poses.empty()) r.fail("poses", "must name at least one picture");
        if (salary < 0) r.fail("salary", "must not be negative");
    }
};

enum class Group { Rookie, Regular, Pro, Legend };

// Only the first member of a group has an entry of its own; the card shows no other.
Group GroupOf(PlayerCategory category) {
    switch (category) {
        case PlayerCategory::Regular1:
            return Group::Regular;
        case PlayerCategory::Pro1:
            return Group::Pro;
        case PlayerCategory::Legend1:
            return Group::Legend;
        default:
            return Group::Rookie;
    }
}

}  // namespace

int CardSprites::GetSalaryBasedOnCategory(PlayerCategory targetPlayerCategory) const {
    switch (GroupOf(targetPlayerCategory)) {
        case Group::Regular:
            return m_regularSalary;
        case Group::Pro:
            return m_proSalary;
        case Group::Legend:
            return m_legendSalary;
        case Group::Rookie:
            break;
    }
    return m_rookieSalary;
}

const std::string& CardSprites::GetCoverSpriteBasedOnCategory(PlayerCategory targetPlayerCategory) const {
    switch (GroupOf(targetPlayerCategory)) {
        case Group::Regular:
            return m_regularCard;
        case Group::Pro:
            return m_proCard;
        case Group::Legend:
            return m_legendCard;
        case Group::Rookie:
            break;
    }
    return m_rookieCard;
}

std::string CardSprites::GetSSSpriteBasedOnCategory(PlayerCategory targetPlayerCategory) const {
    const CardScreenShots* shots = &m_rookieSS;
    switch (GroupOf(targetPlayerCategory)) {
        case Group::Regular:
            shots = &m_regularSS;
            break;
        case Group::Pro:
            shots = &m_proSS;
            break;
        case Group::Legend:
            shots = &m_legendSS;
            break;
        case Group::Rookie:
            break;
    }
    const std::string* pose = RandomExtensions::GetRandom(shots->poses);
    return pose ? *pose : std::string{};
}

void CardSprites::read(cv::json::Reader& r) {
    const auto group = [&r](std::string_view name, std::string& cover, CardScreenShots& shots, int& salary) {
        CardGroup g{cover, shots, salary};
        if (!r.has(name)) {
            r.fail(name, "is missing");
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
