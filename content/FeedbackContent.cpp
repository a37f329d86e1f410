/*
 * Loads the sounds and sprite names from two JSON files into one FeedbackContent and publishes its
 * sprite set through SpriteSoBase::Instance. Both files are parsed before anything is built, and
 * the instance is set only after the last check, so a failed load leaves the previous one in
 * place. The content must stay alive while the pointers from SoundList are in use.
 */
#include "content/FeedbackContent.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "platform/core/scene_object.h"
#include "platform/json/record.h"

namespace {

struct SoundRecord {
    std::string type;
    std::string clip;
    std::uint32_t seed = cv::synth::DEFAULT_SEED;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool music = false;
    bool multiple = false;

    void read(cv::json::Reader& r) {
        r.member("type", type);
        r.member("clip", clip);
        r.member("seed", seed);
        r.member("volume", volume);
        r.member("pitch", pitch);
        r.member("loop", loop);
        r.member("music", music);
        r.member("multiple", multiple);
        // The isfinite test is needed for NaN, which is neither below 0 nor above 1 and would pass
        // both comparisons; the pitch check below needs it likewise.
        if (!std::isfinite(volume) || volume < 0.0f || volume > 1.0f) r.fail("volume", "must be from 0 to 1");
        if (!std::isfinite(pitch) || pitch < cv::AudioSource::MIN_PITCH || pitch > cv::AudioSource::MAX_PITCH)
            r.fail("pitch", "must be from 0.01 to 3");
    }
};

struct SoundsFile {
    std::vector<SoundRecord> sounds;
    void read(cv::json::Reader& r) { r.member("sounds", sounds); }
};

struct SpritesFile {
    std::vector<std::string> sprites;
    void read(cv::json::Reader& r) { r.member("sprites", sprites); }
};

}  // namespace

FeedbackContent::~FeedbackContent() {
    // A moved-from content has a null sprites pointer, so destroying it leaves the instance alone;
    // so does destroying a content whose set a later load has replaced.
    if (sprites && SpriteSoBase::Instance == sprites.get()) SpriteSoBase::Instance = nullptr;
}

std::vector<const Sounds*> FeedbackContent::SoundList() const {
    std::vector<const Sounds*> list;
    list.reserve(sounds.size());
    for (const auto& s : sounds) list.push_back(s.get());
    return list;
}

cv::Result<FeedbackContent> LoadFeedbackContent(const std::filesystem::path& dataDir) {
    const auto soundsFile = CV_TRY(cv::json::load_record<SoundsFile>(dataDir / "sounds.json"));
    const auto spritesFile = CV_TRY(cv::json::load_record<SpritesFile>(dataDir / "sprites.json"));

    FeedbackContent content;
    std::map<std::pair<std::string, std::uint32_t>, cv::synth::ClipPtr> clips;
    for (std::size_t i = 0; i < soundsFile.sounds.size(); ++i) {
        const SoundRecord& record = soundsFile.sounds[i];
        // The quote is left open for each message to close after the member name, as in
        // sounds.json: member 'sounds[2].type'.
        const std::string where = "sounds.json: member 'sounds[" + std::to_string(i) + "]";
        const auto type = SoundManager::ParseAudioType(record.type);
        if (!type) return cv::Error{where + ".type': unknown sound type '" + record.type + "'"};
        for (const auto& earlier : content.sounds) {
            if (earlier->Type == *type)
                return cv::Error{where + ".type': '" + record.type + "' is listed twice"};
        }
        // Indexing the map adds a null clip for a new name and seed, and the reference lets the
        // code below fill that slot. The same clip name with seeds 1 and 2 makes two clips; with
        // seed 1 both times, the second sound finds the slot filled and skips the synthesis.
        cv::synth::ClipPtr& clip = clips[{record.clip, record.seed}];
        if (!clip) {
            auto made = cv::synth::make(record.clip, record.seed);
            if (!made) return cv::Error{where + ".clip': " + made.error()};
            clip = std::move(made).value();
        }
        auto sound = std::make_unique<Sounds>();
        sound->Type = *type;
        sound->Audio = clip;
        sound->Volume = record.volume;
        sound->Pitch = record.pitch;
        sound->IsLoop = record.loop;
        sound->IsMusic = record.music;
        sound->IsMultiple = record.multiple;
        content.sounds.push_back(std::move(sound));
    }

    for (const std::string& sprite : spritesFile.sprites) content.sprites->Add(sprite);
    SpriteSoBase::Instance = content.sprites.get();

    content.audioSourceTemp = {"AudioSourceTemp",
                               [](cv::SceneObject& root) { root.add_component<cv::AudioSource>(); }};
    return content;
}
