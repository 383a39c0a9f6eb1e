#include "game/battle/engine/game_battle_area_multi_play.h"

#include <cmath>

#include "engine/scene/resources.h"
#include "game/assets/master/master_world.h"
#include "game/battle/presentation/battle_chara_data.h"
#include "game/battle/presentation/battle_result_manager.h"
#include "game/battle/presentation/game_chara_ba_base.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_continue.h"
#include "game/battle/presentation/hud/battle_escape_manager.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/battle/presentation/hud/battle_item_manager.h"
#include "game/battle/presentation/hud/battle_skill_chain_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/battle_skill_reserve_manager.h"
#include "game/battle/presentation/hud/battle_target_manager.h"
#include "game/battle/presentation/hud/battle_turn_icon_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/core/rules/game_util.h"
#include "game/field/environment/map_music_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/field/population/game_enemy_base.h"
#include "game/messages/battle/battle_start.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/net/schema/inventory.h"

#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/base/random.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/sprite.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/asset_loader.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/master/master_state.h"
#include "game/assets/master/master_texts.h"
#include "game/audiofx/battle_sound_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/battle/engine/records/multi_play_battle_chara_data.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/engine/records/multi_play_battle_member_data.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/debug/debug_battle_start.h"
#include "game/field/game_manager.h"
#include "game/field/population/enemy_kinds.h"
#include "game/field/population/game_spawner_manager.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/hud/game_ui_common.h"
#include "game/messages/battle/battle_finish.h"
#include "game/messages/social/ranking.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_member_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_member_data.h"
#include "game/multiplayer/room/photon_manager.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/quests/guide_manager.h"
#include "game/scripts/cinema/cinema_manager.h"
#include "game/scripts/cinema/cinema_object_motion.h"
#include "game/tutorial/tutorial_battle.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/dialog_common.h"
#include "game/ui/information_manager.h"
#include "game/ui/ui_tips_window.h"

COMPONENT(Game_BattleArea_MultiPlay, Game_BattleArea_Base)

namespace {

// What the second scripted battle leaves in the rucksack.
constexpr int kTutorialDrop = 10250005;

// A player who fights alone and has the tactics list open is choosing how the party fights on: the next turn waits for
// the choice. A battle shared with others runs on, as they are not waiting for one player's menu, and so does a battle
// whose end is the next turn, where there is nothing left to choose.
bool ChoosingTactics(const MultiPlay_BattleData& battle) {
    if (battle.IsFinish()) return false;
    const Handle<Game_UI_Strategy_Manager> menu = Game_UI_Strategy_Manager::GetInst();
    if (!menu || (menu->Step() == Game_UI_Strategy_Manager::eMainStep::Wait && !menu->IsOpenRequested())) return false;
    int players = 0;
    for (const auto& [id, chara] : battle.CharaList)
        if (const Ref<MultiPlay_CharaData> player = chara->CharaData(); !player || !player->IsLeaving()) ++players;
    return players <= 1;
}
constexpr int kTutorialDropQuality = 30;
// How far past an enemy's touch a player who ran from it is put: about an avatar's width, so that the two stand apart.
constexpr float kClearOfTouch = 0.5f;

// A player who ran from a battle comes back to where the enemy met it, inside the enemy's touch: standing in its body,
// it would be met again as soon as the grace time ran out. It steps out first. A random encounter rolls once a visit.
void StepOutOfTouch(const Ref<MultiPlay_EnemyData>& enemy) {
    const Handle<Game_Chara_MA_Player> avatar = Game_Chara_MA_Player::GetInst();
    if (!avatar || !enemy || enemy->IsRandom() || !enemy->m_EnemyInfo) return;
    avatar->StepOutOf(enemy->Position(), enemy->m_EnemyInfo->fHitRadius + kClearOfTouch);
}

using Member = Ref<MultiPlay_BattleMemberData>;

Handle<Game_BattleArea_MultiPlay> s_sharedInstance;
Handle<AssetLoader> s_cinemaLoader;

constexpr float kSyncingAfter = 3.0f;
constexpr int kEffectLayer = 13;
constexpr float kCameraScale = 1.2f;
// A model or bundle that never loads must not hold a join for ever; past this the playback goes on without it.
constexpr float kLongestLoadWait = 30.0f;
// Every combatant starts at this action time, so one that is still at it has not acted yet.
constexpr float kUnactedTime = 1.0f;
// How much sooner a scripted companion comes in than the one it is fitted before.
constexpr float kJoinAhead = 0.01f;

// A script line cut at its separators; empty pieces are dropped.
List<std::string> Tokens(std::string_view line) {
    auto tokens = List<std::string>::Empty();
    std::string piece;
    for (const char c : line) {
        if (c == ' ' || c == ',' || c == '\t' || c == '\n' || c == '\r') {
            if (!piece.empty()) tokens.Add(std::move(piece));
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) tokens.Add(std::move(piece));
    return tokens;
}

List<std::string> Lines(std::string_view script) {
    auto lines = List<std::string>::Empty();
    std::size_t start = 0;
    for (std::size_t at; (at = script.find('\n', start)) != std::string_view::npos; start = at + 1)
        lines.Add(std::string(script.substr(start, at - start)));
    lines.Add(std::string(script.substr(start)));
    return lines;
}

int IntOf(const List<std::string>& tokens, int index) {
    return index < tokens.Count() ? Parse::Int(tokens[index]).value_or(0) : 0;
}

// What a server exchange inside a routine waits on.
struct RequestWait {
    bool bWait = true;
    bool bError = false;
};

bool TutorialRunning() {
    return TutorialManager::IsExist() && TutorialManager::Instance()->IsExec();
}

constexpr float kSkillLessonDelay = 1.0f;
// A party that fell and did not continue reads a battle tip this long after the defeat is told.
constexpr float kDefeatTipDelay = 1.5f;
constexpr float kSkillLessonLongest = 5.0f;  // unscaled seconds the battle stands still for the skill lesson
constexpr const char* kSkillLessonButton = "Skill_Btn011";
constexpr float kFullGauge = 100.0f;
// What an enemy called in during the battle is named on its gauge.
constexpr const char* kJoinedEnemyName = "増えた魔物";

// In the second scripted battle, once the party is healed, the battle stops for the skill lesson.
bool IsSkillLessonDue() {
    return Tutorial::IsDone(eTutorial::Main04_Battle010) && !Tutorial::IsDone(eTutorial::Main04_Battle010_2);
}

}  // namespace

Handle<Game_BattleArea_MultiPlay> Game_BattleArea_MultiPlay::GetInst() {
    return s_sharedInstance;
}

void Game_BattleArea_MultiPlay::OnWake() {
    Game_BattleArea_Base::OnWake();
    s_sharedInstance = Handle<Game_BattleArea_MultiPlay>(this);
}

void Game_BattleArea_MultiPlay::OnDestroy() {
    if (s_sharedInstance.Get() == this) s_sharedInstance = nullptr;
}

// --- Set-up

void Game_BattleArea_MultiPlay::Battle_Initialize() {
    s_sharedInstance = Handle<Game_BattleArea_MultiPlay>(this);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    m_battleData = own ? PhotonView_MultiPlay::GetBattleDataFromChara(own) : nullptr;
    m_charaPosList.Clear();
    m_objectList.Clear();
    m_enemyPosList.Clear();
    m_isEscaped = false;
    m_isLeavingLostRoom = false;
    m_isContinue = false;
    m_modelWaitTime = 0;
    if (!m_battleData) return;
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (hud) hud->ShowTimeScaleToggle(m_battleData->IsOwner());
    if (m_battleData->IsOwner()) {
        if (hud) hud->SetTimeScaleToggle(m_battleData->IsTimeScale());
        m_battleData->InterruptSkillList.Clear();
        m_battleData->InterruptItemList.Clear();
        m_battleData->StartSkillList.clear();
        m_battleData->SetSkillCount(0);
        m_battleData->SetItemCount(0);
    }
    m_battleData->SetEscapeLog(PhotonView_MultiPlay::PlayerID(), "");
    Game_BattleArea_Base::Battle_Initialize();
    // The bar stays from the last battle: until the next turn is counted it shows this battle's own count, as far as
    // it has gone when a player joins it, and not the count that the last battle ended on.
    if (hud && hud->m_turnManager) hud->m_turnManager->UpdateCount(m_battleData->AdventBattleTurn());
    // Likewise the zone: one who joins after it came sees it in force, as those who were there when it came.
    if (hud) hud->ShowZone(m_battleData->Zone());
    m_battleData->SetStartSkillFlag(true);
    m_gettingRanking = true;
    StartRoutine(GetRankingCoroutine());
}

// Whether the stage shows this member from the start: another player's member on its way in comes with the turn that
// brings it, and the lesson battles of the middle of the practice show only the leader of the party.
bool Game_BattleArea_MultiPlay::StandsFromTheStart(const MultiPlay_BattleMemberData& member) const {
    if (ComesWithItsJoin(member)) return false;
    return !(member.IsChara() && Tutorial::IsDone(eTutorial::Main04_Battle005) &&
             !Tutorial::IsDone(eTutorial::Main04_Battle009) && !member.IsLeader());
}

// A player who joins sees its own party, its skills and its buttons as it comes in: the turn of its join waits for
// every player to have played the turn before, which a paused owner holds for as long as it stays paused. The others
// see that party come with the join's turn.
bool Game_BattleArea_MultiPlay::ComesWithItsJoin(const MultiPlay_BattleMemberData& member) {
    return member.IsBurst() && !member.IsOwner();
}

void Game_BattleArea_MultiPlay::SetCharacterObj() {
    if (!m_battleData) return;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (StandsFromTheStart(*member)) CreateMember(member, false);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->Move(m_battleData->GetBattleActionTurnMemberList(true));
}

// A party member that was brought in by a turn this stage did not play stands in its place with its plate. A joiner's
// stage that was still loading as the master built the turn of its join takes the turn after it, and its own members,
// made by nobody, stood nowhere while the turn bar listed them; so would any stage that missed that turn.
void Game_BattleArea_MultiPlay::CreateMembersBroughtInMeanwhile() {
    if (!m_battleData) return;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->IsChara() && !member->BattleObject && !member->IsInit && StandsFromTheStart(*member))
            CreateMember(member, false);
}

int Game_BattleArea_MultiPlay::SearchFreeIndex(Ref<MultiPlay_BattleMemberData> member, bool isJoin) const {
    const auto& taken = member->IsEnemy() ? m_enemyPosList : m_charaPosList;
    const int slots = member->IsEnemy() ? kEnemySlots : kMostPartyMembers;
    if (member->IsEnemy()) {
        // Every screen of the battle gives an enemy the same slot, and so the same mark's colour and place: one that
        // was there from the start takes its place among those, fallen ones counted, as it took it when all stood and
        // as a player who comes in after some have fallen takes it too.
        const auto enemy = member->EnemyMemberData();
        if (!isJoin && enemy && !enemy->IsAddEnemy()) {
            int place = 0;
            for (const auto& [key, other] : m_battleData->MemberList) {
                if (other == member) break;
                if (const auto before = other->EnemyMemberData(); before && !before->IsAddEnemy()) ++place;
            }
            if (place < slots && !taken.Contains(place)) return place;
        }
        // One called in, also one that a player coming in later meets, takes the lowest slot where none stands and no
        // fallen enemy's chest is still shown.
        const auto holdsAChest = [&](int slot) {
            for (const auto& [key, other] : m_battleData->MemberList)
                if (const auto fallen = other->EnemyMemberData();
                    fallen && fallen->DropItem() != 0 && other->BattleCharaData &&
                    other->BattleCharaData->posId == slot && other != member)
                    return true;
            return false;
        };
        if (isJoin || (enemy && enemy->IsAddEnemy()))
            for (int slot = 0; slot < slots; ++slot)
                if (!taken.Contains(slot) && !holdsAChest(slot)) return slot;
    }
    for (int slot = 0; slot < slots; ++slot)
        if (!taken.Contains(slot)) return slot;
    return slots - 1;
}

