/*
 * Ties a field character to its talk button, its fader and a scripted mover. Init comes first: it
 * finds the character and sets up the fader, and until it has found one SetNPC does nothing.
 * SetNPC then gives the character its look and, on request, a talk button. SetSpotNo enters the
 * NPC in FieldNPCManager, and OnDestroy takes it out again and destroys the button. The mover is
 * added on the first scripted move and kept for later ones.
 */
#include "game/field/population/game_gimmick_npc_base.h"

#include "engine/navigation/nav_mesh_agent.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "game/core/state/game_state_manager.h"
#include "game/field/player/game_chara_ma_npc.h"
#include "game/field/population/game_animal_fader.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/net/schema/make_chara_data.h"
#include "game/scripts/scenario/adv_move_obj.h"
#include "game/scripts/talk/npc_talk.h"
#include "game/tutorial/tutorial_manager.h"

COMPONENT(Game_Gimmick_NPCBase, Game_Gimmick_Base, FIELDS(m_eNPCKind, m_iQuestId))

namespace {

// Amounts given to ForceAddPos by the two moving callbacks of SetAutoMove; the ending callback
// gives 0.
constexpr float kMoveWalk = 0.2f;
constexpr float kMoveDash = 1;

}  // namespace

FieldNPCManager::eNPCKind Game_Gimmick_NPCBase::RegistKind() {
    return Tutorial::IsDone(eTutorial::Main04_Battle011) ? FieldNPCManager::eNPCKind::Spawner
                                                         : FieldNPCManager::eNPCKind::ADV;
}

Ref<MakeCharaData> Game_Gimmick_NPCBase::GetPartyMakeCharaData(int npcID) {
    if (npcID == 1 || npcID == 2) return GameStateManager::GetPlayerCharaMakeData();
    return GameStateManager::GetMemberCharaMakeData(npcID);
}

Ref<MakeCharaData> Game_Gimmick_NPCBase::GetMakeCharaData(int npcID, bool bDefault) {
    // An id without party data falls through to the default look, just as bDefault does.
    if (!bDefault)
        if (const Ref<MakeCharaData> party = GetPartyMakeCharaData(npcID)) return party;
    return MakeCharaData::MakeDefaultData(npcID, "");
}

// Outside its hours or weathers the NPC is away.
bool Game_Gimmick_NPCBase::IsEnable() {
    // Before Init there is no fader, so the active state alone decides.
    return IsActiveAndEnabled() && (!m_myAnimalBase || m_myAnimalBase->IsMoveTimeOK());
}

void Game_Gimmick_NPCBase::SetSpotNo(int no) {
    Game_Gimmick_Base::SetSpotNo(no);
    Regist(no);
}

void Game_Gimmick_NPCBase::Regist(int no) {
    FieldNPCManager::Regist(no, RegistKind(), this);
    m_registered = true;
}

void Game_Gimmick_NPCBase::Release() {
    if (!m_registered) return;
    // RegistKind may answer differently now than at Regist, if the tutorial step was finished in
    // between, so the entry is released under both kinds.
    FieldNPCManager::Release(m_spotNo, FieldNPCManager::eNPCKind::Spawner, this);
    FieldNPCManager::Release(m_spotNo, FieldNPCManager::eNPCKind::ADV, this);
    m_registered = false;
}

void Game_Gimmick_NPCBase::OnDestroy() {
    Game_Gimmick_Base::OnDestroy();
    Release();
    // The button was made under the HUD, so it would outlive this object if it were not destroyed
    // here.
    if (m_sTalk) Destroy(m_sTalk->Object());
}

