// The sound manager's pool, switches, variants and remote tuning, and the authored sound list.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "content/FeedbackContent.h"
#include "content/GameContent.h"
#include "feedback_fixture.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/services/SoundManager.h"
#include "game/services/Sounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"

namespace feedback_test {
namespace {

using AudioType = SoundManager::AudioType;

// Makes a 440 Hz sine of the given length at 0.3 amplitude. The sample count is seconds times the
// sample rate, rounded down. The result of from_floats is dereferenced unchecked, so the arguments
// must be ones it accepts. Each call creates a separate clip object, which matters because the
// manager matches players to sounds by clip.
std::shared_ptr<const cv::AudioClip> Tone(double seconds, std::string name) {
    std::vector<float> s(static_cast<std::size_t>(seconds * cv::AudioClip::SAMPLE_RATE));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<float>(0.3 * std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) /
                                                 cv::AudioClip::SAMPLE_RATE));
    return std::make_shared<const cv::AudioClip>(*cv::AudioClip::from_floats(std::move(name), std::move(s)));
}

// Gives each test a small list of authored sounds and a player template, from which MakeManager
// builds a running manager. Tests then send requests and read the manager's pool of players: its
// size, and each player's clip, time, pitch, volume and playing state. The fixture owns the sounds
// and the template; the manager holds plain pointers to them.
class SoundTest : public FeedbackTest {
protected:
    // The returned reference stays valid as more sounds are added, because the vector holds
    // pointers and the sounds themselves do not move. Volume 0.5 and pitch 1.0 are the base values
    // that the variant tests work from.
    Sounds& Add(AudioType type, double seconds, bool multiple = false, bool music = false,
                bool loop = false) {
        auto sound = std::make_unique<Sounds>();
        sound->Type = type;
        sound->Audio = Tone(seconds, std::string(SoundManager::AudioTypeName(type)));
        sound->Volume = 0.5f;
        sound->Pitch = 1.0f;
        sound->IsMultiple = multiple;
        sound->IsMusic = music;
        sound->IsLoop = loop;
        sounds_.push_back(std::move(sound));
        return *sounds_.back();
    }

    // Authored first, then woken, as a template copy is.
    SoundManager& MakeManager(const std::string& name = "SoundManager", bool withTemplate = true) {
        cv::SceneObject& o = scene().create_object(name);
        // Kept inactive so that adding the component does not wake it before its template and
        // sound list are filled in.
        o.set_active(false);
        auto& manager = o.add_component<SoundManager>();
        // A null template leaves the manager with nothing to make players from, which the
        // authoring fault test needs.
        manager.AudioSourceTemp = withTemplate ? &temp_ : nullptr;
        for (const auto& s : sounds_) manager.m_sounds.push_back(s.get());
        o.set_active(true);
        return manager;
    }

    // Order and length both matter to the tests: Board comes first and is read as sounds_[0], and
    // the swish lasts just 0.1 s so that it ends quickly. Of the effects, BounceSoft alone may
    // overlap itself.
    void SetUp() override {
        Add(AudioType::Board, 1.0);
        Add(AudioType::BounceSoft, 1.0, true);
        Add(AudioType::SuccessNetSwish, 0.1);
        Add(AudioType::ParkAmbiance, 2.0, false, true, true);
        Add(AudioType::MatchAmbiance, 2.0, false, true, true);
    }
    // Instance is static and outlives the scene; if it were left set, the next test's manager
    // would take itself for a second one and be removed.
    void TearDown() override { SoundManager::Instance = nullptr; }

    int Playing(const SoundManager& m) const {
        int n = 0;
        for (std::size_t i = 0; i < m.PoolSize(); ++i) n += m.PoolPlayer(i)->is_playing() ? 1 : 0;
        return n;
    }
    // Null when no player in the pool holds this sound. A stopped player still holds its clip and
    // is found.
    cv::AudioSource* PlayerOf(SoundManager& m, AudioType type) { return m.FindExistAudioSource(type); }

    std::vector<std::unique_ptr<Sounds>> sounds_;
    cv::Template temp_{"AudioSourceTemp",
                       [](cv::SceneObject& root) { root.add_component<cv::AudioSource>(); }};
};