void Game_BattleArea_MultiPlay::RemoveMemberIndex(int index) {
    m_charaPosList.Remove(index);
}

// A guest's members go by their player's name, as the room shows that player, so that the party that each player
// brought reads as that player's among the companions that every party has; the host's keep their own names.
std::string Game_BattleArea_MultiPlay::ShownName(const Ref<MultiPlay_BattleMemberData>& member) const {
    if (!member->IsChara()) return std::string(member->Name());
    const Ref<MultiPlay_BattleCharaData> participant = m_battleData->GetBattleCharaDataFromID(member->ID());
    const Ref<MultiPlay_CharaData> player = member->CharaData();
    if (!participant || participant->IsOwner() || !player) return std::string(member->Name());
    return std::string(player->DispName());
}

// What the stage shows of a member, from its record.
void Game_BattleArea_MultiPlay::RefreshShown(const Ref<MultiPlay_BattleMemberData>& member, int slot) const {
    if (!member->BattleCharaData) member->BattleCharaData = MakeRef<BattleCharaData>();
    BattleCharaData& shown = *member->BattleCharaData;
    shown.posId = slot;
    shown.isPlayerSide = member->IsChara();
    shown.charaName = ShownName(member);
    shown.level = member->Level();
    shown.life_Max = member->HPMax();
    shown.life_Now = member->HP();
    shown.skill0_Now = member->SP0();
    shown.skill1_Now = member->SP1();
}

void Game_BattleArea_MultiPlay::CreateMember(Ref<MultiPlay_BattleMemberData> data, bool isJoin) {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    const int slot = SearchFreeIndex(data, isJoin);
    if (data->IsEnemy()) {
        // A fallen one stands nowhere, but its chest may still hold its slot against one called in later.
        if (data->HP() < 1) {
            if (!data->BattleCharaData) data->BattleCharaData = MakeRef<BattleCharaData>();
            data->BattleCharaData->posId = slot;
            return;
        }
        RefreshShown(data, slot);
        // One that comes in during the battle is not named until it is known: on the screen that sees it called in,
        // and on that of a player who comes in later and meets it in the battle's record, so that both name it alike.
        const Ref<MultiPlay_EnemyMemberData> enemy = data->EnemyMemberData();
        if (isJoin || (enemy && enemy->IsAddEnemy())) data->BattleCharaData->charaName = kJoinedEnemyName;
        if (m_battleData->IsOwner() && hud && hud->m_skillGaugeManager)
            hud->m_skillGaugeManager->AddSkillGaugeEnemy(data);
        const Handle<SceneObject> root = SceneObject::Create("Enemy_" + std::to_string(slot + 1), CharaRoot());
        root->SetLocalPosition(FormationPosition(true, slot, IsLargeBattle()));
        root->SetLocalEuler(Vec3(0, 180, 0));
        m_enemyPosList[slot] = data;
        data->BattleObject = root;
        data->IsInit = true;
        data->BattleCharaData->targetObj = root;
        MakeEnemyBody(root, data);
        const Handle<SceneObject> gauge = MakeGauge(data);
        // One called in during the battle stays out of sight, gauge and all, until the cinema of the skill that called
        // it shows it. Hidden here rather than once its model stands, which may be after that cinema has shown it.
        if (isJoin) {
            root->SetLocalScale(Vec3(0));
            if (gauge) gauge->SetActive(false);
        }
        return;
    }
    // A member that enters knocked out stands again with 1 HP.
    if ((data->IsOwner() || isJoin || m_battleData->BattleLogTurn() <= 1) && data->HP() < 1) data->SetHP(1);
    RefreshShown(data, slot);
    data->BattleCharaData->drawFlag = true;
    m_charaPosList[slot] = data;
    const Handle<SceneObject> body = Resources::Instantiate(Game_Chara_BA_Base::kTemplate, CharaRoot());
    if (body) {
        body->SetLocalPosition(isJoin ? Vec3(0, 100, 0) : GetBattlePosition(data));
        if (isJoin)
            body->SetLocalRotation(Math::kNoRotation);
        else
            body->SetLocalEuler(GetBattleEuler(data));
        if (const Handle<Game_Chara_BA_Base> model = body->Get<Game_Chara_BA_Base>())
            if (const auto chara = data->CharaMemberData()) {
                const Ref<MakeCharaData> look = GameUtil::ConvertFromMuliplayChara(chara);
                look->name = data->Name();
                const Ref<MultiPlay_BattleCharaData> participant = m_battleData->GetBattleCharaDataFromID(data->ID());
                model->MakeCharaObject(
                    look, true, false, data->ActiveSkillList(),
                    participant ? participant->RckList : OrderedMap<int64_t, Ref<MultiPlay_InventoryInfo>>());
                StartRoutine(MakeCharaObject(data, model));
            }
    }
    data->IsInit = true;
    data->BattleObject = body;
    data->BattleCharaData->targetObj = body;
    MakeGauge(data);
    if (!hud) return;
    if (data->IsOwner() && hud->m_skillGaugeManager) hud->m_skillGaugeManager->AddSkillGauge(data);
    if (data->IsLeader() && data->IsOwner()) SetUpItems(*hud);
}

// The panel of the party's items stands only while it holds a button or an icon: the early scripted battles give it
// nothing, or only the kinds the party uses by itself.
void Game_BattleArea_MultiPlay::ShowItemPanel(const Game_UI_BA_Manager& hud) {
    const Handle<SceneObject> panel = hud.m_itemManager ? hud.m_itemManager->Object()->Parent() : nullptr;
    if (!panel) return;
    panel->SetActive((hud.m_itemManager && !hud.m_itemManager->Items().empty()) ||
                     (hud.m_haveItemManager && !hud.m_haveItemManager->Icons().empty()));
}

// The item panels and the escape button come with the local player's leader.
void Game_BattleArea_MultiPlay::SetUpItems(Game_UI_BA_Manager& hud) {
    SetUpItemLists(hud);
    ShowItemPanel(hud);
}

void Game_BattleArea_MultiPlay::SetUpItemLists(Game_UI_BA_Manager& hud) {
    const Ref<MultiPlay_BattleCharaData> own = m_battleData->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID());
    const ResponseDataCommon* common = own ? own->m_startCommon.Get() : nullptr;
    if (m_battleData->IsOwner()) {
        if (Tutorial::IsDone(eTutorial::Main12_QuestClear)) {
            if (own && own->m_startResponse) {
                if (hud.m_itemManager) hud.m_itemManager->Init(*own->m_startResponse, common);
                if (hud.m_haveItemManager) hud.m_haveItemManager->Init(*own->m_startResponse, common);
            }
            if (hud.m_escapeManager) hud.m_escapeManager->SetDraw(true);
            return;
        }
        if (hud.m_escapeManager) hud.m_escapeManager->SetDraw(false);
        if (Tutorial::IsDone(eTutorial::Main03_Pickup003) && !Tutorial::IsDone(eTutorial::Main04_Battle004)) {
            if (hud.m_strategyManager) hud.m_strategyManager->SetDraw(false);
        } else if (Tutorial::IsDone(eTutorial::Main04_Battle004) && !Tutorial::IsDone(eTutorial::Main04_Battle009_2)) {
            if (hud.m_strategyManager) hud.m_strategyManager->SetDraw(false);
            if (own && own->m_startResponse && hud.m_haveItemManager)
                hud.m_haveItemManager->Init(*own->m_startResponse, common);
        }
        return;
    }
    if (own && own->m_joinResponse) {
        if (hud.m_itemManager) hud.m_itemManager->Init(*own->m_joinResponse, common);
        if (hud.m_haveItemManager) hud.m_haveItemManager->Init(*own->m_joinResponse, common);
    }
    if (hud.m_escapeManager) hud.m_escapeManager->SetDraw(true);
}

Handle<SceneObject> Game_BattleArea_MultiPlay::MakeGauge(const Ref<MultiPlay_BattleMemberData>& data) {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!hud || !hud->m_lifeGaugeManager) return nullptr;
    const Handle<SceneObject> gauge = hud->m_lifeGaugeManager->MakeLifeGauge(data);
    if (gauge) AddRemoveObjLast(gauge);
    return gauge;
}

// A party member's model: the stage waits for its parts, then binds its motions and lets it stand.
Routine Game_BattleArea_MultiPlay::MakeCharaObject(Ref<MultiPlay_BattleMemberData> data,
                                                   Handle<Game_Chara_BA_Base> model) {
    for (float waited = 0; model && !model->IsLoaded() && waited < kLongestLoadWait; waited += Time::Delta())
        co_await NextFrame{};
    if (!model || !data->BattleCharaData) co_return;
    data->BattleCharaData->SetData(model->Object(), ShownName(data));
    data->BattleCharaData->piyori_Node = "B_Head";
    model->InitAnim();
    BattleMemberSetIdle(data, false);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->Move(m_battleData->GetBattleActionTurnMemberList(true));
}

// The enemy's model is made by its field class, in its battle form; the stage learns when it stands.
void Game_BattleArea_MultiPlay::MakeEnemyBody(Handle<SceneObject> root, Ref<MultiPlay_BattleMemberData> data) {
    const Handle<Game_Enemy_Base> body = root->Add<Game_Enemy_Base>();
    body->SetData_B(data->EnemyMemberData(),
                    [stage = Handle<Game_BattleArea_MultiPlay>(this), data](Handle<SceneObject> model) {
                        if (stage) stage->OnEnemyMade(data, model);
                    });
}

void Game_BattleArea_MultiPlay::OnEnemyMade(Ref<MultiPlay_BattleMemberData> member, Handle<SceneObject> model) {
    if (!member->BattleCharaData || !member->BattleObject) return;
    member->BattleCharaData->SetData(member->BattleObject, member->BattleCharaData->charaName);
    (void)model;
    // An enemy whose row wears an aura wears it in battle too, and so does every enemy of the tutorial's aura lesson.
    const Ref<MultiPlay_EnemyMemberData> enemy = member->EnemyMemberData();
    const Ref<EnemyInfo> row = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
    const bool lesson = Tutorial::IsDone(eTutorial::Main04_Battle005) && !Tutorial::IsDone(eTutorial::Main04_Battle006);
    if (enemy && ((row && row->bAura != 0) || lesson))
        if (const Handle<Game_Enemy_Base> body = member->BattleObject->Get<Game_Enemy_Base>())
            body->SetAura(true, Game_Enemy_Base::GetAuraOfEnemy(enemy->DF()));
    BattleMemberSetIdle(member, false);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
        hud && hud->m_targetManager && m_mainStep > eMainStep::First_Init)
        hud->m_targetManager->Add(member);
}

