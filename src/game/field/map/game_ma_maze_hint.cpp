/*
 * Leads the player through a maze by a chain of lights. A direction trigger calls the manager,
 * which gives the listed hints their flight vectors and switches them on or off. When the local
 * player enters an enabled hint, its light flies along that vector and then becomes a collider for
 * a moment; if that touches another enabled hint, the second one makes its own light and waits for
 * the player. Hints react only once the fairy tutorial is done.
 */
#include "game/field/map/game_ma_maze_hint.h"

#include "engine/animation/tween.h"
#include "engine/physics/collider.h"
#include "engine/scene/component_type.h"
#include "game/assets/master/master_world.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/quest.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_MA_MazeHintManager, Component, FIELDS(m_scrCollList))
COMPONENT(Game_MA_MazeHintColl, Game_MA_HitColl_Base, FIELDS(m_bEnable, m_iCollId, m_fMoveTime))
COMPONENT(Game_MA_MazeDirColl, Game_MA_HitColl_Base, FIELDS(m_eDir))
ENUM_NAMES(Game_MA_MazeDirColl::eMazeDir, Go, Return, EnumMax)

namespace {

constexpr int kDefaultRoute = 1;
constexpr const char* kLightName = "HintMan";

bool IsOrdering(int questDf) {
    for (const Ref<QuestDetail>& quest : GameStateManager::Instance()->sQuestStatusList)
        if (quest && quest->DF == questDf && quest->STT == static_cast<int>(EQuestSTT::Ordering)) return true;
    return false;
}

}  // namespace

void Game_MA_MazeHintManager::OnWake() {
    s_scrInstance = this;
}

void Game_MA_MazeHintManager::OnDestroy() {
    if (s_scrInstance == this) s_scrInstance = nullptr;
}

void Game_MA_MazeHintManager::UpdateRoute(bool bReturn) {
    if (bReturn) {
        for (const Handle<Game_MA_MazeHintColl>& hint : m_scrCollList) {
            if (!hint) continue;
            hint->SetMovePos({0, 0, sc_fReturnStep});
            hint->SetEnable(true);
        }
        return;
    }
    if (!MasterData::FairyRoute) return;
    // Row 1 is the fallback. A row that lists a quest now in the Ordering state replaces it, and
    // if several do, the last one in the table wins.
    Ref<FairyRoute> route = MasterData::FairyRoute->Find(kDefaultRoute);
    for (const Ref<FairyRoute>& row : MasterData::FairyRoute->List)
        for (const int quest : row->iQuestDFList)
            if (quest > 0 && IsOrdering(quest)) route = row;
    // Without a route, not even the default one, the hints keep what the scene gave them.
    if (!route) return;
    for (const Handle<Game_MA_MazeHintColl>& hint : m_scrCollList) {
        if (!hint) continue;
        const Ref<FairyRoute::Move> move = route->clsMoveList.Find(
            [&](const Ref<FairyRoute::Move>& entry) { return entry && entry->iCollId == hint->m_iCollId; });
        // A hint without an entry keeps its old vector but is switched off, so that vector starts
        // no flight.
        if (move) hint->SetMovePos(move->v3Move);
        hint->SetEnable(static_cast<bool>(move));
    }
}

void Game_MA_MazeHintColl::OnTriggerEnter(Handle<Collider> other) {
    if (!m_bEnable || !Tutorial::IsDone(eTutorial::First_Field_Fairy)) return;
    Game_MA_HitColl_Base::OnTriggerEnter(other);
    // A light that flew here from another hint shows the way on.
    const Handle<SceneObject> parent = other ? other->Object()->Parent() : nullptr;
    // HitHint puts the light under its hint, so the parent tells where it came from; without the
    // last test a hint's own light could light it again on landing.
    if (parent && parent->Get<Game_MA_MazeHintColl>() && parent != Object()) HitHint();
}

void Game_MA_MazeHintColl::HitHint() {
    if (m_goEffect) Destroy(m_goEffect);
    m_goEffect = SceneObject::Create(kLightName, Object());
    m_goEffect->SetLocalPosition(sr_v3InitPos);
    m_goEffect->SetLocalScale(Vec3{1});
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
        effects->MakeEffect(m_goEffect, eEffectKind::Field002, Vec3{0},
                            System_EffectManager::sc_iParticle_Layer_3DLight);
}

void Game_MA_MazeHintColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    if (m_bMoveFlag) return;
    if (!m_goEffect) HitHint();
    m_bMoveFlag = true;
    const Handle<PositionTween> flight = m_goEffect->Add<PositionTween>();
    flight->from = sr_v3InitPos;
    // The move is an offset from the light's start: after a return trigger, (0, 0, -15) gives the
    // target (0, 0.25, -15).
    flight->to = m_v3MoveVecNow + sr_v3InitPos;
    flight->duration = m_fMoveTime;
    flight->ignoreTimeScale = false;
    flight->onFinished.Add({this, &Game_MA_MazeHintColl::OnFlown});
    flight->Restart(true);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::field_047);
}

void Game_MA_MazeHintColl::OnFlown() {
    m_bMoveFlag = false;
    if (!m_goEffect) return;
    // A solid ball for a moment: the next hint on the way feels it and lights up.
    const Handle<SphereCollider> ball = m_goEffect->Add<SphereCollider>();
    ball->radius = sc_fLightRadius;
    // The field is emptied before the pause, so a player who enters again gets a fresh light while
    // the landed one lingers. The handle goes into the routine as a parameter because a capture
    // would end with the temporary lambda while the routine still waits.
    const Handle<SceneObject> light = m_goEffect;
    m_goEffect = nullptr;
    StartRoutine([](Handle<SceneObject> light) -> Routine {
        co_await WaitSeconds{sc_fLightLinger};
        if (light) Destroy(light);
    }(light));
}

void Game_MA_MazeDirColl::HitPlayer(Handle<Game_Chara_MA_Player>) {
    // Only Return is tested, so EnumMax acts like Go.
    if (const Handle<Game_MA_MazeHintManager> manager = Game_MA_MazeHintManager::Instance())
        manager->UpdateRoute(m_eDir == eMazeDir::Return);
}
