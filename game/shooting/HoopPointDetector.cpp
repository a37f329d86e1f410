/*
 * Scores a ball that enters the hoop. InteractBegin credits the thrower, registers the ball with
 * the net and notifies the ball, whoever threw it; only a user's ball goes on to
 * UserBasketFeedback. There the current state decides how money and progress are booked, and the
 * ball's IsPerfect decides the streak, sound, texts and haptics.
 */
#include "game/shooting/HoopPointDetector.h"

#include "game/coach_schedule/ShootZone.h"
#include "game/coach_schedule/ShootZoneManager.h"
#include "game/game_flow/State.h"
#include "game/game_flow/StateMachine.h"
#include "game/game_flow/TrainingState.h"
#include "game/players/Player.h"
#include "game/players/PlayerStats.h"
#include "game/players/UserPlayer.h"
#include "game/players/UserTotalPointDataStore.h"
#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/ProgressBarUiController.h"
#include "game/presentation/StrikeText.h"
#include "game/presentation/WorldScaleText.h"
#include "game/progression/MoneyText.h"
#include "game/progression/PlayerMoneyController.h"
#include "game/services/SoundManager.h"
#include "game/services/TapticBrask.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallEffectController.h"
#include "game/shooting/BallHoopSubscriber.h"
#include "game/shooting/StreakManager.h"
#include "platform/core/application.h"
#include "platform/core/particle_system.h"
#include "platform/core/transform.h"

namespace {

// The match state asset is the one state of its kind, so being it is being a match state.
bool IsMatchState(const StateMachine& machine) {
    const State* state = machine.CurrentState();
    // Without the null test, a machine with neither a current state nor a MatchState would count
    // as being in a match.
    return state && state == machine.MatchState;
}

bool IsTrainingState(const StateMachine& machine) {
    // Also accepts types derived from TrainingState; with no current state the cast gives null,
    // hence false.
    return dynamic_cast<const TrainingState*>(machine.CurrentState()) != nullptr;
}

bool IsAndroid() {
    return cv::application().platform == cv::Platform::Android;
}

}  // namespace

void HoopPointDetector::InteractBegin(StateMachine& stateMachine, Ball& ball) {
    Player* thrower = ball.SourcePlayer();
    if (thrower && thrower->PlayerStats()) thrower->PlayerStats()->Add3PointToMatchPts();
    if (BallHoopSubscriber* hoop = ball.GetBallHoopSubscriber()) hoop->SubscribeToHoop();
    // Runs for every thrower's ball despite its name, since the user check comes after it.
    ball.OnUserBasket();
    if (!ball.IsBallBelongToUserPlayer()) return;
    UserBasketFeedback(stateMachine, ball);
    if (BallEffectController* effects = ball.GetBallEffectController()) effects->DisableAllEffect();
}

void HoopPointDetector::UserBasketFeedback(StateMachine& stateMachine, const Ball& ball) {
    const bool perfect = ball.IsPerfect;
    const ::UserPlayer* user = stateMachine.UserPlayer;
    PlayerMoneyController* money = user ? user->PlayerMoneyController() : nullptr;
    // A match basket saves its money for later and adds to the user's total points, but leaves the
    // shoot count, the zone and the progress bar alone.
    if (IsMatchState(stateMachine)) {
        if (money) money->SaveMoneyUntilMatchEnd(perfect);
        UserTotalPointDataStore::Add3PointToTotalPts();
    } else {
        // Paid at once.
        if (money) money->GetMoneyPerPoint(perfect);
        // The order matters: the shot is counted first, then the zone is updated, and the bar is
        // refreshed last. A zone change here does not affect the ball in flight, which keeps the
        // index taken in Throw.
        ShootZone::IncreaseShootCount();
        if (ShootZoneManager* zones = ShootZoneManager::Instance()) zones->UpdateZone();
        if (ProgressBarUiController* zoneBar = ProgressBarUiController::Instance()) zoneBar->UpdateProgress();
    }

    SoundManager* sound = SoundManager::Instance;
    if (perfect) {
        float pitch = 1.0f;
        if (StreakManager* streak = StreakManager::Instance()) {
            // Raised before the pitch is read, so this basket's own step is already in its sound.
            // Without a StreakManager the pitch stays 1.
            streak->IncreaseStreak();
            pitch = streak->GetStreakPitch();
        }
        if (sound) sound->PlaySound(SoundManager::AudioType::PerfectNetSwish, pitch);
    } else if (sound) {
        sound->PlaySound(SoundManager::AudioType::SuccessNetSwish);
    }

    AnimatedTextCanvasController* texts = AnimatedTextCanvasController::Instance();
    if (texts && texts->StrikeText()) texts->StrikeText()->ShowText();

    // Feeds only the text, as the payment was made above. An InComePerShoot of 5 shows as 10 for a
    // perfect basket and 5 for a normal one.
    const int moneyAmount = user && user->PlayerStats() ? user->PlayerStats()->InComePerShoot : 0;
    MoneyText* moneyText = texts ? texts->MoneyText() : nullptr;
    if (perfect) {
        if (texts && texts->PerfectText() && m_perfectTextSpawnPosHolder)
            texts->PerfectText()->InitText(m_perfectTextSpawnPosHolder->position());
        if (m_hoopDustParticle) m_hoopDustParticle->play();
        // Not tied to the training state, so a perfect basket shows its money in a match as well.
        if (moneyText && m_moneyTextSpawnPosHolder)
            moneyText->InitText(m_moneyTextSpawnPosHolder->position(), 2 * moneyAmount);
        // A perfect basket taps one level harder than a normal one on either platform: medium
        // against light on Android, heavy against medium elsewhere.
        if (IsAndroid()) {
            TapticBrask::Medium();
        } else {
            TapticBrask::Heavy();
        }
    } else {
        if (IsAndroid()) {
            TapticBrask::Light();
        } else {
            TapticBrask::Medium();
        }
        // A normal basket in a match shows no money.
        if (IsTrainingState(stateMachine) && moneyText && m_moneyTextSpawnPosHolder)
            moneyText->InitText(m_moneyTextSpawnPosHolder->position(), moneyAmount);
    }
}