void Game_BattleArea_MultiPlay::PlayBGM() {
    if (const Handle<MapMusicManager> map = MapMusicManager::Instance()) map->SetEnable(false);
    eMusicID music = eMusicID::None;
    for (const auto& [key, member] : m_battleData->MemberList) {
        const auto enemy = member->IsEnemy() ? member->EnemyMemberData() : nullptr;
        const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
        if (info && static_cast<int>(info->musicID) != 0) {
            music = info->musicID;
            break;
        }
    }
    if (music == eMusicID::None) {
        const Ref<AreaInfo> area = MasterData::AreaInfo ? MasterData::AreaInfo->Find(Game_Manager::AreaID()) : nullptr;
        music = m_battleData->IsBoss() ? eMusicID::Battle_MiddleBoss
                : area                 ? area->eMusic_NormalBattle
                                       : eMusicID::Battle_Normal;
    }
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayMusic(music, true, 0, false);
}

bool Game_BattleArea_MultiPlay::IsLoadCinemaAssets() {
    if (!m_battleData) return false;
    if (s_cinemaLoader) {
        if (s_cinemaLoader->IsEnd()) {
            s_cinemaLoader->Kill();
            s_cinemaLoader = nullptr;
        }
        return false;
    }
    const List<std::string> missing = m_battleData->MissingCinemaPaths(true);
    if (missing.empty()) return true;
    s_cinemaLoader = Object()->Add<AssetLoader>();
    s_cinemaLoader->Add(missing);
    s_cinemaLoader->Load(nullptr, AssetLoader::eFailedProc::Ignore);
    return false;
}

// --- The step machine

void Game_BattleArea_MultiPlay::MoverUpdate_Normal() {
    if (!m_battleData) return;
    Battle_Update();
    if (const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst())
        camera->CameraUpdate(kCameraScale);
}

// What every step is preceded by: the owner's speed choice, the reservation queue and the escape icon.
void Game_BattleArea_MultiPlay::Prologue() {
    MultiPlay_BattleData& battle = *m_battleData;
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (battle.IsOwner() && battle.IsActive() && hud) battle.SetIsTimeScale(hud->TimeScaleToggle());
    const Handle<BattleSkillReserveManager> queue = hud ? hud->m_skillReserveManager : nullptr;
    if (queue) {
        const int s0 = battle.SkillCount();
        const int n = battle.InterruptSkillList.Count();
        for (int i = s0; i < n; ++i) {
            if (queue->SkillCount > i) continue;
            const MultiPlay_BattleData::InterruptSkill* entry = battle.InterruptSkillList.Find(i);
            const Member member = entry ? battle.GetMemberDataFromUniqueID(entry->member) : nullptr;
            if (!member) continue;
            queue->AddReserveSkill(member, entry->skillNO, i);
            ++queue->SkillCount;
        }
        for (int i = battle.ItemCount(); i < battle.InterruptItemList.Count(); ++i) {
            if (queue->ItemCount > i) continue;
            const MultiPlay_BattleData::InterruptItem* entry = battle.InterruptItemList.Find(i);
            if (!entry) continue;
            queue->AddReserveItem(battle.GetBattleCharaDataFromID(entry->chara), entry->df, entry->itemNO);
            ++queue->ItemCount;
        }
        for (int i = s0; i < n; ++i)
            if (const auto* entry = battle.InterruptSkillList.Find(i); entry && entry->cancel)
                queue->CancelReserveSkill(battle.GetMemberDataFromUniqueID(entry->member), entry->skillNO, i);
        for (int i = battle.ItemCount(); i < battle.InterruptItemList.Count(); ++i)
            if (const auto* entry = battle.InterruptItemList.Find(i); entry && entry->cancel)
                queue->CancelReserveItem(battle.GetBattleCharaDataFromID(entry->chara));
    }
    if (hud && hud->m_escapeManager)
        if (const Ref<MultiPlay_BattleCharaData> own =
                battle.GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID())) {
            const Ref<MultiPlay_CharaData> player = own->CharaData();
            if (!own->EscapeReserve() || (player && player->IsLeaving())) hud->m_escapeManager->IconSwitch(false);
        }
}

void Game_BattleArea_MultiPlay::Battle_Update() {
    Prologue();
    if (PhotonManager::IsRoomLost() && LeaveLostRoom()) return;
    switch (m_mainStep) {
        case eMainStep::First_Init: Step_FirstInit(); break;
        case eMainStep::Battle_Init: Step_BattleInit(); break;
        case eMainStep::Battle_Sync: Step_BattleSync(); break;
        case eMainStep::Battle_Wait: Step_BattleWait(); break;
        case eMainStep::Cinema_Wait: Step_CinemaWait(); break;
        case eMainStep::Result_Init: Step_ResultInit(); break;
        case eMainStep::Result_Wait: Step_ResultWait(); break;
        case eMainStep::Last_Init: Step_LastInit(); break;
        case eMainStep::Last_Wait: Step_LastWait(); break;
        default: break;
    }
}

void Game_BattleArea_MultiPlay::Step_FirstInit() {
    CreateMembersBroughtInMeanwhile();
    if (!m_battleData->IsLoaded() || !IsLoadCinemaAssets() || m_gettingRanking) return;
    // The party's models are awaited only so long: one that never comes must not hold the opening.
    m_modelWaitTime += Time::Delta();
    if (Tutorial::IsDone(eTutorial::Main12_QuestClear) && m_modelWaitTime <= MultiPlay_BattleData::kLongestLoadWait)
        for (const auto& [key, member] : m_battleData->MemberList)
            if (member->IsChara() && !member->IsBurst() && !member->BattleObject) return;
    bool startSkill = false;
    for (const auto& [key, member] : m_battleData->MemberList)
        for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
            if (skill->effect == EBattleEffectKind::eSTART_SKILL && FindSkill(Math::ToInt(skill->effectValue)))
                startSkill = true;
    m_battleData->SetStartSkillFlag(startSkill);
    // The start passives change the synced record, so one client applies them: the room's master, with the battle's
    // own draws. Each client applying them with its own draws would give every client a different battle.
    if (RoomClient::IsMasterClient()) ApplyStartPassives();
    PlayStartVoice();
    SetBackgroundObj(0);
    if (const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst()) camera->Initialize();
    // Every combatant stands ready, and shows the states it brought from an earlier battle.
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (!member->BattleObject || !member->BattleCharaData) continue;
        member->BattleCharaData->SetAction(BattleCharaData::eActionKind::Idle, false, false);
        if (Tutorial::IsDone(eTutorial::Main12_QuestClear))
            if (const Handle<Game_UI_LifeGauge_Base> gauge = member->BattleCharaData->lifeGaugeBase)
                gauge->SetAbnormalStateIcon(member, nullptr);
    }
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) {
        if (hud->m_turnManager) {
            hud->m_turnManager->SetDrawEnable(true);
            hud->m_turnManager->Move(m_battleData->GetBattleActionTurnMemberList(true));
        }
        if (hud->m_targetManager) {
            hud->m_targetManager->Delete();
            hud->m_targetManager->Init();
        }
    }
    if (m_battleData->IsOwner()) {
        m_cinema = CinemaManager::Create(Object());
        Member boss;
        for (const auto& [key, member] : m_battleData->MemberList)
            if (member->IsEnemy() && member->IsBoss()) {
                boss = member;
                break;
            }
        std::string opening = "BattleStart";
        if (boss) {
            m_battleData->SetIsBoss(true);
            m_cinema->SetRegister("@ActionMember0", boss->UniqueID());
            const auto enemy = boss->EnemyMemberData();
            const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
            opening = info && !info->sBossStartFile.empty()      ? info->sBossStartFile
                      : info && info->eSize == eEnemySize::Small ? "BossBattleStartSmall"
                                                                 : "BossBattleStart";
        }
        m_cinema->Init(opening, nullptr, nullptr);
        if (!boss && m_battleData->IsStrike())
            if (const Handle<GuideManager> guide = GuideManager::Instance())
                guide->Init("先制攻撃！", eSoundID::system_011);
        m_battleData->AdventBattleInit();
    } else {
        m_cinema = nullptr;
        // A friend who joins plays no opening: its pause screen counts the characters who fight as the owner's does.
        m_battleData->AdventBattleSelectChara();
        if (const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst()) {
            camera->repositionNow = true;
            camera->SetCameraMode(Game_BA_CameraManager::eCameraMode::Normal);
        }
    }
    PlayBGM();
    m_mainStep = eMainStep::Cinema_Wait;
}

void Game_BattleArea_MultiPlay::ApplyStartPassives() {
    RandomSource random(static_cast<uint64_t>(m_battleData->RandomSeed()) ^ 0x5bd1e995u);
    for (const auto& [key, owner] : m_battleData->MemberList)
        for (const Ref<ActiveSkill>& skill : owner->PassiveSkillList()) {
            if (skill->trigger != EBattleEffectTrigger::eBATTLE_START) continue;
            const bool all = skill->targetScope == EBattleTargetAreaDefine::eALL;
            auto targets = List<Member>::Empty();
            for (const auto& [id, member] : m_battleData->MemberList) {
                if (!all && member != owner) continue;
                if (all && skill->effect == EBattleEffectKind::eSTATE_GRANT &&
                    ((skill->targetTeam == 0 && !member->IsChara()) || (skill->targetTeam == 1 && member->IsChara())))
                    continue;
                targets.Add(member);
            }
            if (skill->effect == EBattleEffectKind::eHP_RECOVERY) {
                for (const Member& target : targets)
                    target->SetHP(target->HP() + Math::ToInt(static_cast<float>(target->HPMax()) * skill->effectValue));
            } else if (skill->effect == EBattleEffectKind::eSP_RECOVERY) {
                for (const Member& target : targets) {
                    target->SetSPFloat(0, target->SP0() + skill->effectValue * 100.0f);
                    target->SetSPFloat(1, target->SP1() + skill->effectValue * 100.0f);
                }
            } else if (skill->effect == EBattleEffectKind::eSTATE_GRANT) {
                for (const Ref<ActiveSkillBase::SkillState>& entry : skill->state) {
                    if (random.Value() > entry->rate) continue;
                    for (const Member& target : targets) target->SetState(entry->id, random);
                }
            }
        }
}

void Game_BattleArea_MultiPlay::Step_BattleInit() {
    CreateMembersBroughtInMeanwhile();
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->Move(m_battleData->GetBattleActionTurnMemberList(true));
    const Ref<MultiPlay_BattleData> listed = SyncData_MultiPlay::m_battleList.At(m_battleData->Index());
    m_localBattleTurn = (listed ? listed : m_battleData)->BattleLogTurn();
    PhotonView_MultiPlay::Send_BattleTurn(m_battleData, PhotonView_MultiPlay::CurrentCharaData(), m_localBattleTurn);
    Log::Info("ターン同期開始");
    m_turnWaitTime = 0;
    m_mainStep = eMainStep::Battle_Sync;
}

