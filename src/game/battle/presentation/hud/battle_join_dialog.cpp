/*
 * Runs the join question from opening to answer. Init stores the callback, fills in the host and
 * stops the player; an answer is recorded in m_eResult first, and OnClose hands it to the
 * callback, hides the dialog and lets the player move again. With a tween, OnClose waits for the
 * closing animation, so the answer arrives late on purpose. eNORMAL means "not answered yet" and
 * is what guards against a second answer.
 */
#include "game/battle/presentation/hud/battle_join_dialog.h"

#include "engine/base/unicode.h"
#include "engine/rooms/room_client.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/battle/presentation/hud/battle_hud.h"
#include "game/field/game_manager.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(BattleJoinDialog, Component, FIELDS(m_goHostMark, m_scrIconSprite, m_scrPlayerName, m_scrTweenRest),
          METHODS(OnDecide, OnCancel, OnClose))

namespace {

// The field's flag says that moving is allowed, hence the negation. Without a field manager there
// is nothing to lock.
void LockMove(bool locked) {
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->SetMoveOKFlag(!locked);
}

}  // namespace

// The host's name is another player's: it is shown as typed, never read as markup, and cut to its length.
void BattleJoinDialog::Init(Ref<MultiPlay_CharaData> clsChara, Callback<EButtonKind> acCallback) {
    // Without a character nothing opens, and the callback is neither stored nor called.
    if (!clsChara) return;
    m_eResult = EButtonKind::eNORMAL;
    m_acCallback = std::move(acCallback);
    if (m_goHostMark) m_goHostMark->SetActive(clsChara->ID() == RoomClient::MasterActorNumber());
    if (m_scrIconSprite) m_scrIconSprite->color = BattleHud::MarkColor(clsChara);
    if (m_scrPlayerName) {
        m_scrPlayerName->markup = false;
        m_scrPlayerName->text = Unicode::Substring(std::string(clsChara->DispName()), 0, kNameLetters);
    }
    Object()->SetActive(true);
    if (m_scrTweenRest) {
        // Close leaves OnClose hooked to this tween; if the hook stayed, the end of the opening
        // animation would close the dialog.
        m_scrTweenRest->ResetOnFinish();
        m_scrTweenRest->ResetTweenForward();
    }
    LockMove(true);
}

void BattleJoinDialog::OnDecide() {
    // The first answer wins: taps during the closing animation find the result already set.
    if (m_eResult != EButtonKind::eNORMAL) return;
    m_eResult = EButtonKind::eDECIDE;
    Close();
}

void BattleJoinDialog::OnCancel() {
    if (m_eResult != EButtonKind::eNORMAL) return;
    m_eResult = EButtonKind::eCANCEL;
    Close();
}

// It goes at once, without folding away: what says why comes in its place, and would otherwise stand over it.
void BattleJoinDialog::Withdraw() {
    if (m_eResult != EButtonKind::eNORMAL) return;
    m_eResult = EButtonKind::eCANCEL;
    // Unhooked so that a tween still running can't call OnClose a second time.
    if (m_scrTweenRest) m_scrTweenRest->ResetOnFinish();
    OnClose();
}

bool BattleJoinDialog::IsWaitingForAnswer() const {
    return m_eResult == EButtonKind::eNORMAL && Object()->IsActiveInHierarchy();
}

void BattleJoinDialog::Close() {
    if (!m_scrTweenRest) {
        OnClose();
        return;
    }
    m_scrTweenRest->SetOnFinish({this, &BattleJoinDialog::OnClose});
    m_scrTweenRest->ResetTweenReverse();
}

void BattleJoinDialog::OnClose() {
    // The callback runs while the dialog is still active and the player still locked. If it opened
    // this same dialog again, the two lines after it would hide and unlock it.
    if (m_acCallback) m_acCallback(m_eResult);
    Object()->SetActive(false);
    LockMove(false);
}
