/*
 * Runs a bomb throw as a chain of steps, one case of the switch per Update: pick a bomb, confirm a
 * protected one, reserve the target, have the server spend the bomb, play the motion, return to
 * idle. The steps share the chosen bomb and the wait timer, while the server's answer comes back
 * through two flags on the player that Update reads on a later call. InitSub has to reset those
 * flags before the first Update. The reservation comes before the request, so a target held by
 * another active player costs no bomb.
 */
#include "game/field/player/actions/sub_put.h"

#include "game/core/state/game_state_manager.h"
#include "game/field/game_manager.h"
#include "game/field/population/game_gimmick_use_bomb.h"
#include "game/hud/game_ui_action_shortcut_manager.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"

namespace {

constexpr const char* kHoldItem = "保護設定されているアイテムを使用します\nよろしいですか？";

}  // namespace

// Takes the DF that the target names as best and goes through the matching inventory entries: the
// first unprotected one is returned at once, and the first protected one is kept as a fallback.
// With HLD values 1, 1, 0 the third entry is returned; with 1, 1 it is the first. Null means no
// target, no inventory or no fitting bomb.
Ref<InventoryInfo> Game_Chara_MA_Player::SubPut::ChooseBomb(const Handle<Game_Gimmick_UseBombBase>& target) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<InventoryList> inventory = state ? state->Inventory() : nullptr;
    const int df = target ? target->GetBestBomb() : -1;
    if (!inventory || df < 1) return nullptr;
    Ref<InventoryInfo> locked;
    for (const Ref<InventoryInfo>& item : inventory->FindRck(df)) {
        if (!item) continue;
        if (item->HLD == 0) return item;
        if (!locked) locked = item;
    }
    return locked;
}

// The bomb chosen on the action button, when it is one for this target.
Ref<InventoryInfo> Game_Chara_MA_Player::SubPut::UseItem() const {
    const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst();
    const Handle<Game_Gimmick_UseBombBase> target = Target();
    const Ref<InventoryInfo> chosen =
        hud && hud->m_actionShortcutManager ? hud->m_actionShortcutManager->GetUseItem() : nullptr;
    if (!chosen || !target) return nullptr;
    // The target's bomb kind gives one DF per bomb level, and the chosen item fits when its DF
    // equals one of them. A choice that fits none yields null, and Update then falls back on
    // ChooseBomb.
    for (int lv = 0; lv < static_cast<int>(eBombLevel::EnumMax); ++lv)
        if (Game_Gimmick_UseBombBase::GetNeedBombDF(target->GetNeedBombKind(), static_cast<eBombLevel>(lv)) ==
            chosen->DF)
            return chosen;
    return nullptr;
}

Handle<Game_Gimmick_UseBombBase> Game_Chara_MA_Player::SubPut::Target() const {
    return m_scrGimmick ? m_scrGimmick.As<Game_Gimmick_UseBombBase>() : nullptr;
}

// A failure left over from an earlier action would end this one at once.
void Game_Chara_MA_Player::SubPut::InitSub() {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isErrorAPI = false;
    m_scrPlayer->m_isEndAPI = true;
}