void Game_BattleArea_MultiPlay::Step_BattleSync() {
    MultiPlay_BattleData& battle = *m_battleData;
    // The battle ended before this player's stage took its turn: no turn of it is still to come.
    if (battle.BattleLogTurn() == m_localBattleTurn && battle.IsFinish() && IsLateJoin()) {
        StartRoutine(GiveBackLateJoin());
        m_mainStep = eMainStep::Battle_Wait;
        return;
    }
    if (battle.BattleLogTurn() == m_localBattleTurn) {
        m_turnWaitTime += Time::Delta();
        // A turn that the master holds for a friend on its way in is no fault of the link: the mark, and the touches
        // it takes, would keep the player from reserving a skill while the friend comes.
        if (m_turnWaitTime > kSyncingAfter && !DialogCommon::IsDisp() && !battle.IsFriendWait())
            ConnectingIcon::DispRequest("Syncing");
        PhotonView_MultiPlay::Send_BattleTurn(m_battleData, PhotonView_MultiPlay::CurrentCharaData(),
                                              m_localBattleTurn);
        return;
    }
    if (battle.IsAdventBattleStop || ChoosingTactics(battle)) return;
    // A player who gave up the advent battle plays none of the turn that came meanwhile: the stage writes the end of
    // the battle in its place, where the whole turn once played out after the retire was confirmed.
    if (battle.IsAdventBattle && battle.IsAdventBattleGiveup)
        battle.SetBattleLogData(PhotonView_MultiPlay::GetBattleLog(m_battleData));
    const int self = PhotonView_MultiPlay::PlayerID();
    bool trim = true;
    for (const auto& [id, chara] : battle.CharaList)
        if (chara->IsBurst()) trim = false;
    for (const auto& [id, chara] : battle.CharaList) {
        if (!trim) break;
        if (!chara->EscapeReserve() || !battle.GetEscapeLog(self).empty()) continue;
        const Ref<MultiPlay_CharaData> player = chara->CharaData();
        if (!player || player->IsLeaving()) continue;
        const std::string log = battle.BattleLogData();
        if (log.find("@Escape") == std::string::npos) continue;
        for (const auto& [key, member] : battle.MemberList)
            if (member->IsOwner() && log.find(std::to_string(member->UniqueID())) != std::string::npos) {
                battle.SetEscapeLog(chara->CharaID(), log);
                trim = false;
                break;
            }
    }
    if (trim && !battle.StartSkillFlag())
        if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_skillReserveManager)
            hud->m_skillReserveManager->DeleteReserve();
    // The bar counts the turn that comes as the battle's record holds it, so that a player whose word of the count
    // came before it took part, as one who has just joined, and every player of a boss battle, whose count is told to
    // nobody, shows the turn that the owner's screen shows.
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->UpdateCount(battle.AdventBattleTurn());
    const std::string escape = battle.GetEscapeLog(self);
    StartRoutine(PlayBattleLog(escape.empty() ? battle.BattleLogData() : escape));
    m_mainStep = eMainStep::Battle_Wait;
}

void Game_BattleArea_MultiPlay::Step_BattleWait() {
    if (m_battleData->IsActive() && m_battleData->IsTimeScale() != m_timeScale_ToggleLog) {
        m_timeScale_ToggleLog = m_battleData->IsTimeScale();
        if (m_battleData->IsOwner())
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst())
                sound->PlaySound(m_timeScale_ToggleLog ? eSoundID::menu_056 : eSoundID::menu_057);
        SetTimeScale(eTimeScaleKind::Main, m_timeScale_ToggleLog ? 2.0f : 1.0f);
    }
    if (m_isBattleLog || m_battleData->IsFinish()) return;
    m_mainStep = eMainStep::Battle_Init;
}

void Game_BattleArea_MultiPlay::Step_CinemaWait() {
    if (m_cinema) return;
    CinemaFinish();
    m_mainStep = eMainStep::Battle_Init;
}

// --- The close

void Game_BattleArea_MultiPlay::Step_ResultInit() {
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (m_battleData->IsOwner() && !member->BattleObject) continue;
        if (member->BattleCharaData && member->BattleCharaData->lifeGaugeBase)
            member->BattleCharaData->lifeGaugeBase->Object()->SetActive(false);
    }
    SetTimeScale(eTimeScaleKind::Main, m_timeScale_Default);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) {
        if (hud->m_skillGaugeManager) hud->m_skillGaugeManager->ClearSkillGauge(false);
        if (hud->m_turnManager) hud->m_turnManager->SetDrawEnable(false);
        if (hud->m_strategyManager) hud->m_strategyManager->SetDraw(false);
        if (hud->m_targetManager) hud->m_targetManager->SetDraw(false);
        if (hud->m_escapeManager) hud->m_escapeManager->SetDraw(false);
        hud->Object()->SetActive(true);
    }
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::Battle);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->StopMusic(true);
    if (const Handle<MapMusicManager> map = MapMusicManager::Instance()) map->SetEnable(false);
    if (m_skillObj_Break) Destroy(m_skillObj_Break);
    if (!m_battleData->IsGameOver()) OpenResult();
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->BattleObject) member->BattleObject->SetActive(false);
    DisplayOff();
    if (!m_battleData->IsGameOver())
        if (const Member hero = VictoryHero()) PlayVictory(hero);
    ResetCinemaCamera();
    m_mainStep = eMainStep::Result_Wait;
}

// The local player's leader calls out as the battle opens: a leader without companions always with its second call,
// otherwise with either. The choice is the stage's own, so that it moves none of the game's shared draws.
void Game_BattleArea_MultiPlay::PlayStartVoice() {
    static RandomSource draws(0x5741u);
    const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData();
    const Ref<MultiPlay_CharaMemberData> leader = own ? own->GetLeaderCharaMemberData() : nullptr;
    const Handle<Battle_Sound_Manager> voices = Battle_Sound_Manager::GetInst();
    if (!leader || !voices) return;
    bool alone = true;
    for (const auto& [index, member] : own->MemberList)
        if (member && member->CharaID() != own->LeaderDF()) alone = false;
    const bool second = alone || draws.Range(0, 2) == 1;
    voices->PlayVoice(leader->CharaID(), second ? EBattleVoiceID::eBATTLESTART2 : EBattleVoiceID::eBATTLESTART);
}

// The close-up of the victory: the hero alone on the stage, weapon away, its own cinema when it has one.
void Game_BattleArea_MultiPlay::PlayVictory(const Ref<MultiPlay_BattleMemberData>& hero) {
    if (hero->BattleObject) hero->BattleObject->SetActive(true);
    m_targetData_Attack = hero->BattleCharaData;
    m_cinema = CinemaManager::Create(Object());
    m_cinema->SetRegister("@ActionMember0", hero->UniqueID());
    const auto chara = hero->CharaMemberData();
    const int charaID = chara ? chara->CharaID() : 0;
    m_cinema->Init(VictoryCinemaName(charaID), nullptr, nullptr);
    if (const Handle<Battle_Sound_Manager> voices = Battle_Sound_Manager::GetInst())
        voices->PlayVoice(charaID, EBattleVoiceID::eBATTLEVICTORY);
    if (m_targetData_Attack)
        if (const Handle<Game_Chara_BA_Base> model = m_targetData_Attack->GetCharaBase()) model->SetActiveOffWeapon();
    SetCamera_CharaNode();
}

std::string Game_BattleArea_MultiPlay::VictoryCinemaName(int charaID) {
    const std::string own = "Victory_" + Format::Number(charaID, "D4");
    const List<BundleObject> objects = AssetBundleManager::Get("Direction/Others/" + own);
    return !objects.empty() && objects[0] ? own : std::string(kDefaultVictoryCinema);
}

// Position and rotation locks that cinemas left on the camera go, and the close-up narrows to the victory's view.
void Game_BattleArea_MultiPlay::ResetCinemaCamera() {
    const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst();
    if (!camera) return;
    Handle<SceneObject> offset = camera->Object()->FindDescendant("CameraOffset");
    if (!offset) offset = camera->Object();
    if (const Handle<CinemaObjectPosition> lock = offset->GetInChildren<CinemaObjectPosition>(Inactive::Include))
        Destroy(lock);
    if (const Handle<CinemaObjectRotation> lock = offset->GetInChildren<CinemaObjectRotation>(Inactive::Include))
        Destroy(lock);
    camera->SetStalkCamera_Fov(kVictoryFov);
}

Ref<MultiPlay_BattleMemberData> Game_BattleArea_MultiPlay::VictoryHero() const {
    const Member last = m_battleData->GetMemberDataFromUniqueID(m_battleData->LastAttackID());
    if (last && !last->IsEnemy()) return last;
    Member candidate = last;
    Member fallback;
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (member->IsLeader() && member->IsOwner()) {
            if (member->IsActive()) return member;
            fallback = member;
        } else if (member->IsActive() && !m_targetData_Attack) {
            candidate = member;
        }
    }
    return candidate && candidate->IsChara() ? candidate : fallback;
}

// The drops are the items that the finish added, wherever the game server put them.
void Game_BattleArea_MultiPlay::OpenResult() {
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (!hud || !hud->m_resultManager) return;
    if (m_battleData->IsAdventBattle) {
        hud->m_resultManager->ABDispStart(m_resultInfo, m_battleData);
        return;
    }
    auto drops = List<Ref<InventoryInfo>>::Empty();
    if (m_getInventoryInfo) {
        for (const Ref<InventoryInfo>& item : m_getInventoryInfo->RCK) drops.Add(item);
        for (const Ref<InventoryInfo>& item : m_getInventoryInfo->CON) drops.Add(item);
    }
    hud->m_resultManager->DispStart(drops, m_resultInfo, m_useSkillList, {});
    if (m_isPracticeResult) hud->m_resultManager->ShowAsPractice();
}

// Without a result screen there is nothing to wait for.
void Game_BattleArea_MultiPlay::Step_ResultWait() {
    if (!m_battleData->IsGameOver())
        if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst())
            if (hud->m_resultManager && !hud->m_resultManager->IsEnd()) return;
    // The owner marks the enemy it met beaten. An enemy of a local spot stands on every client, each player's own: a
    // friend who joined and won marks its own one beaten too, as the game server books the spot beaten for each winner,
    // so that it comes back when the spot says, as the owner's does, rather than standing there at once beside the
    // players who have just beaten it and running into the friend for a battle of its own.
    const bool won = !m_battleData->IsGameOver();
    if (m_battleData->IsOwner() || (won && m_battleData->IsLocal()))
        if (const Ref<MultiPlay_EnemyData> enemy = m_battleData->EnemyData()) enemy->SetIsDead(true);
    if (m_battleData->IsOwner()) m_battleData->SetIsResultNow(false);
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) own->SetInvisibleTime(0.5f);
    m_mainStep = eMainStep::Last_Init;
}