void Game_Gimmick_NPCBase::Init(eFieldNPC eKind, List<bool> moveTimeArray, List<bool> moveWeatherArray) {
    m_sNPC = Object()->Get<Game_Chara_MA_NPC>();
    m_eNPCKind = eKind;
    // The qualified call takes the base class's rotation, whatever a derived class overrides.
    if (m_sNPC) m_vDefaultRotation = m_sNPC->Game_Chara_Base::GetRotation();
    if (!m_myAnimalBase) m_myAnimalBase = Object()->Add<Game_Animal_BaseFader>();
    // A null list keeps the hours or weathers that the fader already has. Lists and flags are all
    // set before InitializeAnimal runs.
    if (!moveTimeArray.IsNull()) m_myAnimalBase->m_moveTimeArray = moveTimeArray;
    if (!moveWeatherArray.IsNull()) m_myAnimalBase->m_moveWeatherArray = moveWeatherArray;
    m_myAnimalBase->m_makeShadow = false;
    m_myAnimalBase->SetEveryRefreshMaterial(true);
    m_myAnimalBase->InitializeAnimal();
}

void Game_Gimmick_NPCBase::SetNPC(int npcID, bool bTalk, bool bDefault) {
    if (!m_sNPC) return;
    // The old button goes before bTalk is looked at, so a call with bTalk false also serves to
    // take the button away.
    if (m_sTalk) Destroy(m_sTalk->Object());
    m_sTalk = nullptr;
    const Ref<MakeCharaData> party = bDefault ? nullptr : GetPartyMakeCharaData(npcID);
    if (party)
        m_sNPC->MakeCharaObject(party, false, true, eAnimator::EnumMax);
    else
        m_sNPC->MakeCharaObject(npcID);
    if (!bTalk) return;
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<SceneObject> made = Resources::Instantiate(sc_strTalkButton, hud ? hud->Object() : nullptr);
    m_sTalk = made ? made->GetInChildren<Game_UI_Talk>(Inactive::Include) : nullptr;
    // Both quest kinds make the button a quest button; its quest id comes from the virtual
    // GetQuestID, which a derived NPC can override.
    if (m_sTalk)
        m_sTalk->Init(Object(), m_eNPCKind == eFieldNPC::QuestOrder || m_eNPCKind == eFieldNPC::QuestTarget,
                      GetQuestID(), this);
}

void Game_Gimmick_NPCBase::Kill() {
    Destroy(Object());
}

void Game_Gimmick_NPCBase::SetAutoMove(Vec3 target, float speed, bool useNavmesh, bool firstFull, bool endFull,
                                       bool rotate) {
    // One mover serves all moves; the agent is handed over only when it is added.
    if (!m_sMove) {
        m_sMove = Object()->Add<ADVMoveObj>();
        if (m_sNPC) m_sMove->SetAgent(m_sNPC->GetAgent());
    }
    // The callbacks hold their own copy of the handle and test it at each call, as they run later,
    // when the character may be gone.
    const Handle<Game_Chara_MA_NPC> npc = m_sNPC;
    m_sMove->SetAutoMove(target, speed, useNavmesh, firstFull, endFull, rotate, ADVMoveObj::eObjKind::NPC,
                         {this,
                          [npc] {
                              if (npc) npc->ForceAddPos(kMoveWalk);
                          }},
                         {this,
                          [npc] {
                              if (npc) npc->ForceAddPos(kMoveDash);
                          }},
                         {this, [npc] {
                              if (npc) npc->ForceAddPos(0);
                          }});
}

bool Game_Gimmick_NPCBase::IsAutoMoveEnd() const {
    // Without a mover no move was ever started, which counts as ended, so a caller that waits for
    // the end does not hang.
    return !m_sMove || m_sMove->IsAutoMoveEnd();
}

void Game_Gimmick_NPCBase::ForceEndMove() {
    if (m_sMove) m_sMove->ForceEnd();
}

void Game_Gimmick_NPCBase::SetCullingEnable(bool bEnable) {
    if (m_myAnimalBase) m_myAnimalBase->SetCulling(bEnable);
}

void Game_Gimmick_NPCBase::SetDrawFadeEnable(bool bEnable) {
    if (m_myAnimalBase) m_myAnimalBase->SetAnimalDrawOK(Game_Animal_Base::eDrawFlagKind::Fade, bEnable);
}
