// The own player's check, each frame on the map area, for a field enemy it runs into, which starts a battle, and for
// another player's battle close by, which it is offered to join. A shared enemy is first claimed through the room, so
// that two players who run into it at once open one battle between them.
#include <glm/geometric.hpp>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "game/battle/engine/records/multi_play_battle_data.h"
#include "game/battle/presentation/hud/battle_join_dialog.h"
#include "game/core/system/system_input_manager.h"
#include "game/field/game_manager.h"
#include "game/field/player/game_chara_ma_player.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/fieldsync/multi_play_enemy_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/multiplayer/room/sync_data_multi_play.h"
#include "game/ui/dialog_common.h"

namespace {

constexpr int kMostJoiners = 3;
// How long a claim's answer, and then the battle of the player who won it, may take before the player goes on.
constexpr float kClaimPatience = 5.0f;
constexpr const char* kCannotJoin = "このバトルには参加できません";

// Touches under way do nothing more, not even when they lift, and the avatar stands at once.
void HoldStill() {
    if (const Handle<System_InputManager> input = System_InputManager::GetInst()) input->SetIgnoreAllTouch();
    if (const Handle<Game_Chara_MA_Player> player = Game_Chara_MA_Player::GetInst()) {
        player->ForceAddPos(0);
        player->StopAutoMove();
        player->CancelTap();
    }
}

void StartEncount(const Ref<MultiPlay_BattleData>& battle) {
    if (const Handle<PhotonView_MultiPlay> room = PhotonView_MultiPlay::SharedInstance())
        room->StartRoutine(PhotonView_MultiPlay::Event_BattleEncount(battle));
}

}  // namespace

void MultiPlay_CharaData::EncountCheck() {
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    if (!field || !field->IsBattleOK(false)) return;
    if (InvisibleTime > 0) {
        InvisibleTime -= System_Mover_Base::GetDeltaTime();
        return;
    }
    if (IsTryJoinBattle() || WaitForBattleClaim()) return;
    const Ref<MultiPlay_CharaData> self = PhotonView_MultiPlay::GetCharaDataFromID(ID());
    if (!self) return;
    // Shared enemies first, then this client's own.
    for (const bool local : {false, true}) {
        const auto& enemies = local ? SyncData_MultiPlay::m_enemyLocalList : SyncData_MultiPlay::m_enemyList;
        for (const Ref<MultiPlay_EnemyData>& enemy : enemies.Values()) {
            if (!enemy || !enemy->IsEncount(*this)) continue;
            HoldStill();
            if (!local) {
                ClaimEnemyID = enemy->ID();
                ClaimTime = Time::Unscaled();
                PhotonView_MultiPlay::Send_BattleEncount(self, enemy);
                return;
            }
            PhotonView_MultiPlay::BattleEncountLocal(self, enemy, true);
            StartEncount(PhotonView_MultiPlay::GetBattleDataFromChara(self));
            return;
        }
    }
    if (Game_UI_MA_Manager::IsAutoPick()) return;
    for (const auto& [key, other] : PhotonView_MultiPlay::CharaList()) {
        if (!other || other.Get() == this || !other->IsActive()) continue;
        const Ref<MultiPlay_BattleData> playing = other->BattleData();
        if (!playing || !other->IsSameArea(DungeonID(), FloorID())) continue;
        const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleData(other->BattleID());
        if (!battle) continue;
        const Ref<MultiPlay_CharaData> owner = battle->OwnerCharaData();
        if (!owner || glm::distance(owner->Position(), Position()) > MultiPlay_BattleData::kJoinReach) {
            if (TryJoinBattleIdLog == battle->Index()) {
                TryJoinBattleIdLog = 0;
                TryJoinBattleLog.reset();
            }
            continue;
        }
        if (TryJoinBattleIdLog == battle->Index() && TryJoinBattleLog.lock() == battle.Shared()) continue;
        if (OfferJoin(battle, owner)) return;
    }
}

bool MultiPlay_CharaData::OfferJoin(const Ref<MultiPlay_BattleData>& battle, const Ref<MultiPlay_CharaData>& owner) {
    if (IsBattle() || battle->IsFinish()) return true;
    if (owner->UserID() > 0 && battle->CharaList.Count() <= kMostJoiners && !battle->IsJoined) {
        HoldStill();
        TryJoinBattle = battle;
        TryJoinBattleIdLog = battle->Index();
        TryJoinBattleLog = battle.Shared();
        const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
        if (!hud || !hud->battleJoinDialog) {
            OnJoinBattleAnswer(EButtonKind::eCANCEL);
            return true;
        }
        hud->battleJoinDialog->Init(
            owner, Unowned([id = ID()](EButtonKind button) {
                if (const Ref<MultiPlay_CharaData> chara = PhotonView_MultiPlay::GetCharaDataFromID(id))
                    chara->OnJoinBattleAnswer(button);
            }));
        return true;
    }
    Log::Info("BattleJoin NG : {} {}", owner->UserID(), battle->CharaList.Count());
    if (!battle->IsCreatePopup) {
        DialogCommon::CreateOKDialog(kCannotJoin);
        battle->IsCreatePopup = true;
    }
    return false;
}

