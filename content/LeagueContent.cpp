/*
 * Turns league.json into the team data, league and looks that the game uses. The records check
 * their own members while they are read; LeagueFile then checks what only the whole can show, such
 * as repeated ids and league teams without team data. CheckLeague holds the rules for the league
 * itself and stands outside the file records, so it can be called on a league from elsewhere. By
 * the time LoadLeagueContent copies the records into the content, the checks have passed and the
 * conversion needs none.
 */
#include "content/LeagueContent.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/MaterialRecord.h"
#include "game/league/OpponentTeamManager.h"
#include "platform/core/material.h"
#include "platform/json/record.h"

namespace {

// The uniforms the players can wear (UniformName's members).
constexpr std::array<std::string_view, 9> UNIFORM_NAMES = {
    "LA_Pumas",        "BostonGreenbulls", "NY_Falcons", "IllinoisWolves", "BayRidgeBeasts",
    "WisconsinVipers", "StateEmperors",    "NestGiants", "NoTeam",
};

struct TeamDataRecord {
    int teamId = 0;
    std::string name;
    std::string logo;
    std::string jersey;
    std::string uniformName = "NoTeam";
    std::vector<float> primaryColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<float> secondaryColor{0.0f, 0.0f, 0.0f, 1.0f};
    MaterialRecord courtMaterial;
    std::string teamBackground;

    void read(cv::json::Reader& r) {
        r.member("teamId", teamId);
        r.member("name", name);
        r.member("logo", logo);
        r.member("jersey", jersey);
        r.member("uniformName", uniformName);
        r.member("primaryColor", primaryColor);
        r.member("secondaryColor", secondaryColor);
        r.member("courtMaterial", courtMaterial);
        r.member("teamBackground", teamBackground);
        if (!r.ok()) return;
        // Asked for separately because MaterialRecord checks its name only when it is read; an
        // absent member would leave an unnamed material unnoticed.
        if (!r.has("courtMaterial")) return r.fail("courtMaterial", "every team needs a home court");
        if (name.empty()) return r.fail("name", "every team needs a name");
        if (std::find(UNIFORM_NAMES.begin(), UNIFORM_NAMES.end(), uniformName) == UNIFORM_NAMES.end())
            return r.fail("uniformName", "must name a uniform (LA_Pumas ... NestGiants, or NoTeam)");
        // Vec4 later takes four elements without looking at the size, so both colours have to pass
        // here. The second is checked only if the first passed, which keeps the first failure as
        // the one reported.
        CheckColor(r, "primaryColor", primaryColor);
        if (r.ok()) CheckColor(r, "secondaryColor", secondaryColor);
    }
};

struct VisualRecord {
    int id = 0;
    std::string sprite;
    int skinColor = 0;
    // Starts at 1 because hair has no 0 value, unlike skin.
    int hairColor = 1;

    void read(cv::json::Reader& r) {
        r.member("id", id);
        r.member("sprite", sprite);
        r.member("skinColor", skinColor);
        r.member("hairColor", hairColor);
        if (!r.ok()) return;
        // The ranges are enforced here because ToData casts the numbers straight to the enums.
        if (skinColor < 0 || skinColor > 2)
            return r.fail("skinColor", "must be 0 (none), 1 (white) or 2 (black)");
        if (hairColor < 1 || hairColor > 5)
            return r.fail("hairColor", "must be from 1 (black) to 5 (blonde)");
    }

    OpponentVisualData ToData() const {
        return {id, sprite, {static_cast<SkinColor>(skinColor), static_cast<HairColor>(hairColor)}};
    }
};

struct VisualsRecord {
    // Takes no part in the check for repeated ids, so its id may equal an opponent's.
    VisualRecord defaultData;
    std::vector<VisualRecord> opponents;

    void read(cv::json::Reader& r) {
        r.member("default", defaultData);
        r.member("opponents", opponents);
    }
};

struct LeagueFile {
    std::vector<TeamDataRecord> teams;
    // Starts as an explicitly empty list, so a league that reading leaves untouched is refused by
    // CheckLeague's first rule.
    OpponentTeams league{std::vector<OpponentTeam>{}};
    VisualsRecord opponentVisuals;