TEST_F(SoundTest, ANonMultipleSoundRestartsOnItsOwnPlayer) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::Board);
    RunFor(0.3);
    ASSERT_EQ(m.PoolSize(), 1u);
    // The tolerance of 0.03 s covers whole frames not adding up to exactly 0.3 s.
    EXPECT_NEAR(m.PoolPlayer(0)->time(), 0.3, 0.03);

    m.PlaySound(AudioType::Board);
    EXPECT_EQ(m.PoolSize(), 1u) << "no second player";
    EXPECT_TRUE(m.PoolPlayer(0)->is_playing());
    // The position was near 0.3 s before the second request, so a value below 0.02 s can only mean
    // a restart.
    EXPECT_LT(m.PoolPlayer(0)->time(), 0.02) << "restarted from the beginning";
}

TEST_F(SoundTest, AMultipleSoundTakesAnotherPlayerOnlyWhileItsCopyPlays) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::BounceSoft);
    Frame();
    m.PlaySound(AudioType::BounceSoft);
    // The first copy lasts 1 s and has played for one frame, so it is busy and the second request
    // needs its own player.
    EXPECT_EQ(m.PoolSize(), 2u);
    EXPECT_EQ(Playing(m), 2);

    // Both run out; the next two requests reuse them instead of growing the pool.
    RunFor(1.2);
    // The tones last 1 s and 1.2 s have passed, so both players are idle but still in the pool.
    ASSERT_EQ(Playing(m), 0);
    m.PlaySound(AudioType::BounceSoft);
    m.PlaySound(AudioType::BounceSoft);
    EXPECT_EQ(m.PoolSize(), 2u);
    EXPECT_EQ(Playing(m), 2);
    // Every player busy: a third one is made.
    m.PlaySound(AudioType::BounceSoft);
    EXPECT_EQ(m.PoolSize(), 3u);
    EXPECT_EQ(Playing(m), 3);
}

TEST_F(SoundTest, AnIdlePlayerOfAnotherSoundIsReconfiguredBeforeThePoolGrows) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::SuccessNetSwish);
    // Twice the length of the 0.1 s swish, so its player is idle by now.
    RunFor(0.2);
    ASSERT_EQ(Playing(m), 0);
    m.PlaySound(AudioType::Board);
    ASSERT_EQ(m.PoolSize(), 1u);
    // Compares clip pointers: the one player has given up the swish and now holds Board's own clip
    // object.
    EXPECT_EQ(m.PoolPlayer(0)->clip(), sounds_[0]->Audio);
    EXPECT_TRUE(m.PoolPlayer(0)->is_playing());
}

TEST_F(SoundTest, PitchAndVolumeVariants) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*play)(SoundManager&);
        float pitch;
        float volume;
    };
    // The volume argument scales the authored volume instead of replacing it: 0.5 times 0.4 gives
    // 0.2. The pitch request leaves the volume at 0.5, and the volume request leaves the pitch at
    // 1.0.
    const Case cases[] = {
        {"plain", [](SoundManager& m) { m.PlaySound(AudioType::Board); }, 1.0f, 0.5f},
        {"pitch", [](SoundManager& m) { m.PlaySound(AudioType::Board, 1.3f); }, 1.3f, 0.5f},
        {"volume", [](SoundManager& m) { m.PlaySoundWithVolume(AudioType::Board, 0.4f); }, 1.0f, 0.2f},
    };
    for (const Case& c : cases) {
        SoundManager& m = MakeManager(c.name);
        c.play(m);
        ASSERT_EQ(m.PoolSize(), 1u) << c.name;
        EXPECT_FLOAT_EQ(m.PoolPlayer(0)->pitch(), c.pitch) << c.name;
        EXPECT_FLOAT_EQ(m.PoolPlayer(0)->volume(), c.volume) << c.name;
        // Each case needs a manager with an empty pool, since a player that already holds Board
        // would keep the pitch and volume of the case before. Clearing Instance lets the next
        // manager take its place, and the frame completes the removal.
        scene().destroy(m.object());
        SoundManager::Instance = nullptr;
        Frame();
    }
}

