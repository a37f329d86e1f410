/*
 * Fills in states that the content already holds instead of making new ones. The whole file is
 * read first; then each state is found by name and class, and its camera name is exchanged for a
 * section pointer. The sections belong to the camera content, which must outlive the states' use
 * of them. An error part way leaves the states handled before it already changed.
 */
#include "content/MatchContent.h"

#include <string>

#include "content/CameraContent.h"
#include "content/GameContent.h"
#include "content/PlacementRecord.h"
#include "game/game_flow/MatchIntroState.h"
#include "game/game_flow/MatchState.h"
#include "game/game_flow/VersusState.h"
#include "platform/json/record.h"

namespace {

struct VersusRecord {
    std::string camera;
    PlacementRecord user;
    PlacementRecord opponent;

    void read(cv::json::Reader& r) {
        r.member("camera", camera);
        r.member("user", user);
        r.member("opponent", opponent);
    }
};

struct ViewRecord {
    std::string camera;
    void read(cv::json::Reader& r) { r.member("camera", camera); }
};

struct MatchStatesFile {
    VersusRecord versus;
    ViewRecord intro;
    ViewRecord gameplay;

    void read(cv::json::Reader& r) {
        r.member("VersusState", versus);
        r.member("MatchIntroState", intro);
        r.member("MatchState", gameplay);
    }
};

// The cast gives null both for a name that is not found and for a state of another class, so one
// test covers the two.
template <typename T>
cv::Result<T*> StateOf(const GameContent& content, const char* name, const std::string& where) {
    auto* state = dynamic_cast<T*>(content.FindState(name));
    if (!state) return cv::Error{where + ": the state table holds no " + name + " of that class"};
    return state;
}

// Turns a missing section into an error that says which member asked for it, so no state is given
// a null view.
cv::Result<const CameraSection*> Section(const CameraContent& cameras, const std::string& name,
                                         const std::string& where) {
    const CameraSection* section = cameras.Find(name);
    if (!section) return cv::Error{where + ": no camera section is named '" + name + "'"};
    return section;
}

}  // namespace

cv::Result<void> LoadMatchStates(const std::filesystem::path& file, const CameraContent& cameras,
                                 GameContent& content) {
    const auto records = CV_TRY(cv::json::load_record<MatchStatesFile>(file));
    // Only the file name goes into messages, which then begin like match_states.json:
    // VersusState.camera.
    const std::string where = file.filename().string();

    VersusState* versus = CV_TRY(StateOf<VersusState>(content, "VersusState", where));
    versus->m_versusCamSection =
        CV_TRY(Section(cameras, records.versus.camera, where + ": VersusState.camera"));
    records.versus.user.ApplyTo(versus->m_userDataHolder);
    records.versus.opponent.ApplyTo(versus->m_opponentDataHolder);

    MatchIntroState* intro = CV_TRY(StateOf<MatchIntroState>(content, "MatchIntroState", where));
    intro->m_introCam = CV_TRY(Section(cameras, records.intro.camera, where + ": MatchIntroState.camera"));

    MatchState* match = CV_TRY(StateOf<MatchState>(content, "MatchState", where));
    match->m_gameplayCamSection =
        CV_TRY(Section(cameras, records.gameplay.camera, where + ": MatchState.camera"));
    return {};
}