void Game_BattleArea_MultiPlay::Step_LastInit() {
    InitTimeScale();
    // A player who joined and leaves while the others fight on is no longer on its way in.
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) own->JoiningBattle.reset();
    DestroyRemoveObjLast();
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) {
        if (hud->m_resultManager) hud->m_resultManager->SetEnable(false);
        if (hud->m_skillGaugeManager) hud->m_skillGaugeManager->ClearSkillGauge();
        if (hud->m_skillReserveManager) hud->m_skillReserveManager->DeleteAllReserve();
        if (hud->m_itemManager) hud->m_itemManager->Delete();
        if (hud->m_haveItemManager) hud->m_haveItemManager->Delete();
        ShowItemPanel(*hud);
        if (hud->m_targetManager) hud->m_targetManager->Delete();
        if (hud->m_skillChainGaugeManager) hud->m_skillChainGaugeManager->Last();
        if (hud->m_strategyManager) hud->m_strategyManager->BattleEnd();
        if (hud->m_turnManager) hud->m_turnManager->SetDrawEnable(false);
        if (hud->m_escapeManager) hud->m_escapeManager->SetDraw(false);
        // The zone's panel waits hidden for the next battle; the zone's effect goes with this one.
        if (hud->m_zoneRoot)
            for (const Handle<SceneObject>& child : hud->m_zoneRoot->Children()) {
                if (child->GetInChildren<Sprite>(Inactive::Include))
                    child->SetActive(false);
                else
                    Destroy(child);
            }
        // The HUD lies beside the stage, so it does not go with the battle area by itself.
        hud->Object()->SetActive(false);
    }
    // A join that waited behind the result is over with the battle: the field does not announce it.
    InformationManager::Instance()->Clear(InformationManager::kBattleGroup);
    // A cinema of the battle may have hidden the chat; the field shows it again, however the battle ended.
    Game_UI_Chat_Manager::SetActive(true, Game_UI_Chat_Manager::eActiveOrder::Battle);
    m_continue = nullptr;
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->ReleaseBattleVoice();
    m_mainStep = eMainStep::Last_Wait;
}

// The owner's client forgets a battle it has left; the others keep their copies until the room's state is cleared.
// What the owner changed last, such as the end of the result, goes out first: the scheduler would have sent it some
// frames later, from the table, and the others' copies would show the result for good and hold its enemy.
void Game_BattleArea_MultiPlay::Step_LastWait() {
    if (m_battleData->IsOwner()) {
        if (m_battleData->IsUpdateSyncData()) {
            PhotonView_MultiPlay::Send_BattleData(m_battleData->Index(), m_battleData->ToDictionary(true), false, -1);
            m_battleData->ClearUpdateSyncData();
        }
        SyncData_MultiPlay::m_battleList.Remove(m_battleData->Index());
        SyncData_MultiPlay::m_leftBattle = m_battleData->Index();
    }
    // After a scripted battle the player's own party comes back in place of the canned one.
    TutorialBattle::RestoreParty();
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetAreaChangeReq(eAreaKind::MapArea);
    m_mainStep = eMainStep::End;
}

// --- Playing a turn

// The skill lesson: the battle stands still until its flag is set, for a few seconds at most.
Routine Game_BattleArea_MultiPlay::SkillLesson() {
    co_await WaitSeconds{kSkillLessonDelay};
    TutorialManager::Instance()->ExecTutorial(eTutorial::Main04_Battle010_2);
    SetTimeScale(eTimeScaleKind::Direction, 0);
    for (float waited = 0; waited < kSkillLessonLongest && !Tutorial::IsDone(eTutorial::Main04_Battle010_2);
         waited += Time::UnscaledDelta())
        co_await NextFrame{};
    SetTimeScale(eTimeScaleKind::Direction, 1.0f);
}

// Ends the lesson's button step once, and uses the first full skill of the party when no reservation waits.
bool Game_BattleArea_MultiPlay::SkillButtonHook(bool clicked) {
    if (!clicked) clicked = TutorialManager::Instance()->ClickedButton(kSkillLessonButton);
    const Handle<BattleSkillGaugeManager> gauges = BattleSkillGaugeManager::GetInst();
    if (!gauges || m_battleData->SkillCount() != m_battleData->InterruptSkillList.Count()) return clicked;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (!member->IsEnemy() && member->SP0() >= kFullGauge) {
            gauges->DidTapSkill(member->ID(), 0);
            break;
        }
    return clicked;
}

// A lesson closed after its cinema has ended is waited for here, and must not hold the battle either.
Routine Game_BattleArea_MultiPlay::WaitTutorial() {
    bool clicked = false;
    while (TutorialRunning()) {
        if (IsSkillLessonDue() && TutorialManager::Instance()->GetNowTutorial() == eTutorial::Main04_Battle010_2)
            clicked = SkillButtonHook(clicked);
        co_await NextFrame{};
    }
}

Routine Game_BattleArea_MultiPlay::PlayBattleLog(std::string script) {
    m_isBattleLog = true;
    const Ref<MultiPlay_BattleData> battle = m_battleData;
    for (const std::string& line : Lines(script)) {
        co_await StartRoutine(WaitTutorial());
        const List<std::string> tokens = Tokens(line);
        // An empty line ends the turn's script; what follows it is not played.
        if (tokens.empty()) break;
        const std::string& kind = tokens[0];
        if ((kind == "@ResultReadyWait" || kind == "@Result" || kind == "@GameOver") && IsLateJoin()) {
            co_await GiveBackLateJoin();
            break;
        }
        if (kind == "@CinemaInit") {
            m_cinema = CinemaManager::Create(Object());
            if (tokens.Count() > 1) m_cinema->m_action = static_cast<eCinemaActionKind>(IntOf(tokens, 1));
        } else if (kind == "@CinemaSetRegister") {
            if (m_cinema && tokens.Count() >= 3) m_cinema->SetRegister(tokens[1], tokens[2]);
        } else if (kind == "@CinemaPlay") {
            if (!m_cinema || tokens.Count() < 2) continue;
            const Handle<CinemaManager> playing = m_cinema;
            ++m_cinemaCount;
            playing->Init(tokens[1], nullptr, {this, &Game_BattleArea_MultiPlay::OnCinemaEnd});
            bool clicked = false;
            // With the speed-up the next lines start once the cinema has passed its finish; without, at its end.
            while (true) {
                if (IsSkillLessonDue()) {
                    if (TutorialManager::Instance()->GetNowTutorial() == eTutorial::Main04_Battle010_2)
                        co_await NextFrame{};
                    else
                        co_await StartRoutine(SkillLesson());
                    clicked = SkillButtonHook(clicked);
                }
                if (!playing || (battle->IsActive() && battle->IsTimeScale() && playing->IsFinish())) break;
                co_await NextFrame{};
            }
        } else if (kind == "@CinemaWait") {
            while (m_cinemaCount > 0) co_await NextFrame{};
        } else if (kind == "@ADVTalk") {
            const std::optional<eTutorial> step =
                tokens.Count() > 1 ? ParseEnum<eTutorial>(tokens[1]) : std::optional<eTutorial>();
            if (!step || Tutorial::IsDone(*step)) continue;
            // A talk that does not start would be asked again for ever; it is passed over.
            if (!TutorialManager::Instance()->ExecTutorial(*step) && !TutorialRunning()) {
                Log::Problem(Format::Composite("BattleLog: the talk {0} did not start", tokens[1]));
                continue;
            }
            co_await StartRoutine(WaitTutorial());
        } else if (kind == "@JoinMember") {
            battle->ClearLoaded();
            for (int i = 1; i < tokens.Count(); ++i) CommandJoinMember0(IntOf(tokens, i));
            for (float waited = 0; (!battle->IsLoaded() || !IsLoadCinemaAssets()) && waited < kLongestLoadWait;
                 waited += Time::Delta())
                co_await NextFrame{};
            std::set<int> announced;
            for (int i = 1; i < tokens.Count(); ++i) CommandJoinMember1(IntOf(tokens, i), announced);
        } else if (kind == "@JoinEnemy") {
            if (!CommandJoinEnemy0()) continue;
            battle->ClearLoaded();
            CommandJoinEnemy1(IntOf(tokens, 1));
            for (float waited = 0; !battle->IsLoaded() && waited < kLongestLoadWait; waited += Time::Delta())
                co_await NextFrame{};
        } else if (kind == "@JoinNPCCreate") {
            battle->SetLoaded(PhotonView_MultiPlay::PlayerID(), false);
            CommandJoinNPC0(IntOf(tokens, 1));
            for (float waited = 0; (!battle->IsLoaded() || !IsLoadCinemaAssets()) && waited < kLongestLoadWait;
                 waited += Time::Delta())
                co_await NextFrame{};
            CommandJoinNPC1(IntOf(tokens, 1), IntOf(tokens, 2));
        } else if (kind == "@ItemUse") {
            const Member user = battle->GetMemberDataFromUniqueID(IntOf(tokens, 3));
            if (!user || !user->IsOwner()) continue;
            const std::string mark = tokens.Count() > 4 ? tokens[4] : std::string();
            const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
            // A follow-up throw only tells of itself; an automatic use tells of itself and is used up as any other.
            if (mark == "W") {
                if (hud) hud->DispWdrawText(true);
                continue;
            }
            if (mark == "A" && hud) hud->DispShinshikiText(true);
            const int64_t itemID = tokens.Count() > 1 ? Parse::Int64(tokens[1]).value_or(0) : 0;
            const int df = IntOf(tokens, 2);
            const Handle<BattleItemManager> items = hud ? hud->m_itemManager : nullptr;
            const Handle<BattleHaveItemManager> carried = hud ? hud->m_haveItemManager : nullptr;
            if (battle->InterruptItemNum() < battle->ItemCount()) {
                bool saved = false;
                for (const auto& [key, member] : battle->MemberList) {
                    if (!member->IsOwner() || !member->IsActive()) continue;
                    for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
                        if (skill->effect == EBattleEffectKind::eITEM_COST_DOWN &&
                            Random::Value() <= skill->effectValue)
                            saved = true;
                    if (saved) break;
                }
                if (saved && hud) hud->DispDuplicatetText(true);
                if (items) {
                    items->Use(df, saved, false, itemID);
                    items->ChangeStep(BattleItemListItem::EItemGaugeStep::Accept, df);
                }
                if (saved) continue;
            } else if (items) {
                items->UseInterrupt(df, false, itemID);
            }
            if (carried) carried->Use(df, itemID);
            const int self = PhotonView_MultiPlay::PlayerID();
            if (const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(self);
                chara && !chara->useItemList.Contains(itemID))
                chara->useItemList.Add(itemID);
            PhotonView_MultiPlay::Send_BattleUseItem(self, itemID);
            if (items) items->Fill(df);
            if (carried) carried->Fill(df);
        } else if (kind == "@Result") {
            co_await WaitSeconds{0.8f};
            m_mainStep = eMainStep::Result_Init;
        } else if (kind == "@ResultReadyWait") {
            co_await ReqBattleFinish();
            co_await WaitSeconds{1.5f};
        } else if (kind == "@Escape" || kind == "@EscapeGuest") {
            const Member member =
                kind == "@EscapeGuest" ? battle->GetMemberDataFromUniqueID(IntOf(tokens, 1)) : nullptr;
            if (kind == "@EscapeGuest" && !member) continue;
            // The local player leaves once, however many of its members the script names.
            if ((!member || member->IsOwner()) && !m_isEscaped) {
                m_isEscaped = true;
                co_await ReqBattleEscape();
                if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
                    own->SetInvisibleTime(2.0f);
                StepOutOfTouch(battle->EnemyData());
                m_mainStep = eMainStep::Last_Init;
            }
            if (!member) continue;
            if (member->BattleObject) Destroy(member->BattleObject);
            for (const int slot : m_charaPosList.Keys())
                if (m_charaPosList.At(slot) == member) RemoveMemberIndex(slot);
            PhotonView_MultiPlay::Send_BattleEscapeRemove(member->ID(), member->UniqueID());
            battle->MemberList.Remove(member->UniqueID());
            battle->CharaList.Remove(member->ID());
        } else if (kind == "@GameOver") {
            if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlayMusic(eMusicID::Battle_Lose);
            if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->SetTimeScaleToggle(false);
            battle->SetIsTimeScale(false);
            SetTimeScale(eTimeScaleKind::Main, m_timeScale_Default);
            co_await ContinueScene();
            if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
                own->SetInvisibleTime(2.0f);
            if (m_isContinue) {
                co_await WaitSeconds{1.2f};
                PlayBGM();
            } else {
                InformationManager::Instance()->Init("敗北した...");
                co_await WaitSeconds{kDefeatTipDelay};
                if (const Ref<MasterTips> tip = MasterData::Tips ? MasterData::Tips->GetBattle() : nullptr) {
                    const Handle<UITipsWindow> window =
                        UITipsWindow::CreateOKTipsWindow(tip->sTitle, tip->sContent, {});
                    co_await WaitUntil{[window] { return !window; }};
                }
                m_mainStep = eMainStep::Last_Init;
            }
        } else {
            // A line this client does not know is passed over, never evaluated again in the same frame.
            Log::Info("BattleLog Command Not Found:{}", kind);
        }
    }
    m_isBattleLog = false;
}

