/*
 * Runs the container screen: two lists, one as source and one as destination, a confirmation and a
 * swap clip. A move goes from OnExecute through the dialog to Send, and a good reply sets both
 * lists up again from the stores. A swap goes from OnChangeRequest to the clip, whose events call
 * OnChange and then OnChangeEnd.
 */
#include "game/items/container/container_manager.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/container/container_confirm_dialog.h"
#include "game/items/container/container_inventory_list.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/response.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(ContainerManager, UIWindowBase, FIELDS(m_sSource, m_sDest, m_sConfirm, m_sChangeAnim),
          METHODS(OnChangeRequest, OnExecute))
COMPONENT(ContainerChangeAnim, Component, FIELDS(m_sManager), METHODS(ChangeEvent, ChangeEndEvent))

void ContainerManager::Init() {
    Object()->SetActive(true);
    // It may have been closed in the middle of a swap.
    m_sChangeAnim->Sample(m_sChangeAnim->clip->name, 0);
    m_sDest->Init(EBoxKind::eCONTAINER);
    m_sSource->Init(EBoxKind::eRUCK);
    m_sConfirm->Object()->SetActive(false);
    Bringin();
    TutorialManager::Instance()->ExecTutorial(eTutorial::First_Container);
}

void ContainerManager::OnChangeRequest() {
    // A swap sets the source up again, which empties the selection, so the player is asked first
    // if there is one.
    if (m_sSource->SelectList().Count() == 0) return ChangeRequest();
    const auto onAnswer = [this](EButtonKind answer) {
        if (answer == EButtonKind::eDECIDE) ChangeRequest();
    };
    DialogCommon::CreateYesNODialog("選択中のアイテムを解除しますか？", {this, onAnswer});
}

void ContainerManager::ChangeRequest() {
    // The back key may have closed the screen under the closing question; nothing would lift the blocker then.
    if (!Object()->IsActiveInHierarchy()) return;
    m_sChangeAnim->Stop();
    m_sChangeAnim->Play();
    // Lifted by OnChangeEnd at the end of the clip, or by OnDisable if the screen goes away before
    // that.
    m_goCollision = GameUtil::CreateTouchBlockCollision();
    SystemSound::Play(SystemSound::kSwitch);
}

void ContainerManager::OnChange() {
    // Saved first, because the next line overwrites it.
    const EBoxKind formerDest = m_sDest->BoxKind();
    m_sDest->Init(m_sSource->BoxKind());
    m_sSource->Init(formerDest);
}

void ContainerManager::OnExecute() {
    const ItemSelection& selection = m_sSource->SelectList();
    if (selection.Count() == 0) return SystemSound::Play(SystemSound::kClose);
    // Three items into room for two are refused; two still fit.
    if (selection.Count() > m_sDest->BoxSelectLimit()) {
        DialogCommon::CreateOKDialog(m_sDest->BoxName() + "がいっぱいです");
        return;
    }
    const auto isSelected = [&](const Ref<InventoryInfo>& item) { return selection.Contains(item); };
    const auto onAnswer = [this](bool move) {
        if (move) Send();
    };
    // Searched in everything owned rather than in the rows shown, so selected items that the
    // filter hides are listed too.
    const InventoryList::Items owned = GameStateManager::Instance()->Inventory()->AllAndContainer();
    m_sConfirm->Init(m_sDest->BoxName(), owned.FindAll(isSelected), {this, onAnswer});
}

void ContainerManager::Send() {
    const auto onReply = [this](Ref<ResponseDataCommon> res) {
        // On an error both lists and the selection stay as they were.
        if (res->ERR != 0) return;
        m_sDest->Init(m_sDest->BoxKind());
        m_sSource->Init(m_sSource->BoxKind());
    };
    const List<int64_t> ids = m_sSource->SelectList().IDs();
    // The source decides the direction: out of the container is a bring, into it a reposit.
    if (m_sSource->BoxKind() == EBoxKind::eCONTAINER)
        NetworkManager::InventoryBring(ids, {this, onReply});
    else
        NetworkManager::InventoryReposit(ids, {this, onReply});
}