TEST_F(SoundTest, AReusedPlayerKeepsTheSettingsOfItsLastRequest) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::Board, 0.8f);
    m.PlaySound(AudioType::Board);
    // The second request names no pitch, yet the player does not go back to the authored 1.0.
    EXPECT_FLOAT_EQ(m.PoolPlayer(0)->pitch(), 0.8f) << "the player holding the sound is used unchanged";
}

TEST_F(SoundTest, TheSoundSwitchGatesEffectsAndNotMusic) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::Board);
    // Started after the first request, so it counts error lines only from the switched-off part.
    cv::log::Capture capture;
    m.SetSoundActive(false);
    EXPECT_TRUE(PlayerOf(m, AudioType::Board)->is_playing()) << "sounds already playing go on";
    m.PlaySound(AudioType::BounceSoft);
    // Board is still playing, so a request that got through would have needed a second player.
    EXPECT_EQ(m.PoolSize(), 1u) << "ignored";
    m.PlayIngameMusic();
    EXPECT_TRUE(PlayerOf(m, AudioType::ParkAmbiance)->is_playing()) << "music obeys its own switch";
    EXPECT_EQ(capture.count(cv::log::Level::Error), 0u) << "a switched-off request is ignored without a word";
}

TEST_F(SoundTest, TheStoredSwitchesApplyWhenTheManagerStarts) {
    // Written before the manager exists, because the switches are read from the store when it
    // starts.
    store().set_int("Sound", 0);
    store().set_int("Music", 7);  // anything but 1 reads as off
    SoundManager& m = MakeManager();
    EXPECT_FALSE(m.IsSoundOn());
    EXPECT_FALSE(m.IsMusicOn());
    m.PlayIngameMusic();
    m.PlaySound(AudioType::Board);
    // An ignored request does not even create a player.
    EXPECT_EQ(m.PoolSize(), 0u);
}

// Adds a state machine with four states, because turning music on picks the track from the current
// state. The states belong to the fixture, and the machine holds pointers to them.
class MusicSwitchTest : public SoundTest {
protected:
    void SetUp() override {
        // The base set-up has to run too, as it authors the two ambience sounds these tests listen
        // for.
        SoundTest::SetUp();
        machine_ = &scene().create_object("StateMachine").add_component<StateMachine>();
        machine_->TrainingState = &training_;
        machine_->MatchState = &match_;
        machine_->MatchIntroState = &intro_;
        machine_->MatchFinishState = &finish_;
    }
    void TearDown() override {
        // The base clears the sound manager's Instance; the state machine has a static one of its
        // own, cleared next.
        SoundTest::TearDown();
        StateMachine::Instance = nullptr;
    }
    bool Plays(SoundManager& m, AudioType type) {
        cv::AudioSource* p = PlayerOf(m, type);
        // No player holding the sound counts as not playing, so this can be asked before the music
        // was ever started.
        return p && p->is_playing();
    }

    State training_{"TrainingState"};
    State match_{"MatchState"};
    State intro_{"MatchIntroState"};
    State finish_{"MatchFinishState"};
    StateMachine* machine_ = nullptr;
};

TEST_F(MusicSwitchTest, SwitchingMusicFollowsTheCurrentState) {
    SoundManager& m = MakeManager();
    struct Case {
        State* state;
        bool park;
        bool arena;
    };
    // Training brings the park ambience and the match brings the arena one; the intro and the
    // finish bring neither, even though the switch is on.
    const Case cases[] = {
        {&training_, true, false},
        {&match_, false, true},
        {&intro_, false, false},
        {&finish_, false, false},
    };
    for (const Case& c : cases) {
        machine_->SetState(c.state);
        // Off comes first so that music started by the case before is gone; what plays after
        // switching on then depends on this state alone.
        m.SetMusicActive(false);
        EXPECT_FALSE(Plays(m, AudioType::ParkAmbiance)) << c.state->Name();
        EXPECT_FALSE(Plays(m, AudioType::MatchAmbiance)) << c.state->Name();
        m.SetMusicActive(true);
        EXPECT_EQ(Plays(m, AudioType::ParkAmbiance), c.park) << c.state->Name();
        EXPECT_EQ(Plays(m, AudioType::MatchAmbiance), c.arena) << c.state->Name();
    }
}