void Game_BattleArea_MultiPlay::OnCinemaEnd(Handle<CinemaManager> cinema) {
    if (cinema && m_battleData) {
        for (const Member& target : cinema->TargetMemberList()) BattleMemberSteal(cinema->ActionMember(), target);
        for (const Member& member : cinema->DeathMemberList()) {
            BattleMemberDead(member);
            m_battleData->AdventBattleDeadChara(*member);
            m_battleData->AdventBattleAllSurvival();
        }
    }
    if (m_cinemaCount > 0) --m_cinemaCount;
}

void Game_BattleArea_MultiPlay::CinemaFinish() {
    if (m_battleData)
        for (const auto& [key, member] : m_battleData->MemberList) {
            if (!member->BattleObject) continue;
            // Every one on the stage goes to its place, a member still bursting in too: it was made out of sight
            // above the stage, and this client may not have heard yet that it is in.
            member->BattleObject->SetLocalPosition(GetBattlePosition(member));
            member->BattleObject->SetLocalEuler(GetBattleEuler(member));
            if (ComesWithItsJoin(*member) || (member->IsEnemy() && !member->IsActive())) continue;
            member->BattleObject->SetActive(true);
            BattleMemberSetIdle(member, false);
        }
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->Object()->SetActive(true);
    if (const Handle<Game_BA_CameraManager> camera = Game_BA_CameraManager::GetInst()) {
        camera->IsPauseUpdate = false;
        camera->repositionNow = true;
        camera->SetCameraMode(Game_BA_CameraManager::eCameraMode::Normal);
    }
}

void Game_BattleArea_MultiPlay::CommandJoinMember0(int uniqueID) {
    const Member member = m_battleData->GetMemberDataFromUniqueID(uniqueID);
    if (!member) return;
    if (!member->BattleObject) CreateMember(member, true);
    if (const Ref<MultiPlay_BattleCharaData> chara = m_battleData->GetBattleCharaDataFromID(member->ID()))
        chara->SetIsBurst(false);
}

// Every member of a joining party comes in with its own call, and the notice names the player who brought it (as the
// room shows that player), not the companion: a companion's name would read as another player who came. A player is
// announced once for its whole party: a notice a member held the ticker for seconds a party, and a second friend who
// came in the same turn was named only after the first one's party, often once the battle was over.
void Game_BattleArea_MultiPlay::CommandJoinMember1(int uniqueID, std::set<int>& announced) {
    const Member member = m_battleData->GetMemberDataFromUniqueID(uniqueID);
    if (!member) return;
    const Ref<MultiPlay_CharaData> player = member->CharaData();
    if (!player) return;
    if (announced.insert(player->ID()).second)
        InformationManager::Instance()->Init(Format::Composite("{0}さんが参戦しました！", player->DispName()),
                                             InformationManager::kBattleGroup);
    const Ref<MultiPlay_CharaMemberData> chara = member->CharaMemberData();
    if (const Handle<Battle_Sound_Manager> voices = Battle_Sound_Manager::GetInst(); voices && chara)
        voices->PlayVoice(chara->CharaID(), EBattleVoiceID::eBATTLEJOIN);
}

bool Game_BattleArea_MultiPlay::CommandJoinEnemy0() {
    int present = 0;
    for (const auto& [key, enemy] : m_battleData->EnemyMemberList)
        if (enemy->IsActive() || enemy->DropItem() != 0) ++present;
    return present < kEnemySlots;
}

// A copy of the enemy that called it in: a record of its own, marked as one that joined during the battle.
void Game_BattleArea_MultiPlay::CommandJoinEnemy1(int uniqueID) {
    const Member source = m_battleData->GetMemberDataFromUniqueID(uniqueID);
    const Ref<MultiPlay_EnemyMemberData> sourceEnemy = source ? source->EnemyMemberData() : nullptr;
    if (!sourceEnemy) return;
    int index = m_battleData->EnemyMemberList.Count() + 1;
    while (m_battleData->EnemyMemberList.Contains(index)) ++index;
    const auto enemy = MakeRef<MultiPlay_EnemyMemberData>(sourceEnemy->DF(), index, sourceEnemy->Level());
    enemy->SetIsAddEnemy(true);
    m_battleData->EnemyMemberList[index] = enemy;
    const auto member = MakeRef<MultiPlay_BattleMemberData>(1, m_battleData->Index(), index);
    member->SetActionTime(source->ActionTime());
    m_battleData->AddMember(member);
    CreateMember(member, true);
    if (m_cinema) m_cinema->SetRegister("@TargetMember0", member->UniqueID());
}

void Game_BattleArea_MultiPlay::CommandJoinNPC0(int uniqueID) {
    if (const Member member = m_battleData->GetMemberDataFromUniqueID(uniqueID)) CreateMember(member, false);
}

void Game_BattleArea_MultiPlay::CommandJoinNPC1(int uniqueID, int value) {
    const Member joining = m_battleData->GetMemberDataFromUniqueID(uniqueID);
    if (!joining) return;
    joining->SetSP(0, value);
    joining->SetSP(1, value);
    // The companion comes in no later than the soonest of those who have acted. The order compares waits, so the times
    // are taken over as waits: one taken as it stands from a slower combatant gave a faster companion the next several
    // actions in a row.
    const float speed = joining->ActionSpeed();
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (member->ActionTime() <= kUnactedTime || member->ActionSpeed() <= 0 || speed <= 0) continue;
        const float due = speed * member->ActionWait();
        if (joining->ActionTime() <= kUnactedTime)
            joining->SetActionTime(due);
        else if (joining->ActionWait() > member->ActionWait())
            joining->SetActionTime(due - kJoinAhead);
    }
    if (joining->CharaData())
        InformationManager::Instance()->Init(Format::Composite("{0}が参戦しました！", joining->Name()),
                                             InformationManager::kBattleGroup);
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst(); hud && hud->m_turnManager)
        hud->m_turnManager->Move(m_battleData->GetBattleActionTurnMemberList(true));
}

// --- Combatants during the battle

void Game_BattleArea_MultiPlay::BattleMemberSteal(Ref<MultiPlay_BattleMemberData> action,
                                                  Ref<MultiPlay_BattleMemberData> target) {
    if (!action || !target || !action->IsOwner() || target->IsChara()) return;
    const Ref<MultiPlay_BattleCharaData> chara =
        m_battleData->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID());
    if (!chara || chara->StealEtherList.Contains(target->Index())) return;
    int skillID = 0;
    for (const Ref<ActiveSkill>& skill : action->PassiveSkillList())
        if (skill->effect == EBattleEffectKind::eSTEAL_ETHER &&
            skill->trigger == EBattleEffectTrigger::eATTACK_NONSKILL && m_cinema &&
            static_cast<int>(m_cinema->m_action) == 6 && Random::Value() <= skill->effectValue)
            skillID = skill->id;
    if (skillID < 1) return;
    InformationManager::Instance()->Init(
        Format::Composite("{0}は{1}からエーテルを盗んだ！", action->Name(), target->Name()));
    chara->StealEtherList[target->Index()] =
        MakeRef(BattleUseSkill{.CHARADF = action->ID(),
                               .SKILLDF = skillID,
                               .ENMTGT = MakeRef(BattleUseSkill::TargetSkill{.NO = {target->Index()}})});
}

void Game_BattleArea_MultiPlay::BattleMemberDead(Ref<MultiPlay_BattleMemberData> target) {
    if (!target || target->IsActive()) return;
    if (target->IsChara()) {
        m_cinema = CinemaManager::Create(Object());
        m_cinema->SetRegister("@ActionMember0", target->UniqueID());
        m_cinema->Init("DeadChara", nullptr, nullptr);
        return;
    }
    bool othersStand = false;
    for (const auto& [key, member] : m_battleData->MemberList)
        if (member->IsEnemy() && member != target && member->IsActive()) othersStand = true;
    const auto enemy = target->EnemyMemberData();
    const Ref<EnemyInfo> info = enemy && MasterData::Enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
    if (!(m_battleData->IsBoss() && !othersStand && info && info->eSize != eEnemySize::Small)) {
        m_cinema = CinemaManager::Create(Object());
        m_cinema->SetRegister("@ActionMember0", target->UniqueID());
        m_cinema->Init("DeadEnemy", nullptr, nullptr);
        StartRoutine(EnemyDead(target));
    }
    if (enemy && enemy->IsAddEnemy()) return;
    for (const auto& [id, chara] : m_battleData->CharaList)
        if (!chara->killEnemyList.Contains(target->Index())) chara->killEnemyList.Add(target->Index());
}

// The stage sees a fall where a hit takes the life that it shows to nothing. A player who came in late shows an enemy's
// life as the record held it then, which can stand above what the master's turns left it, and the blow that fells it
// then leaves it standing on this screen: each enemy that stood here when the stage came in and has fallen since is
// counted all the same, after those whose fall was played.
void Game_BattleArea_MultiPlay::CountUnplayedFalls(MultiPlay_BattleCharaData& chara) const {
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (!member->IsEnemy() || member->IsActive() || !member->IsInit) continue;
        if (const auto enemy = member->EnemyMemberData(); enemy && enemy->IsAddEnemy()) continue;
        if (!chara.killEnemyList.Contains(member->Index())) chara.killEnemyList.Add(member->Index());
    }
}

int Game_BattleArea_MultiPlay::GetMySkillCount() const {
    int count = 0;
    for (const auto& [key, entry] : m_battleData->InterruptSkillList) {
        const Member member = m_battleData->GetMemberDataFromUniqueID(entry.member);
        if (!entry.cancel && member && member->IsOwner()) ++count;
    }
    return count;
}

int Game_BattleArea_MultiPlay::GetMySkillChainCount() const {
    int previous = 0, run = 0, best = 0;
    bool own = false;
    for (const auto& [key, entry] : m_battleData->InterruptSkillList) {
        if (entry.turn != previous + 1) {
            run = 0;
            own = false;
        }
        previous = entry.turn;
        if (entry.cancel) continue;
        ++run;
        const Member member = m_battleData->GetMemberDataFromUniqueID(entry.member);
        if (member && member->IsOwner()) own = true;
        if (own && run > best) best = run;
    }
    return best;
}