void Game_Chara_MA_Player::SubPut::Update() {
    SubBase::Update();
    if (!m_scrPlayer) return;
    Game_Chara_MA_Player& player = *m_scrPlayer;
    const Handle<Game_Gimmick_UseBombBase> target = Target();
    // Handled ahead of the steps: a failed request gives the reservation back and jumps to End,
    // doing the work of Last here. The flag is cleared at once, or this block would restart the
    // idle wait on each call and End would never finish.
    if (player.m_isErrorAPI) {
        if (target) target->Send_GimmickReserve(true);
        player.m_isErrorAPI = false;
        player.SetAnimeMotionStep(-1);
        m_fWaitSec_Now = m_fWaitSec_ToIdle;
        m_eSubStep = eSubStep_Put::End;
    }
    // A target that goes while the action waits leaves nothing to aim at. One that goes once the player has asked for
    // it was set off by another thrower, whose grant may come after the target's removal: the player hears so alike.
    if (!target && m_eSubStep < eSubStep_Put::First) {
        // The range test above relies on the order of the enum: the steps before First use the
        // target, while First checks for itself.
        if (m_eSubStep == eSubStep_Put::Resreve_Init || m_eSubStep == eSubStep_Put::Reserve_Wait)
            player.CreateDialog(kTaken);
        m_eSubStep = eSubStep_Put::Last;
    }
    switch (m_eSubStep) {
        case eSubStep_Put::MakeSure_Init:
            m_clsUseBombInfo = UseItem();
            if (!m_clsUseBombInfo) m_clsUseBombInfo = ChooseBomb(target);
            // A protected bomb needs the player's consent. Having no bomb at all also leads on to
            // the reservation; NetWork reports the lack.
            if (m_clsUseBombInfo && m_clsUseBombInfo->HLD != 0) {
                player.CreateHoldItemDialog(kHoldItem);
                m_eSubStep = eSubStep_Put::MakeSure_Wait;
            } else {
                m_eSubStep = eSubStep_Put::Resreve_Init;
            }
            break;
        case eSubStep_Put::MakeSure_Wait:
            if (!player.IsEndDialog()) break;
            // A refusal can go straight to Last, because nothing has been reserved yet.
            m_eSubStep =
                player.DialogResult() == EButtonKind::eDECIDE ? eSubStep_Put::Resreve_Init : eSubStep_Put::Last;
            break;
        case eSubStep_Put::Resreve_Init:
            target->Send_GimmickReserve(false);
            m_fWaitSec_Now = sr_fReserveTimeOut;
            m_eSubStep = eSubStep_Put::Reserve_Wait;
            break;
        case eSubStep_Put::Reserve_Wait: {
            // An id of 0 means that nobody holds the target yet. The player's own id is the grant
            // and another active character's id is a refusal. A holder that is not active leaves
            // the wait running until the ten seconds are over.
            const int id = target->GetGimmickExecCharaId();
            const Ref<MultiPlay_CharaData> holder = id != 0 ? PhotonView_MultiPlay::GetCharaDataFromID(id) : nullptr;
            // In a room, a target that the room does not share is nobody's to grant: the player goes on at once.
            // Without the room nothing answers, and the wait runs out.
            const bool unshared = !target->GetMultiPlayGimmickData() && PhotonView_MultiPlay::IsEnabled();
            if (unshared || (id != 0 && id == PhotonView_MultiPlay::PlayerID())) {
                m_eSubStep = eSubStep_Put::NetWork;
            } else if (holder && holder->IsActive()) {
                player.CreateDialog(kTaken);
                m_eSubStep = eSubStep_Put::Last;
            } else if (m_fWaitSec_Now < 0) {
                player.CreateDialog(kSlow);
                m_eSubStep = eSubStep_Put::Last;
            }
            break;
        }
        case eSubStep_Put::NetWork:
            if (m_clsUseBombInfo) {
                // Lowered before the request goes out, since the reply handler raises it again;
                // lowering it afterwards could wipe out a quick answer.
                player.m_isEndAPI = false;
                // The callback shares ownership of this flag, so it can test it without touching
                // the action itself. End sets it to false before Finish, and a reply after that is
                // dropped.
                const Ref<bool> alive = m_alive;
                SubPut* self = this;
                NetworkManager::GimmickActivate(target->GetGimmickNo(), m_clsUseBombInfo->ID,
                                                {m_scrPlayer.Get(), [alive, self](Ref<GimmickActivateResponse> res) {
                                                     if (*alive) self->OnAPIGimmickActivate(res);
                                                 }});
                m_eSubStep = eSubStep_Put::First;
            } else {
                target->Send_GimmickReserve(true);
                player.CreateDialog("エラー", "爆弾がありません");
                m_eSubStep = eSubStep_Put::Last;
            }
            break;
        case eSubStep_Put::First: {
            // Holds the motion back until the reply is in. A failed reply has already been turned
            // into End at the top of Update.
            if (!player.m_isEndAPI) break;
            if (!target) {
                m_eSubStep = eSubStep_Put::Last;
                break;
            }
            const Vec3 at = target->Object()->Position();
            player.SetRotationY(at, false);
            const eBombKind kind = target->GetNeedBombKind();
            if (kind == eBombKind::Freeze || kind == eBombKind::Wind) player.SetAnime_Target(at);
            player.SetAnime_BombScale(target->GetMakeBombScale(m_clsUseBombInfo ? m_clsUseBombInfo->DF : 0));
            player.SetAnimeTrigger_Bomb(static_cast<int>(kind));
            player.SetWaitBombFlag(true, target);
            m_fWaitSec_Now = m_fWaitSec_PutBomb;
            m_eSubStep = eSubStep_Put::Wait;
            break;
        }
        case eSubStep_Put::Wait:
            if (m_fWaitSec_Now < 0) m_eSubStep = eSubStep_Put::Last;
            break;
        case eSubStep_Put::Last:
            player.SetAnimeMotionStep(-1);
            m_fWaitSec_Now = m_fWaitSec_ToIdle;
            m_eSubStep = eSubStep_Put::End;
            break;
        case eSubStep_Put::End:
            // The action lasts until the idle time is over and the player has closed any message
            // opened on the way.
            if (m_fWaitSec_Now >= 0 || !player.IsEndDialog()) break;
            *m_alive = false;
            Finish();
            break;
    }
}

void Game_Chara_MA_Player::SubPut::OnAPIGimmickActivate(Ref<GimmickActivateResponse> res) {
    if (!m_scrPlayer) return;
    m_scrPlayer->m_isEndAPI = true;
    // No reply counts as a failure, just like a nonzero ERR. The cleanup is left to the next
    // Update.
    m_scrPlayer->m_isErrorAPI = !res || res->ERR != 0;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (m_scrPlayer->m_isErrorAPI) {
        if (state) {
            state->DispAllNotice(false);
            state->DispAnyQuestAcheive();
        }
        return;
    }
    const Handle<Game_Gimmick_UseBombBase> target = Target();
    if (target) target->SetResItem(res->INV_ADD ? res->INV_ADD->All() : nullptr);
    if (res->INV_ADD)
        if (const Handle<Game_Manager> manager = Game_Manager::GetInst()) manager->UpdateHealItemCount();
}