TEST_F(MusicSwitchTest, TrainingMusicStopsAtOnceAndComesBack) {
    SoundManager& m = MakeManager();
    machine_->SetState(&training_);
    m.PlayIngameMusic();
    RunFor(0.5);
    ASSERT_TRUE(Plays(m, AudioType::ParkAmbiance));
    m.SetMusicActive(false);
    // No frame runs between the switch and this check, so the stop has to be immediate and not a
    // fade.
    EXPECT_FALSE(Plays(m, AudioType::ParkAmbiance));
    m.PlayIngameMusic();
    EXPECT_FALSE(Plays(m, AudioType::ParkAmbiance)) << "music requests are ignored while off";
    // The ignored request was not queued: the music returns because the switch goes on during
    // training.
    m.SetMusicActive(true);
    EXPECT_TRUE(Plays(m, AudioType::ParkAmbiance));
    // The clip lasts 2 s, so after 3 s it could not still be playing without the loop.
    RunFor(3.0);
    EXPECT_TRUE(Plays(m, AudioType::ParkAmbiance)) << "the ambience loops";
}

TEST_F(SoundTest, MutingReachesOnlyThePlayersThatExistThen) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::Board);
    // Acts on the players in the pool at this moment and leaves no lasting setting for later ones.
    m.MuteAudios();
    EXPECT_TRUE(m.PoolPlayer(0)->mute());
    m.PlaySound(AudioType::BounceSoft);  // the only player is busy: a new one
    ASSERT_EQ(m.PoolSize(), 2u);
    EXPECT_FALSE(m.PoolPlayer(1)->mute()) << "made after the mute";
    m.UnmuteAudios();
    EXPECT_FALSE(m.PoolPlayer(0)->mute());
}

TEST_F(SoundTest, StoppingPausingAndFading) {
    SoundManager& m = MakeManager();
    m.PlaySound(AudioType::Board);
    m.PauseSound(AudioType::Board);
    EXPECT_TRUE(m.PoolPlayer(0)->is_paused());
    // The player was paused, so the sound is requested again before the fade.
    m.PlaySound(AudioType::Board);
    // Fades towards volume 0.1 over 0.3 s. The check at 0.15 s asks only for a value strictly
    // between 0.1 and the authored 0.5, so it does not depend on the curve.
    m.DoFadeout(AudioType::Board, 0.1f, 0.3f);
    RunFor(0.15);
    const float mid = m.PoolPlayer(0)->volume();
    EXPECT_LT(mid, 0.5f);
    EXPECT_GT(mid, 0.1f);
    // Now 0.45 s after the start, well past the end of the 0.3 s fade.
    RunFor(0.3);
    EXPECT_FLOAT_EQ(m.PoolPlayer(0)->volume(), 0.5f) << "the volume comes back once the fade ends";
    m.StopSound(AudioType::Board);
    EXPECT_FALSE(m.PoolPlayer(0)->is_playing());
    m.StopSound(AudioType::BounceSoft);  // nothing holds it: nothing happens
}

TEST_F(SoundTest, UpdatingTheTrainingMusicStopsTheOldOne) {
    SoundManager& m = MakeManager();
    m.PlayIngameMusic();
    m.UpdateInGameMusic(AudioType::MatchAmbiance);
    // The stopped player keeps its clip, which is why it is still found here and can be
    // dereferenced.
    EXPECT_FALSE(PlayerOf(m, AudioType::ParkAmbiance)->is_playing());
    EXPECT_EQ(m.CurrentMusicType(), AudioType::MatchAmbiance);
    // Null, not just idle: the update changed which music is current without giving any player the
    // new clip. The next music request does that.
    EXPECT_EQ(PlayerOf(m, AudioType::MatchAmbiance), nullptr) << "the new one is not started";
    m.PlayIngameMusic();
    EXPECT_TRUE(PlayerOf(m, AudioType::MatchAmbiance)->is_playing());
}

