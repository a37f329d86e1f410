/*
 * Ends a ball's flight at its first contact. InteractBegin reports the end to the ball, settles
 * the user's streak, sends the ball towards its pool and shuts down its net contact, effects and
 * scripted path. IsActive, tested on entry and cleared at the end, keeps later contacts from
 * repeating this.
 */
#include "game/shooting/HittableObject.h"

#include "game/presentation/AnimatedTextCanvasController.h"
#include "game/presentation/StrikeText.h"
#include "game/services/SoundManager.h"
#include "game/shooting/Ball.h"
#include "game/shooting/BallEffectController.h"
#include "game/shooting/BallHoopSubscriber.h"
#include "game/shooting/BallThrowController.h"
#include "game/shooting/StreakManager.h"

void HittableObject::InteractBegin(StateMachine& /*stateMachine*/, Ball& ball) {
    if (!ball.IsActive) return;
    ball.OnShootMissed();
    // Every flight ends on a hittable object, a basket's too: only a shot decided as a miss is cued.
    if (!ball.IsSuccess && ball.IsBallBelongToUserPlayer() && SoundManager::Instance)
        SoundManager::Instance->PlaySound(SoundManager::AudioType::Miss);
    ResetStrikeIfBallFail(ball);
    ball.AddToPoolWithDelay();
    // The counterpart of the SubscribeToHoop call that HoopPointDetector makes as the ball passes
    // the hoop point.
    if (BallHoopSubscriber* hoop = ball.GetBallHoopSubscriber()) hoop->DeSubscribeToHoop();
    if (BallEffectController* effects = ball.GetBallEffectController()) effects->DisableAllEffect();
    if (BallThrowController* flight = ball.GetBallThrowController()) flight->StopThrowing();
    ball.IsActive = false;
}

void HittableObject::ResetStrikeIfBallFail(const Ball& ball) {
    // IsSuccess plays no part here: a user's ball that scored without being perfect breaks the
    // streak too.
    if (ball.IsPerfect || !ball.IsBallBelongToUserPlayer()) return;
    if (AnimatedTextCanvasController* texts = AnimatedTextCanvasController::Instance()) {
        if (StrikeText* strike = texts->StrikeText()) strike->ResetStrike();
    }
    if (StreakManager* streak = StreakManager::Instance()) streak->ResetStreak();
}
