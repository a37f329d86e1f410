/*
 * Builds the content in two stages. The constructor makes one state per table row, links the game
 * mode to the ball holders and builds the scene; LoadGameContent then fills that object from the
 * data files, turning template and state names into pointers. Templates must be registered before
 * those names are looked up, and the states must exist before a level can refer to one. Vectors of
 * unique pointers own the states and levels, while the level list and the machine's slots hold
 * plain pointers to them.
 */
#include "content/GameContent.h"

#include <cassert>
#include <iterator>

#include "content/PlacementRecord.h"
#include "content/templates/Basketball.h"
#include "content/templates/Templates.h"
#include "game/game_flow/StateMachine.h"
#include "game/game_flow/TrainingIntroState.h"
#include "game/game_flow/TrainingState.h"
#include "platform/json/reader.h"
#include "platform/json/record.h"

namespace {

// --- The state table -----------------------------------------------------------------------------
// Where a state's name (as level files and reports call it) meets the machine's slot it fills and
// the class of its asset; read once, when the content is made. A state whose slot exists gets its
// class by putting Make<TheClass> in place of PlainState in its row; a new state is its class, a
// slot in StateMachine and a row here.

template <typename T>
std::unique_ptr<State> Make(std::string_view /*name*/) {
    // The class names itself, so the row's name is dropped here; the constructor's assert compares
    // the two.
    return std::make_unique<T>();
}

// A state that does nothing yet: the match flow's states until their classes join the game.
std::unique_ptr<State> PlainState(std::string_view name) {
    return std::make_unique<State>(std::string(name));
}

struct StateRow {
    std::string_view name;
    // A pointer to member: it names the slot without a machine, and WireStates applies it to the
    // one it is given.
    State* StateMachine::*slot;
    std::unique_ptr<State> (*make)(std::string_view name);
};

// The row order is also the order of GameContent::states, and WireStates pairs the two by index.
const StateRow kStateTable[] = {
    {"TrainingIntroState", &StateMachine::TrainingIntroState, Make<TrainingIntroState>},
    {"TrainingState", &StateMachine::TrainingState, Make<TrainingState>},
    {"MatchState", &StateMachine::MatchState, PlainState},
    {"VersusState", &StateMachine::VersusState, PlainState},
    {"MatchIntroState", &StateMachine::MatchIntroState, PlainState},
    {"MatchFinishState", &StateMachine::MatchFinishState, PlainState},
};

// --- Level files ---------------------------------------------------------------------------------

// A level piece: a template name and its placement, written flat in the level file.
struct HolderRecord : PlacementRecord {
    std::string templateName;

    void read(cv::json::Reader& r) {
        // Hides the base's read, so the base is called by hand; without it the placement would
        // keep its defaults. Both read the same JSON object, which is what makes the piece flat.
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

// An empty template name is no error: the holder then gets only its placement and keeps the prefab
// it was made with. A name that is given has to be registered.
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
    for (const StateRow& row : kStateTable) {
        states.push_back(row.make(row.name));
        assert(states.back()->Name() == row.name && "a state class names itself as its row does");
    }
    // The address stays good because the content can be neither copied nor assigned.
    gameMode.constantDataHolders = &constantDataHolders;
    // Built last, so the scene is handed a content whose states and game mode are in place. Levels
    // and the other file data are still empty at this point.
    gameScene = templates::GameScene(*this);
}

State* GameContent::FindState(std::string_view name) const {
    for (const auto& s : states) {
        if (s->Name() == name) return s.get();
    }
    return nullptr;
}

// Relies on the constructor having made the states in row order: i = 2 puts states[2] into the
// MatchState slot. The machine gets plain pointers, so this content must outlive its use of them.
void GameContent::WireStates(StateMachine& machine) const {
    for (std::size_t i = 0; i < std::size(kStateTable); ++i) machine.*kStateTable[i].slot = states[i].get();
}

std::filesystem::path DefaultContentDir() {
    return COURTVALE_CONTENT_DIR;
}

cv::Result<std::unique_ptr<GameContent>> LoadGameContent(const std::filesystem::path& dataDir) {
    templates::RegisterAll();
    auto content = std::make_unique<GameContent>();
    content->constantDataHolders.m_userBall = cv::templates().find(templates::kUserBall);
    content->constantDataHolders.m_opponentBall = cv::templates().find(templates::kOpponentBall);

    const auto levels = CV_TRY(cv::json::load_record<LevelsFile>(dataDir / "levels.json"));
    for (std::size_t i = 0; i < levels.levels.size(); ++i) {
        const LevelRecord& record = levels.levels[i];
        // Counts from 0 as the array does, so the second level reports as levels[1].
        const std::string where = "levels.json: levels[" + std::to_string(i) + "]";
        auto level = std::make_unique<Level>();
        level->name = record.name;
        level->IntroState = content->FindState(record.introState);
        if (!level->IntroState) return cv::Error{where + ": unknown intro state '" + record.introState + "'"};
        // Pairs each optional piece with the holder it fills, so the three share one loop; a piece
        // left out keeps the level's own holder untouched.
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
        // The plain pointer is taken before the move below, which leaves the local one null. The
        // level itself stays where it is when the owning vector grows.
        content->levelList.levels.push_back(level.get());
        content->levels.push_back(std::move(level));
    }
    if (content->levelList.levels.size() < 2)
        return cv::Error{"levels.json: the level list needs the training and the match level"};

    // The cameras are loaded before the environments, whose loader takes them as an argument.
    content->cameras = CV_TRY(LoadCameraContent(dataDir / "camera_sections.json"));
    content->zones = CV_TRY(LoadZoneContent(dataDir / "zones.json"));
    content->environments = CV_TRY(LoadEnvironmentContent(dataDir / "environments.json", content->cameras));
    content->feedback = CV_TRY(LoadFeedbackContent(dataDir));
    content->league = CV_TRY(LoadLeagueContent(dataDir / "league.json"));
    return content;
}