// While the room's answer to a claim is on its way nothing else is met; after a lost claim the player waits, for a
// while, for the winner's battle to stand with its enemies (the game server has opened it then, so a join finds it)
// and is offered to join it, wherever it stands.
bool MultiPlay_CharaData::WaitForBattleClaim() {
    const float now = Time::Unscaled();
    if (ClaimEnemyID != 0) {
        if (now - ClaimTime <= kClaimPatience) return true;
        Log::Warning("The claim of enemy {} had no answer", ClaimEnemyID);
        ClaimEnemyID = 0;
    }
    if (ClaimLostTo == 0) return false;
    const Ref<MultiPlay_BattleData> battle = PhotonView_MultiPlay::GetBattleData(ClaimLostTo);
    const Ref<MultiPlay_CharaData> owner = battle ? battle->OwnerCharaData() : nullptr;
    if (battle && battle->IsActive() && owner && !battle->EnemyMemberList.empty()) {
        ClaimLostTo = 0;
        OfferJoin(battle, owner);
        return true;
    }
    if ((battle && battle->IsFinish()) || now - ClaimLostTime > kClaimPatience) ClaimLostTo = 0;
    return ClaimLostTo != 0;
}

void MultiPlay_CharaData::OnBattleClaim(int64_t enemyID, int holder) {
    if (ClaimEnemyID != enemyID) return;
    ClaimEnemyID = 0;
    if (holder != ID()) {
        ClaimLostTo = holder;
        ClaimLostTime = Time::Unscaled();
        return;
    }
    const Ref<MultiPlay_CharaData> self = PhotonView_MultiPlay::GetCharaDataFromID(ID());
    const Ref<MultiPlay_EnemyData> enemy = PhotonView_MultiPlay::GetEnemyDataFromID(enemyID);
    const Handle<Game_Manager> field = Game_Manager::GetInst();
    // A claim won in a frame in which no battle may open here is let go, so that the avatar still on the enemy meets it
    // again once it may, rather than standing in it until the claim lapses.
    if (!self || !enemy || !field || !field->IsBattleOK(false)) {
        SyncData_MultiPlay::m_battleClaimList.Remove(enemyID);
        return;
    }
    HoldStill();
    PhotonView_MultiPlay::BattleEncountLocal(self, enemy, false);
    StartEncount(PhotonView_MultiPlay::GetBattleDataFromChara(self));
}

// The question would stand over a battle that is over, for a person who looked away meanwhile to answer later and only
// then hear that it has ended: it goes as the battle ends, and the player hears so then.
void MultiPlay_CharaData::WithdrawOfferOfEndedBattle() {
    if (!TryJoinBattle || TryJoinBattle->IsActive()) return;
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    if (!hud || !hud->battleJoinDialog || !hud->battleJoinDialog->IsWaitingForAnswer()) return;
    hud->battleJoinDialog->Withdraw();
    TellBattleOver();
}

// The player's own enemy where the friend's battle stood, which stood aside for that battle, would otherwise open a
// battle behind the notice, or as it closes, for the player to take it for the friend's. The wait begins at once too,
// should the notice go with its screen.
void MultiPlay_CharaData::TellBattleOver() {
    InvisibleTime = sc_battleOverWait;
    BattleOverNotice = DialogCommon::CreateOKDialog(sc_battleOver, Unowned([id = ID()](EButtonKind) {
                                                        const Ref<MultiPlay_CharaData> chara =
                                                            PhotonView_MultiPlay::GetCharaDataFromID(id);
                                                        if (!chara) return;
                                                        chara->TryJoinBattle = nullptr;
                                                        chara->BattleOverNotice = nullptr;
                                                        chara->InvisibleTime = sc_battleOverWait;
                                                    }));
}

void MultiPlay_CharaData::OnJoinBattleAnswer(EButtonKind button) {
    const Ref<MultiPlay_BattleData> battle = TryJoinBattle;
    if (button != EButtonKind::eDECIDE || !battle) {
        TryJoinBattle = nullptr;
        return;
    }
    if (!battle->IsActive()) {
        TellBattleOver();
        return;
    }
    battle->IsJoined = true;
    JoiningBattle = battle.Shared();
    StartEncount(battle);
    TryJoinBattle = nullptr;
}

// Once the player has said yes, the join goes to the game server and back before the player is one of the battle's;
// the room's master holds the battle's next turn while this names it. An offer still unanswered holds it too, for a
// while: the turn that fells a weak enemy would otherwise come while a friend reads the question, and the friend who
// then says yes is told that the battle is over. The room hears of the offer, so that its master no longer holds the
// battle for a friend who walks up to it once the friend has been offered it, nor for one who has declined it. An
// offer counts only while its battle stands in the table: a battle carries the number of its owner, so the offer of
// one that has ended, whose record this client still keeps (the stage of a battle it joined holds it until the next),
// would name the owner's next battle too, and the master would hold that one for nobody who walks up to it.
void MultiPlay_CharaData::UpdateJoiningBattleID() {
    const auto standing = [](const std::shared_ptr<void>& record) {
        if (record)
            for (const Ref<MultiPlay_BattleData>& battle : SyncData_MultiPlay::m_battleList.Values())
                if (battle && battle.Shared() == record && battle->IsActive()) return battle->Index();
        return 0;
    };
    SetOfferedBattleID(standing(TryJoinBattleLog.lock()) ? TryJoinBattleIdLog : 0);
    SetAskedBattleID(TryJoinBattle && TryJoinBattle->IsActive() ? TryJoinBattle->Index() : 0);
    const int joining = standing(JoiningBattle.lock());
    if (!joining) JoiningBattle.reset();
    SetJoiningBattleID(joining);
}