// A failed fetch ends the wait too: the battle goes on without its ranking id.
Routine Game_BattleArea_MultiPlay::GetRankingCoroutine() {
    const Ref<MultiPlay_BattleData> battle = m_battleData;
    for (const auto& [key, member] : battle->MemberList)
        if (const auto enemy = member->IsEnemy() ? member->EnemyMemberData() : nullptr;
            enemy && enemy->IsAdventBattle()) {
            battle->IsAdventBattle = true;
            battle->AdventEnemyDF = enemy->DF();
        }
    if (!battle->IsAdventBattle) {
        battle->AdventRankingID = 0;
        battle->AdventEnemyDF = 0;
        m_gettingRanking = false;
        co_return;
    }
    const auto wait = MakeRef<RequestWait>();
    NetworkManager::RankingSummary({this,
                                    [battle, wait](Ref<RankingSummaryResponse> reply) {
                                        if (!reply || reply->ERR != 0 || !reply->API) {
                                            Log::Problem("ランキングデータの取得に失敗しました。");
                                        } else {
                                            for (const Ref<RankingMngInfo>& ranking : reply->API->LIST)
                                                if (ranking->TYPE == Ranking::eRankingType::AdventBattle &&
                                                    ranking->STATE == Ranking::eRankingState::Opening)
                                                    battle->AdventRankingID = ranking->FACTOR;
                                        }
                                        wait->bWait = false;
                                    }},
                                   true, true);
    while (wait->bWait) co_await NextFrame{};
    if (battle->IsOwner()) battle->SetAdventRankingOfOwner(battle->AdventRankingID);
    m_gettingRanking = false;
}

// --- Not built yet: the exchanges with the game server, the models and what the stage shows

// A reply that the server refused, or one without its record, gives an empty result rather than none.
Routine Game_BattleArea_MultiPlay::ReqBattleFinish() {
    const Ref<MultiPlay_BattleData> battle = m_battleData;
    m_isPracticeResult = false;
    if (const int tutorial = TutorialBattle::Running()) {
        TutorialBattle::SetRunning(0);
        FinishTutorialBattle(tutorial);
        m_isPracticeResult = tutorial != TutorialBattle::kDummyBattle;
        co_return;
    }
    // A developer's set-up can make every finish the dummy battle's canned result, reported to no one.
    if (Debug_BattleStart::IsDummyResult()) {
        FinishTutorialBattle(TutorialBattle::kDummyBattle);
        co_return;
    }
    const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID());
    if (chara) CountUnplayedFalls(*chara);
    const List<int64_t> used = chara ? chara->useItemList : List<int64_t>::Empty();
    List<int> killed = chara ? chara->killEnemyList : List<int>::Empty();
    List<int> score;  // null outside an advent battle
    if (battle->IsAdventBattle) {
        score = {battle->AdventRankingID, battle->AdventBattleFinish()};
        if (battle->AdventBattleCounter(EBattleScoreKind::eANNIHILATION) > 0) killed = List<int>::Empty();
    }
    m_useSkillList = List<Ref<BattleUseSkill>>::Empty();
    if (chara)
        for (const auto& [index, steal] : chara->StealEtherList) m_useSkillList.Add(steal);
    if (!battle->IsBoss()) {
        bool found = false;
        for (const auto& [key, member] : battle->MemberList) {
            if (!member->IsOwner()) continue;
            for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
                if (skill->effect == EBattleEffectKind::eTREASURE_ADD && Random::Value() <= skill->effectValue) {
                    m_useSkillList.Add(
                        MakeRef(BattleUseSkill{.CHARADF = member->ID(),
                                               .SKILLDF = skill->id,
                                               .ENMTGT = MakeRef(BattleUseSkill::TargetSkill{.NO = killed})}));
                    found = true;
                    break;
                }
            if (found) break;
        }
    }
    const auto wait = MakeRef<RequestWait>();
    NetworkManager::BattleFinish(
        battle->EnemyNO(), used, killed, GetMySkillCount(), GetMySkillChainCount(), m_useSkillList, score,
        {this, [this, wait, battle](Ref<BattleFinishResponse> reply) {
             const bool ok = reply && reply->ERR == 0 && reply->API;
             m_resultInfo = ok ? reply->API : MakeRef<BattleFinish>();
             m_getInventoryInfo = ok && reply->INV_ADD ? reply->INV_ADD : MakeRef<InventoryList>();
             const Handle<Game_Manager> field = Game_Manager::GetInst();
             if (field) field->UpdateHealItemCount();
             // The beaten spots come back when the server says.
             Game_Spawner_Manager::UpdatePK(m_resultInfo->ENS_UP);
             if (field && battle->IsAdventBattle) field->SetAdventBattle();
             wait->bError = !ok;
             wait->bWait = false;
         }});
    while (wait->bWait) co_await NextFrame{};
    for (const auto& [key, member] : battle->MemberList) {
        if (member->IsEnemy() || !member->IsOwner()) continue;
        for (const Ref<ActiveSkill>& skill : member->PassiveSkillList())
            if (skill->effect == EBattleEffectKind::eBATTLE_EXP_UP)
                m_useSkillList.Add(MakeRef(BattleUseSkill{.CHARADF = member->ID(), .SKILLDF = skill->id}));
    }
}

// The scripted battles report nothing: their result is canned, and their enemy's spot is taken.
void Game_BattleArea_MultiPlay::FinishTutorialBattle(int num) {
    TutorialBattleResult result;
    result.Init(num);
    m_resultInfo = result.res ? result.res : MakeRef<BattleFinish>();
    m_getInventoryInfo = MakeRef<InventoryList>();
    m_useSkillList = List<Ref<BattleUseSkill>>::Empty();
    if (num == TutorialBattle::kDummyBattle) return;
    if (num == 3 && !m_resultInfo->DR.empty() && m_resultInfo->DR[0]) {
        const auto item = MakeRef<InventoryInfo>();
        item->ID = m_resultInfo->DR[0]->ID;
        item->DF = kTutorialDrop;
        const Ref<MasterItem> row = MasterData::Item ? MasterData::Item->Find(kTutorialDrop) : nullptr;
        item->CATEG = row ? static_cast<int>(row->CATEG) : 0;
        item->QTY = kTutorialDropQuality;
        m_getInventoryInfo->RCK.Add(item);
    }
    Game_Spawner_Manager::UpdatePK(
        List<Ref<BattleFinish::EnemySpot>>{MakeRef(BattleFinish::EnemySpot{.NO = m_battleData->EnemyNO(), .KILL = 1})});
}

// A refused escape ends the wait as well: the player leaves the battle and the server's own dialog says why.
Routine Game_BattleArea_MultiPlay::ReqBattleEscape() {
    const Ref<MultiPlay_BattleData> battle = m_battleData;
    const Ref<MultiPlay_BattleCharaData> chara = battle->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID());
    const List<int64_t> used = chara ? chara->useItemList : List<int64_t>::Empty();
    const auto wait = MakeRef<RequestWait>();
    NetworkManager::BattleEscape(battle->EnemyNO(), used, {this, [battle, wait](Ref<ResponseDataCommon> reply) {
                                                               if (reply && reply->ERR == 0 && battle->IsOwner())
                                                                   battle->SetIsResultNow(false);
                                                               wait->bError = !reply || reply->ERR != 0;
                                                               wait->bWait = false;
                                                           }});
    while (wait->bWait) co_await NextFrame{};
}

bool Game_BattleArea_MultiPlay::IsLateJoin() const {
    if (m_battleData->IsOwner() || m_isEscaped) return false;
    const Ref<MultiPlay_BattleCharaData> own = m_battleData->GetBattleCharaDataFromID(PhotonView_MultiPlay::PlayerID());
    return own && own->IsBurst();
}

// Its escape uses no items: none of its members has acted.
Routine Game_BattleArea_MultiPlay::GiveBackLateJoin() {
    m_isEscaped = true;
    Log::Problem(
        Format::Composite("The battle of enemy {0} at turn {1} ended before this player's members came in: "
                          "the join is given back",
                          m_battleData->EnemyNO(), m_battleData->BattleLogTurn()));
    co_await ReqBattleEscape();
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData())
        own->TellBattleOver();
    else
        DialogCommon::CreateOKDialog(MultiPlay_CharaData::sc_battleOver);
    m_mainStep = eMainStep::Last_Init;
}

// A turn that is being played ends first, and a victory that has come plays on and is reported; so does an escape
// already under way.
bool Game_BattleArea_MultiPlay::LeaveLostRoom() {
    if (m_isLeavingLostRoom) return true;
    if (!m_battleData || m_isEscaped) return false;
    if (m_mainStep != eMainStep::First_Init && m_mainStep != eMainStep::Battle_Init &&
        m_mainStep != eMainStep::Battle_Sync)
        return false;
    if (m_battleData->IsFinish() && !m_battleData->IsGameOver()) return false;
    m_isEscaped = true;
    m_isLeavingLostRoom = true;
    StartRoutine(EscapeLostRoom());
    return true;
}

Routine Game_BattleArea_MultiPlay::EscapeLostRoom() {
    co_await ReqBattleEscape();
    if (const Ref<MultiPlay_CharaData> own = PhotonView_MultiPlay::CurrentCharaData()) own->SetInvisibleTime(2.0f);
    m_isLeavingLostRoom = false;
    m_mainStep = eMainStep::Last_Init;
}

Handle<BattleContinue> Game_BattleArea_MultiPlay::MakeContinue() {
    if (m_continue) return m_continue;
    m_continue = Resources::Instantiate<BattleContinue>(BattleContinue::kTemplate);
    if (m_continue) AddRemoveObjLast(m_continue->Object());
    return m_continue;
}

// No continue left: the defeat at once. Otherwise the host chooses and a guest waits or leaves.
Routine Game_BattleArea_MultiPlay::ContinueScene() {
    m_isContinue = false;
    if (m_battleData->ContinueLeft() < 1) {
        if (const Handle<BattleContinue> screen = MakeContinue()) {
            screen->Init();
            screen->Annihilated();
            screen->Object()->SetActive(false);
        }
        if (const Handle<GuideManager> guide = GuideManager::Instance())
            guide->Init("敵が戦闘から離脱した！", eSoundID::system_011);
        co_await WaitSeconds{1.5f};
        co_return;
    }
    const bool existed = static_cast<bool>(m_continue);
    const Handle<BattleContinue> screen = MakeContinue();
    if (!screen) co_return;
    if (!m_battleData->IsOwner())
        screen->InitJoin();
    else if (existed)
        screen->Init2();
    else
        screen->Init();
    while (screen && !screen->IsContinueSelect()) {
        // Without the room no decision of the owner's comes, nor a revive: the fallen party is defeated.
        if (PhotonManager::IsRoomLost()) screen->Annihilated();
        if (!screen->IsContinueSelect()) co_await NextFrame{};
    }
    if (!screen) co_return;
    screen->Object()->SetActive(false);
    m_isContinue = screen->IsContinue();
}

void Game_BattleArea_MultiPlay::Continue(bool flag, int df) {
    if (!m_continue) {
        Log::Problem("コンティニューバグの応急処置です");
        return;
    }
    if (flag)
        m_continue->Continue(df);
    else
        m_continue->Annihilated();
    m_isContinue = m_continue->IsContinue();
}

