/*
 * Runs two independent effects on one button: a looping scale tween and a coroutine that fires a
 * shine at random intervals. Upgrade and level-start events both lead to SwellAnim, which rebuilds
 * the tween from scratch, while the coroutine is kept by its handle so that it can be replaced or
 * stopped. Disabling ends both effects and drops the two subscriptions.
 */
#include "game/presentation/MatchButtonAnimator.h"

#include "game/game_flow/GameManager.h"
#include "game/game_flow/StateMachine.h"
#include "game/players/UserPlayer.h"
#include "game/players/UserStatSetter.h"
#include "game/progression/ShineEffect.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/tween/tweens.h"

void MatchButtonAnimator::on_enable() {
    _upgraded = GameManager::OnUpgraded.listen([this] { SwellAnim(); });
    _levelStart = GameManager::OnLevelStart.listen([this] { SwellAnim(); });
}

void MatchButtonAnimator::on_disable() {
    // The tween has to end before the scale is reset, otherwise it could write a swollen size over
    // the 1.
    m_swellTween.kill();
    object().transform().set_local_scale(glm::vec3(1.0f));
    _upgraded.reset();
    _levelStart.reset();
    StopShineLoop();
}

void MatchButtonAnimator::start() {
    ShineEffect();
}

void MatchButtonAnimator::SwellAnim() {
    _player = StateMachine::Instance ? StateMachine::Instance->UserPlayer : nullptr;
    // A swell stopped half way would leave the button swollen.
    m_swellTween.kill();
    cv::Transform& button = object().transform();
    button.set_local_scale(glm::vec3(1.0f));
    const UserStatSetter* stats = _player ? _player->UserStatSetter() : nullptr;
    // With the old tween gone and the scale at 1, returning here leaves the button at rest.
    if (!stats || !stats->IsPlayerStrongEnoughToMatch()) return;
    m_swellTween = cv::tween::scale_uniform(button, m_targetScale, m_swellDuration)
                       .set_ease(m_swellingEase)
                       .set_loops(-1, cv::LoopType::Yoyo);
}

void MatchButtonAnimator::ShineEffect() {
    StopShineLoop();
    _shineEnumerator = start_routine(ShineRoutine());
}

void MatchButtonAnimator::StopShineLoop() {
    stop_routine(_shineEnumerator);
    _shineEnumerator = {};
}

bool MatchButtonAnimator::IsShineLooping() const {
    return object().scene().engine().routines().running(_shineEnumerator);
}

cv::Routine MatchButtonAnimator::ShineRoutine() {
    for (;;) {
        // The wait comes first, so a restarted loop does not shine at once.
        co_await cv::WaitForSeconds{cv::random().range(SHINE_WAIT_MIN, SHINE_WAIT_MAX)};
        if (_shineEffect) _shineEffect->Shine();
    }
}