TEST_F(SoundTest, AuthoringFaultsAreErrorLinesAndNothingPlays) {
    SoundManager& m = MakeManager("WithTemplate");
    {
        cv::log::Capture capture;
        // Neither Buzzer nor Buy is among the sounds of SetUp, so playing one and stopping the
        // other each log an error. Stopping a listed sound that no player holds is different and
        // has no effect.
        m.PlaySound(AudioType::Buzzer);
        m.StopSound(AudioType::Buy);
        EXPECT_EQ(capture.count(cv::log::Level::Error), 2u);
        EXPECT_TRUE(capture.contains(SoundManager::NO_ASSET_ERROR, cv::log::Level::Error));
        EXPECT_EQ(m.PoolSize(), 0u);
    }
    scene().destroy(m.object());
    SoundManager::Instance = nullptr;
    // Board has its asset this time, so the error comes from the next step, getting a player. The
    // separate capture keeps it apart from the two errors above.
    SoundManager& bare = MakeManager("WithoutTemplate", false);
    cv::log::Capture capture;
    bare.PlaySound(AudioType::Board);
    EXPECT_TRUE(capture.contains(SoundManager::NO_PLAYER_ERROR, cv::log::Level::Error));
    EXPECT_EQ(bare.PoolSize(), 0u);
}

TEST_F(SoundTest, ASecondManagerRemovesItself) {
    SoundManager& first = MakeManager("First");
    SoundManager& second = MakeManager("Second");
    EXPECT_EQ(SoundManager::Instance, &first);
    // Read before any frame runs, while the removed manager is only marked and not yet freed.
    EXPECT_TRUE(second.destroyed());
}

TEST_F(SoundTest, AudibleBouncesComeFromTheRemoteValueTruncated) {
    struct Case {
        const char* remote;  // nullptr: no remote value
        int bounces;
        bool error;
    };
    // The fraction is cut towards zero, so 2.9 gives 2 and -1.5 gives -1, not -2. A value too
    // large for an int is held at INT_MAX. With no remote value the default of 2 applies silently;
    // text that is not a number also gives 2 but logs an error.
    const Case cases[] = {
        {nullptr, 2, false}, {"2.9", 2, false},        {"0", 0, false},   {"5", 5, false},
        {"-1.5", -1, false}, {"1e20", INT_MAX, false}, {"lots", 2, true},
    };
    for (const Case& c : cases) {
        // Cleared on each pass so that the value of an earlier case cannot leak into the next.
        cv::sdk::services().remote_config.clear();
        // The manager reads the value as it starts, so it has to be set before MakeManager.
        if (c.remote) cv::sdk::services().remote_config.set("bounce_count_with_sound_v1.0", c.remote);
        cv::log::Capture capture;
        SoundManager& m = MakeManager();
        EXPECT_EQ(m.BounceCountWithSound(), c.bounces) << (c.remote ? c.remote : "none");
        EXPECT_EQ(capture.count(cv::log::Level::Error) > 0, c.error) << (c.remote ? c.remote : "none");
        scene().destroy(m.object());
        SoundManager::Instance = nullptr;
    }
}

TEST(SoundList, EveryPlayedSoundHasAnAssetAndTheSwishesDiffer) {
    // Loads the real content folder, so this test guards the shipped sound list and not a made-up
    // one.
    auto loaded = LoadFeedbackContent(DefaultContentDir());
    ASSERT_TRUE(loaded) << loaded.error();
    const FeedbackContent& content = *loaded;
    // A set, because only the presence of a type matters, not its place in the list.
    std::set<AudioType> types;
    const Sounds* perfect = nullptr;
    const Sounds* success = nullptr;
    for (const Sounds* s : content.SoundList()) {
        ASSERT_TRUE(s->Audio);
        types.insert(s->Type);
        if (s->Type == AudioType::PerfectNetSwish) perfect = s;
        if (s->Type == AudioType::SuccessNetSwish) success = s;
        if (s->Type == AudioType::ParkAmbiance || s->Type == AudioType::MatchAmbiance) {
            // Both ambiences need both flags: IsMusic puts them under the music switch, and IsLoop
            // keeps them going past the clip's end.
            EXPECT_TRUE(s->IsMusic && s->IsLoop) << SoundManager::AudioTypeName(s->Type);
        }
    }
    for (AudioType played : {AudioType::Buzzer, AudioType::PerfectNetSwish, AudioType::BounceSoft,
                             AudioType::BounceMid, AudioType::BounceHeavy, AudioType::Board, AudioType::Buy,
                             AudioType::SuccessNetSwish, AudioType::ParkAmbiance, AudioType::MatchAmbiance}) {
        EXPECT_TRUE(types.count(played)) << SoundManager::AudioTypeName(played);
    }
    // Both must have been found in the list before the comparison below dereferences them.
    ASSERT_TRUE(perfect && success);
    // Players are matched by clip: the perfect swish (played at the streak's pitch) must not lend
    // its player to the plain one.
    EXPECT_NE(perfect->Audio, success->Audio);
}