void Game_BattleArea_MultiPlay::WithdrawalJoin(int charaID) {
    if (charaID == PhotonView_MultiPlay::PlayerID()) {
        if (m_continue) m_continue->Annihilated();
        m_isContinue = false;
        return;
    }
    const Ref<MultiPlay_CharaData> player = PhotonView_MultiPlay::GetCharaDataFromID(charaID);
    if (const Handle<GuideManager> guide = GuideManager::Instance())
        guide->Init(Format::Composite("{0}さんが撤退しました...",
                                      player ? BattleHud::PlayerName(std::string(player->DispName())) : std::string()),
                    eSoundID::system_011);
    if (m_continue) m_continue->Withdrawal(charaID);
}

Member Game_BattleArea_MultiPlay::CharaMember(int charaID) const {
    if (!m_battleData) return nullptr;
    for (const auto& [key, member] : m_battleData->MemberList) {
        if (!member->IsChara()) continue;
        const auto chara = member->CharaMemberData();
        if (!chara) continue;
        if (chara->CharaID() == charaID || (chara->IsHero() && (charaID == 1 || charaID == 2))) return member;
    }
    return nullptr;
}

Member Game_BattleArea_MultiPlay::EnemyMember(int index) const {
    if (!m_battleData || !m_battleData->EnemyMemberList.Contains(index)) return nullptr;
    return m_battleData->GetMemberData(1, m_battleData->Index(), index);
}

Handle<SceneObject> Game_BattleArea_MultiPlay::CharaModel(int charaID) const {
    const Member member = CharaMember(charaID);
    return member ? member->BattleObject : nullptr;
}

Handle<SceneObject> Game_BattleArea_MultiPlay::EnemyModel(int index) const {
    const Member member = EnemyMember(index);
    return member ? member->BattleObject : nullptr;
}

namespace {

void AdvIcon(const Member& member, bool drawFlag, ADV::EEmoticon emote, Game_UI_OverHeadIcon::eParent parent) {
    if (!member || !Game_UI_Common::IsExist() || !Game_UI_Common::OverHead()) return;
    Handle<SceneObject> anchor = member->BattleCharaData ? member->BattleCharaData->GetNode_LifeGauge() : nullptr;
    if (!anchor) anchor = member->BattleObject;
    if (anchor) Game_UI_Common::OverHead()->SetObj(drawFlag, anchor, eOverHeadPos::Battle_CharaHead, emote, parent);
}

}  // namespace

void Game_BattleArea_MultiPlay::CharaAdvIcon(int charaID, bool drawFlag, ADV::EEmoticon emote,
                                             Game_UI_OverHeadIcon::eParent parent) const {
    AdvIcon(CharaMember(charaID), drawFlag, emote, parent);
}

void Game_BattleArea_MultiPlay::EnemyAdvIcon(int index, bool drawFlag, ADV::EEmoticon emote,
                                             Game_UI_OverHeadIcon::eParent parent) const {
    AdvIcon(EnemyMember(index), drawFlag, emote, parent);
}

void Game_BattleArea_MultiPlay::DisplayOff() {
    for (const Handle<SceneObject>& object : m_objectList)
        if (object) object->SetLocalScale(Vec3(0));
}

void Game_BattleArea_MultiPlay::DisplayOn() {
    for (const Handle<SceneObject>& object : m_objectList)
        if (object) object->SetLocalScale(Vec3(1));
    CinemaFinish();
}

void Game_BattleArea_MultiPlay::BattleMemberSetIdle(Ref<MultiPlay_BattleMemberData> member, bool bQueued) {
    using Kind = BattleCharaData::eActionKind;
    if (!member || !member->BattleCharaData) return;
    BattleCharaData& shown = *member->BattleCharaData;
    if (member->IsEnemy()) {
        if (member->IsActive()) shown.SetAction(Kind::Idle, true, bQueued);
        return;
    }
    if (!member->IsActive()) {
        if (shown.life_Now <= 0) shown.SetDead(Kind::Damage_Dead);
        return;
    }
    if (member->IsState(static_cast<int>(EAbnormalState::eSTONE)) ||
        member->IsState(static_cast<int>(EAbnormalState::eFROZEN))) {
        shown.SetStop();
        return;
    }
    bool ailing = member->IsNearDeath();
    for (const Ref<AbnormalState>& state : member->GetStateList())
        if (state && state->IsAbnormalState()) ailing = true;
    shown.SetAction(ailing ? Kind::Dying : Kind::Idle, true, bQueued);
}

void Game_BattleArea_MultiPlay::SkillStart(Ref<MultiPlay_BattleMemberData> member) {
    if (!member || !member->IsChara() || !m_battleData) return;
    const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst();
    if (member->IsOwner() && hud && hud->m_skillGaugeManager)
        for (int key = std::max(0, m_battleData->SkillCount() - 1); key < m_battleData->InterruptSkillList.Count();
             ++key)
            if (const auto* entry = m_battleData->InterruptSkillList.Find(key);
                entry && entry->member == member->UniqueID() && !entry->cancel) {
                hud->m_skillGaugeManager->ChangeStep(BattleSkillGaugeListItem::ESkillGaugeStep::Accept,
                                                     member->UniqueID(), entry->skillNO);
                break;
            }
    if (hud && hud->m_skillChainGaugeManager) {
        if (m_battleData->SkillChainCount() < 2)
            hud->m_skillChainGaugeManager->Init();
        else
            hud->m_skillChainGaugeManager->Chain();
    }
}

// The fallen enemy leaves its chest where it stood, once its falling motion is over.
Routine Game_BattleArea_MultiPlay::EnemyDead(Ref<MultiPlay_BattleMemberData> target) {
    const Ref<BattleCharaData> shown = target->BattleCharaData;
    while (shown && shown->targetAnim &&
           (shown->targetAnim->IsPlaying("b_down") || shown->targetAnim->IsPlaying("b_damage_blow") ||
            shown->targetAnim->IsPlaying("b_damage")))
        co_await NextFrame{};
    // Where it stood, taken before its slot is freed: after that it would count as standing on the first slot.
    const Vec3 at = GetBattlePosition(target);
    for (const int slot : m_enemyPosList.Keys())
        if (const Member member = m_enemyPosList.At(slot); member && !member->IsActive()) m_enemyPosList.Remove(slot);
    if (const Handle<System_EffectManager> effects = System_EffectManager::GetInst())
        effects->MakeEffect(eEffectKind::State008, at, kEffectLayer);
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::battle_033);
    const auto enemy = target->EnemyMemberData();
    if (enemy && enemy->DropItem() != 0) {
        const bool rare = static_cast<int>(enemy->DropItem()) == 3;
        if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) {
            sound->PlaySound(rare ? eSoundID::menu_005 : eSoundID::menu_004);
            sound->PlaySound(eSoundID::battle_035);
            sound->PlaySound(eSoundID::battle_036, 0.25f);
        }
        Ref<BattleChestData> chest;
        for (const Ref<BattleChestData>& existing : GetChestList())
            if (existing->enemyNo == target->Index()) chest = existing;
        if (chest && chest->chestObj) {
            chest->chestObj->SetActive(true);
        } else if (!chest) {
            chest = MakeRef<BattleChestData>();
            chest->chestId = rare ? 2 : 1;
            chest->enemyNo = target->Index();
            chest->chestObj =
                Resources::Instantiate("Game/Item/Chest/Chest" + Format::Number(chest->chestId, "D2"), CharaRoot());
            if (chest->chestObj) {
                chest->chestObj->SetLocalPosition(at);
                chest->chestObj->SetLocalRotation(target->BattleObject ? target->BattleObject->LocalRotation()
                                                                       : Math::kNoRotation);
                m_objectList.Add(chest->chestObj);
            }
            GetChestList().Add(chest);
        }
    }
    if (target->BattleObject) target->BattleObject->SetActive(false);
}

// One large enemy puts the whole battle on the large tables.
bool Game_BattleArea_MultiPlay::IsLargeBattle() const {
    if (!m_battleData || !MasterData::Enemy) return false;
    for (const auto& [key, member] : m_battleData->MemberList) {
        const auto enemy = member->IsEnemy() ? member->EnemyMemberData() : nullptr;
        const Ref<EnemyInfo> info = enemy ? MasterData::Enemy->Find(enemy->DF()) : nullptr;
        if (info && info->eSize == eEnemySize::Large) return true;
    }
    return false;
}

// A third party stands in the second line's first slots: while one stands there and none further, the parties stand in
// lines. Not beside a large enemy, whose tables stand the party further back.
bool Game_BattleArea_MultiPlay::IsInLines() const {
    if (IsLargeBattle()) return false;
    int highest = -1;
    for (const auto& [slot, placed] : m_charaPosList)
        if (placed) highest = std::max(highest, slot);
    return highest >= kPartySlots && highest < kLinedMembers;
}

// A member without a slot stands on the first one of its side.
Vec3 Game_BattleArea_MultiPlay::GetBattlePosition(Ref<MultiPlay_BattleMemberData> member) const {
    if (!member) return Vec3(0);
    const bool enemy = member->IsEnemy();
    int slot = 0;
    for (const auto& [index, placed] : enemy ? m_enemyPosList : m_charaPosList)
        if (placed == member) slot = index;
    if (!enemy && IsInLines()) return m_charaPos_Player_Lines[static_cast<std::size_t>(slot)];
    Vec3 point = FormationPosition(enemy, slot, IsLargeBattle());
    // A member that fights from afar stands behind its slot, as the formation faces, though no deeper than its line's
    // farthest slot: from the back of the line a full step took an archer's head up under the turn order, where no
    // room was left over it for its name and bar, which then lay across its face. In the second line, where a third
    // and a fourth party stand, a full step put an archer straight behind a member of the first line, who hid up to
    // three quarters of it.
    //
    // Nor does it step into another member: where the step would take it within a body's width of another's point it
    // stays on its own, where a step back from one end of the first line went through the member that stands behind
    // it, and from the first line into the second. Stopped halfway, it stood half behind that member.
    if (!enemy && !member->IsCloseRangeAttack()) {
        const bool large = IsLargeBattle();
        const int line = slot < kPartySlots ? 0 : kPartySlots;
        float deepest = 0;
        for (int other = line; other < line + kPartySlots; ++other)
            deepest = std::min(deepest, glm::dot(FormationPosition(false, other, large), PartyForward()));
        const Vec3 back =
            point - std::clamp(glm::dot(point, PartyForward()) - deepest, 0.0f, kRangedStepBack) * PartyForward();
        bool clear = true;
        for (const auto& [other, placed] : m_charaPosList)
            clear &=
                !placed || other == slot || glm::distance(back, FormationPosition(false, other, large)) >= kBodiesApart;
        if (clear) point = back;
    }
    return point;
}

Vec3 Game_BattleArea_MultiPlay::GetBattleEuler(Ref<MultiPlay_BattleMemberData> member) const {
    if (!member || member->IsEnemy()) return Vec3(0, 180, 0);
    const Vec3 towards = FormationPosition(true, 0, IsLargeBattle()) - GetBattlePosition(member);
    if (towards.x == 0 && towards.z == 0) return Vec3(0);
    return Vec3(0, glm::degrees(std::atan2(towards.x, towards.z)), 0);
}

List<Vec3> Game_BattleArea_MultiPlay::PositionListPlayer() const {
    const bool large = IsLargeBattle();
    auto points = List<Vec3>::Empty();
    for (int slot = 0; slot < kPartySlots; ++slot) points.Add(FormationPosition(false, slot, large));
    return points;
}
