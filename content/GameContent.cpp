#include "content/GameContent.h"

#include <array>

#include "content/PlacementRecord.h"
#include "content/templates/Basketball.h"
#include "content/templates/Templates.h"
#include "platform/json/reader.h"
#include "platform/json/record.h"

namespace {

// A level piece: a template name and its placement, written flat in the level file.
struct HolderRecord : PlacementRecord {
    std::string templateName;

    void read(cv::json::Reader& r) {
        PlacementRecord::read(r);
        r.member("template", templateName);
    }
};

struct LevelRecord {
    std::string name;
    std::string introState;
    std::optional<HolderRecord> user;
    std::optional<HolderRecord> opponent;
    std::optional<HolderRecord> court;
    std::vector<HolderRecord> readables;

    void read(cv::json::Reader& r) {
        r.member("name", name);
        r.member("introState", introState);
        r.member("user", user);
        r.member("opponent", opponent);
        r.member("court", court);
        r.member("readables", readables);
    }
};

struct LevelsFile {
    std::vector<LevelRecord> levels;
    void read(cv::json::Reader& r) { r.member("levels", levels); }
};

struct StatesFile {
    std::string TrainingState = "TrainingState";
    std::string MatchState = "MatchState";
    std::string VersusState = "VersusState";
    std::string TrainingIntroState = "TrainingIntroState";
    std::string MatchIntroState = "MatchIntroState";
    std::string MatchFinishState = "MatchFinishState";

    void read(cv::json::Reader& r) {
        r.member("TrainingState", TrainingState);
        r.member("MatchState", MatchState);
        r.member("VersusState", VersusState);
        r.member("TrainingIntroState", TrainingIntroState);
        r.member("MatchIntroState", MatchIntroState);
        r.member("MatchFinishState", MatchFinishState);
    }
};

cv::Result<DataHolder> ToHolder(const HolderRecord& record, const std::string& where) {
    DataHolder holder;
    if (!record.templateName.empty()) {
        holder.prefab = cv::templates().find(record.templateName);
        if (!holder.prefab) return cv::Error{where + ": unknown template '" + record.templateName + "'"};
    }
    record.ApplyTo(holder);
    return holder;
}

}  // namespace

GameContent::GameContent() {
    gameMode.constantDataHolders = &constantDataHolders;
    gameScene = templates::GameScene(*this);
}

State* GameContent::FindState(std::string_view name) {
    for (State* s : std::array<State*, 6>{&trainingIntroState, &trainingState, &matchState, &versusState,
                                          &matchIntroState, &matchFinishState}) {
        if (s->Name() == name) return s;
    }
    return nullptr;
}

std::filesystem::path DefaultContentDir() {
    return COURTVALE_CONTENT_DIR;
}

cv::Result<std::unique_ptr<GameContent>> LoadGameContent(const std::filesystem::path& dataDir) {
    templates::RegisterAll();
    auto content = std::make_unique<GameContent>();
    content->constantDataHolders.m_userBall = cv::templates().find(templates::kUserBall);
    content->constantDataHolders.m_opponentBall = cv::templates().find(templates::kOpponentBall);

    const auto states = CV_TRY(cv::json::load_record<StatesFile>(dataDir / "states.json"));
    const std::pair<State**, const std::string*> wiring[] = {
        {&content->wiring.TrainingState, &states.TrainingState},
        {&content->wiring.MatchState, &states.MatchState},
        {&content->wiring.VersusState, &states.VersusState},
        {&content->wiring.TrainingIntroState, &states.TrainingIntroState},
        {&content->wiring.MatchIntroState, &states.MatchIntroState},
        {&content->wiring.MatchFinishState, &states.MatchFinishState},
    };
    for (const auto& [slot, name] : wiring) {
        *slot = content->FindState(*name);
        if (!*slot) return cv::Error{"states.json: unknown state '" + *name + "'"};
    }

    const auto levels = CV_TRY(cv::json::load_record<LevelsFile>(dataDir / "levels.json"));
    for (std::size_t i = 0; i < levels.levels.size(); ++i) {
        const LevelRecord& record = levels.levels[i];
        const std::string where = "levels.json: levels[" + std::to_string(i) + "]";
        auto level = std::make_unique<Level>();
        level->name = record.name;
        level->IntroState = content->FindState(record.introState);
        if (!level->IntroState) return cv::Error{where + ": unknown intro state '" + record.introState + "'"};
        const std::pair<const std::optional<HolderRecord>*, DataHolder*> holders[] = {
            {&record.user, &level->userDataHolder},
            {&record.opponent, &level->opponentDataHolder},
            {&record.court, &level->courtDataHolder},
        };
        for (const auto& [from, to] : holders) {
            if (!from->has_value()) continue;
            *to = CV_TRY(ToHolder(**from, where));
        }
        for (const HolderRecord& readable : record.readables) {
            level->readableDataHolders.push_back(CV_TRY(ToHolder(readable, where)));
        }
        content->levelList.levels.push_back(level.get());
        content->levels.push_back(std::move(level));
    }
    if (content->levelList.levels.size() < 2)
        return cv::Error{"levels.json: the level list needs the training and the match level"};

    content->cameras = CV_TRY(LoadCameraContent(dataDir / "camera_sections.json"));
    content->zones = CV_TRY(LoadZoneContent(dataDir / "zones.json"));
    content->environments = CV_TRY(LoadEnvironmentContent(dataDir / "environments.json", content->cameras));
    content->feedback = CV_TRY(LoadFeedbackContent(dataDir));
    content->league = CV_TRY(LoadLeagueContent(dataDir / "league.json"));
    return content;
}