TEST(SoundList, BadFilesFailWithTheFileAndMember) {
    struct Case {
        const char* sounds;
        const char* message;
    };
    // Each row breaks one thing: an unknown type or clip, a volume, pitch or seed that is refused,
    // a type given twice, a list that is not an array, and JSON that stops early. The message is
    // just a fragment that the error has to contain.
    const Case cases[] = {
        {R"({"sounds": [{"type": "Horn", "clip": "buzzer"}]})", "unknown sound type"},
        {R"({"sounds": [{"type": "Buzzer", "clip": "kazoo"}]})", "sounds[0].clip"},
        {R"({"sounds": [{"type": "Buzzer", "clip": "buzzer", "volume": 2}]})", "volume"},
        {R"({"sounds": [{"type": "Buzzer", "clip": "buzzer", "pitch": 0}]})", "pitch"},
        {R"({"sounds": [{"type": "Buy", "clip": "buy"}, {"type": "Buy", "clip": "buy"}]})", "listed twice"},
        {R"({"sounds": [{"type": "Buy", "clip": "buy", "seed": -1}]})", "seed"},
        {R"({"sounds": "none"})", "sounds"},
        {R"({"sounds": [)", "malformed"},
    };
    for (const Case& c : cases) {
        TempFolder dir("sounds");
        write_bytes(dir / "sounds.json", c.sounds);
        // A valid sprite file, so that the failure can come only from sounds.json.
        write_bytes(dir / "sprites.json", R"({"sprites": []})");
        auto loaded = LoadFeedbackContent(dir.path());
        ASSERT_FALSE(loaded) << c.sounds;
        // The error has to name the file as well as the fault, so that an author can find the
        // entry.
        EXPECT_NE(loaded.error().find("sounds.json"), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.message), std::string::npos) << loaded.error();
    }
}

TEST(SoundList, SoundsNamingTheSameClipAndSeedShareIt) {
    TempFolder dir("sounds");
    // Two sounds agree on clip and seed, and the third has the same clip with seed 9, so both the
    // sharing and its limit are covered by one file.
    write_bytes(dir / "sounds.json", R"({"sounds": [{"type": "BounceSoft", "clip": "bounce_soft"},
                                                   {"type": "Button", "clip": "bounce_soft"},
                                                   {"type": "BounceMid", "clip": "bounce_soft", "seed": 9}]})");
    write_bytes(dir / "sprites.json", R"({"sprites": ["a", "a", "b"]})");
    auto loaded = LoadFeedbackContent(dir.path());
    ASSERT_TRUE(loaded) << loaded.error();
    const std::vector<const Sounds*> list = loaded->SoundList();
    ASSERT_EQ(list.size(), 3u);
    // These compare pointers, not samples: the first two sounds must hold the very same clip
    // object, and the third a different one.
    EXPECT_EQ(list[0]->Audio, list[1]->Audio);
    EXPECT_NE(list[0]->Audio, list[2]->Audio);
    // Loading also publishes the sprite list through the static Instance. That pointer does not
    // own the list; the loaded content does.
    EXPECT_EQ(SpriteSoBase::Instance, loaded->sprites.get());
    EXPECT_EQ(loaded->sprites->SpriteList, (std::vector<std::string>{"a", "b"})) << "a sprite is listed once";
}

}  // namespace
}  // namespace feedback_test