    void read(cv::json::Reader& r) {
        r.member("teams", teams);
        r.member("league", league);
        r.member("opponentVisuals", opponentVisuals);
        if (!r.ok()) return;
        if (teams.empty()) return r.fail("teams", "at least one team is needed");
        std::set<int> teamIds;
        for (const TeamDataRecord& t : teams) {
            // The second half of insert's result is false when the id was already in the set.
            if (!teamIds.insert(t.teamId).second)
                return r.fail("teams", "team id " + std::to_string(t.teamId) + " is given twice");
        }
        if (const cv::Status check = CheckLeague(league); !check) return r.fail("league", check.error());
        // Checked in this direction only: team data that no league team uses is accepted. It needs
        // the complete id set, so it follows the loop above.
        for (int i = 0; i < league.Length(); ++i) {
            if (!teamIds.count(league[i].teamId))
                return r.fail("league", "_opponentTeams[" + std::to_string(i) + "]: team id " +
                                            std::to_string(league[i].teamId) + " has no entry in teams");
        }
        // Only repeats are refused; whether a look's id belongs to an opponent in the league is
        // not checked.
        std::set<int> visualIds;
        for (const VisualRecord& v : opponentVisuals.opponents) {
            if (!visualIds.insert(v.id).second)
                return r.fail("opponentVisuals", "opponent " + std::to_string(v.id) + " has two looks");
        }
    }
};

}  // namespace

cv::Status CheckLeague(const OpponentTeams& league) {
    if (league.Length() == 0) return cv::Error{"the league needs at least one team"};
    // Lives outside the team loop, so ids are compared across the whole league. If id 7 stands in
    // the first and third teams, the failure names the player under _opponentTeams[2].
    std::set<int> ids;
    for (int t = 0; t < league.Length(); ++t) {
        const std::string team = "_opponentTeams[" + std::to_string(t) + "]";
        const std::vector<Opponent>& players = league[t].players;
        if (static_cast<int>(players.size()) != OpponentTeamManager::TEAM_SIZE)
            return cv::Error{team + ": a team has " + std::to_string(OpponentTeamManager::TEAM_SIZE) +
                             " opponents, found " + std::to_string(players.size())};
        for (std::size_t p = 0; p < players.size(); ++p) {
            const Opponent& o = players[p];
            const std::string where = team + ".players[" + std::to_string(p) + "]";
            if (o.id <= 0) return cv::Error{where + ": opponent ids start at 1"};
            if (!ids.insert(o.id).second)
                return cv::Error{where + ": opponent id " + std::to_string(o.id) + " is used twice"};
            // Both ends count: 0 and 100 pass, -1 and 101 fail.
            const auto inRange = [](int v) { return v >= 0 && v <= 100; };
            if (!inRange(o.stats.accuracy) || !inRange(o.stats.stamina))
                return cv::Error{where + ": accuracy and stamina must be from 0 to 100"};
        }
    }
    return {};
}

cv::Result<LeagueContent> LoadLeagueContent(const std::filesystem::path& file) {
    const auto records = CV_TRY(cv::json::load_record<LeagueFile>(file));
    LeagueContent content;
    // The targets are reached through the content's pointers, so returning the content moves the
    // pointers and leaves the filled objects in place.
    content.teams->OpponentTeams = records.league;
    for (const TeamDataRecord& t : records.teams) {
        OpponentTeamData data;
        data.teamId = t.teamId;
        data.name = t.name;
        data.logo = t.logo;
        data.jersey = t.jersey;
        data.uniformName = t.uniformName;
        data.primaryColor = Vec4(t.primaryColor);
        data.secondaryColor = Vec4(t.secondaryColor);
        data.courtMaterial = t.courtMaterial.Create();
        data.teamBackground = t.teamBackground;
        content.teams->_opponentTeamDatas.push_back(std::move(data));
    }
    content.visuals->_defaultData = records.opponentVisuals.defaultData.ToData();
    for (const VisualRecord& v : records.opponentVisuals.opponents)
        content.visuals->_opponentVisuals.push_back(v.ToData());
    return content;
}
