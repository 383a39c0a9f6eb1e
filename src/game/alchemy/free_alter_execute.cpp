/*
 * Drives the panel of a shared synthesis, from waiting on the members' materials to showing the
 * finished item. FreeAlterExecute keeps the shared MultiPlay_AlchemyData handed to Init and polls
 * it in OnUpdate, pushing its state into the material cells and the host's execute button. Once
 * the data reports a result, polling stops and the Execute routine plays the help effect, then the
 * result display, and finally runs the callback given to Init. Init must come before any update
 * has an effect, and it also rearms the panel for another round.
 */
#include "game/alchemy/free_alter_execute.h"

#include <array>

#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/alter_keyword_define.h"
#include "game/alchemy/alter_keyword_help_effect.h"
#include "game/alchemy/alter_result_manager.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/hud/hud_text.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_look.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/multiplayer/fieldsync/multi_play_chara_data.h"
#include "game/multiplayer/room/photon_view_multi_play.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/inventory.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(FreeAlterUserInfo, Component, FIELDS(m_sUseName, m_sIcon, m_sRing))
COMPONENT(FreeAlterMaterialInfo, Component,
          FIELDS(m_goSelect, m_goReady, m_sCategoryIcon, m_sCategoryName, m_sCharaRoot))
COMPONENT(FreeAlterExecuteButton, Component, FIELDS(m_sGuideWord, m_sButton, m_sUserName, m_sUserIcon, m_sExecuteAnim))
COMPONENT(FreeAlterResult, Component, FIELDS(m_sAnim, m_sItemData, m_sName))
COMPONENT(FreeAlterExecute, Component,
          FIELDS(m_sAnim, m_sExecuteEffect, m_sExecuteButton, m_sHelpEffect, m_sResult, m_sTitle, m_sSpoon,
                 m_goMaterialInfoPrefab, m_atrMaterialRoot),
          METHODS(OnClose))

namespace {

// A peer's name is cut to this many characters.
constexpr int kNameLength = 12;
// Every co-op synthesis costs its host one spoon.
constexpr int kSpoonCost = 1;

// Without a sound manager the call is silently dropped, so callers need no check of their own.
void Play(eSoundID sound) {
    if (const Handle<Sound_Manager> manager = Sound_Manager::GetInst()) manager->PlaySound(sound);
}

void Show(const Handle<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void FreeAlterUserInfo::Init(const MultiPlay_CharaData& chara) {
    // FreeAlterMaterialInfo::SetData switches this object off when a slot is free, so it has to be
    // switched on again for the next occupant.
    Object()->SetActive(true);
    if (m_sUseName) m_sUseName->text = HudText::Cap(std::string(chara.DispName()), kNameLength);
    if (m_sIcon) m_sIcon->color = chara.MarkColor();
    if (m_sRing) m_sRing->color = chara.MarkColor();
}

// The two arguments serve different lookups: category picks the icon, while index picks the name
// from casSubcategoryName. An index outside that table leaves the label's text as it was. The cell
// ends up in its free state.
void FreeAlterMaterialInfo::Init(int index, int category) {
    m_iIndex = index;
    if (m_sCategoryIcon) m_sCategoryIcon->sprite = UIDefine::GetCategoryIconName(category);
    if (m_sCategoryName && index >= 0 && index < static_cast<int>(AlterKeywordDefine::casSubcategoryName.size()))
        m_sCategoryName->text = std::string(AlterKeywordDefine::casSubcategoryName[static_cast<size_t>(index)]);
    SetData(nullptr);
}

// Called on every update with the slot's current data. A null slot, a disabled one and one without
// a character all count as free.
void FreeAlterMaterialInfo::SetData(const Ref<MultiPlay_AlchemyMaterialData>& data) {
    const Ref<MultiPlay_CharaData> chara = data ? data->CharaData() : nullptr;
    if (!data || !data->IsEnabled() || !chara) {
        if (m_sCharaRoot) m_sCharaRoot->Object()->SetActive(false);
        // Free again, the slot shows neither an item put in nor a member choosing.
        Show(m_goReady, false);
        Show(m_goSelect, false);
        return;
    }
    if (m_sCharaRoot) m_sCharaRoot->Init(*chara);
    // The item ID separates the two marks: 0 means the member is still choosing, while a positive
    // ID such as 57 means an item is in. A negative ID would show neither.
    Show(m_goReady, data->InventoryID() > 0);
    Show(m_goSelect, data->InventoryID() == 0);
}

// Decides whether the local player is the host by comparing player IDs. m_bHost must be set before
// the calls below, because both the guide word and SetEnableExecute depend on it. With no host
// data the button counts as a member's.
void FreeAlterExecuteButton::Init(const Ref<MultiPlay_AlchemyData>& data) {
    const Ref<MultiPlay_CharaData> host = data ? data->CharaData() : nullptr;
    m_bHost = host && host->ID() == PhotonView_MultiPlay::PlayerID();
    if (host && m_sUserName) m_sUserName->text = HudText::Cap(std::string(host->DispName()), kNameLength);
    if (host && m_sUserIcon) m_sUserIcon->color = host->MarkColor();
    if (m_sGuideWord) m_sGuideWord->Object()->SetActive(m_bHost);
    SetEnableExecute(false);
}

bool FreeAlterExecuteButton::EnableExecute() const {
    return m_sButton && m_sButton->interactable;
}

void FreeAlterExecuteButton::SetEnableExecute(bool enable) {
    // Only the host can ever press the button: for a member, enable = true still gives true &&
    // false = false.
    if (m_sButton) m_sButton->interactable = enable && m_bHost;
}

void FreeAlterExecuteButton::SetReady(bool ready) {
    if (m_sGuideWord) m_sGuideWord->Object()->SetActive(m_bHost && !ready);
}

// Only the visual and audible part of the press; FreeAlterExecute::Execute calls it on host and
// member alike once a result exists.
void FreeAlterExecuteButton::Execute() {
    if (m_sExecuteAnim) m_sExecuteAnim->ResetTweenForward();
    Play(eSoundID::menu_017);
}

// The item must not be null, since its DF is read for the name lookup. The object is activated
// before its animation starts.
void FreeAlterResult::Init(const Ref<InventoryInfo>& item) {
    if (const Handle<ItemBar> bar = m_sItemData.GetObject<ItemBar>()) bar->Init(item);
    if (m_sName) m_sName->text = ItemLook::Master(item->DF)->NAME;
    Object()->SetActive(true);
    if (m_sAnim) m_sAnim->ResetTweenForward();
    Play(eSoundID::menu_021);
}

void FreeAlterResult::Reset() {
    Object()->SetActive(false);
}

// Returns true once the animation has ended, or when there is none, so callers wait while this is
// false.
bool FreeAlterResult::IsAnim() const {
    return !m_sAnim || m_sAnim->IsAnimEnd();
}

int FreeAlterExecute::ResultQuality(const MultiPlay_AlchemyData& data) {
    std::array<int, kSlotCount> qualities{};
    for (int i = 0; i < kSlotCount; ++i) {
        const Ref<MultiPlay_AlchemyMaterialData> slot = data.GetAlchemyMaterialDataFromIndex(i);
        // A missing slot still takes part in the calculation, with the fixed empty-slot quality,
        // so the array always has kSlotCount entries in slot order.
        qualities[static_cast<size_t>(i)] = slot ? slot->Quality() : AlterKeywordDefine::ciEMPTY_SLOT_QUALITY;
    }
    return AlterKeywordDefine::ResultQuality(qualities);
}

void FreeAlterExecute::OnWake() {
    m_asMaterialInfo = List<Handle<FreeAlterMaterialInfo>>::Empty();
    for (const Handle<SceneObject>& root : m_atrMaterialRoot) {
        // A cell already placed under the root is preferred, even an inactive one; the prefab is
        // instantiated only when none is found.
        Handle<FreeAlterMaterialInfo> cell =
            root ? root->GetInChildren<FreeAlterMaterialInfo>(Inactive::Include) : nullptr;
        if (!cell && root && m_goMaterialInfoPrefab)
            if (const Handle<SceneObject> made = Instantiate(m_goMaterialInfoPrefab, root))
                cell = made->Get<FreeAlterMaterialInfo>();
        // Null cells are added too, which keeps list index i matched to root i. Cell and its
        // callers handle the null.
        m_asMaterialInfo.Add(cell);
    }
}

Handle<FreeAlterMaterialInfo> FreeAlterExecute::Cell(int index) const {
    return m_asMaterialInfo.HasIndex(index) ? m_asMaterialInfo[index] : nullptr;
}

void FreeAlterExecute::Init(Ref<MultiPlay_AlchemyData> data, Callback<> callback) {
    Object()->SetActive(true);
    m_sCloseEvent = std::move(callback);
    m_sMultiplayData = std::move(data);
    m_bDispResult = false;
    m_bUpdate = true;
    if (m_sAnim) m_sAnim->ResetTweenForward();
    if (m_sHelpEffect) m_sHelpEffect->Reset();
    if (m_sExecuteEffect) m_sExecuteEffect->Init();
    if (m_sResult) m_sResult->Reset();
    // With absent or disabled data, the cells, button and title keep whatever they showed before.
    if (m_sMultiplayData && m_sMultiplayData->IsEnabled()) {
        for (int i = 0; i < kSlotCount; ++i)
            if (const Handle<FreeAlterMaterialInfo> cell = Cell(i))
                cell->Init(i, AlterKeywordDefine::caiSubcategoryList[static_cast<size_t>(i)]);
        if (m_sExecuteButton) m_sExecuteButton->Init(m_sMultiplayData);
        if (m_sTitle)
            m_sTitle->text = AlterKeywordDefine::Title(m_sMultiplayData->Keyword01(), m_sMultiplayData->Keyword02(),
                                                       m_sMultiplayData->Keyword03());
    }
    Play(eSoundID::system_005);
}

void FreeAlterExecute::Dismiss() {
    // An already hidden panel ignores the call, so neither the sound nor the closing animation
    // runs again.
    if (!Object()->IsActiveInHierarchy()) return;
    Play(eSoundID::system_003);
    if (!m_sAnim) return OnClose();
    m_sAnim->SetOnFinish({this, &FreeAlterExecute::OnClose});
    m_sAnim->ResetTweenReverse();
}

void FreeAlterExecute::OnClose() {
    // Detaches the handler set by Dismiss, so that the opening animation of a later Init does not
    // run with it still attached.
    if (m_sAnim) m_sAnim->SetOnFinish({});
    Object()->SetActive(false);
}

void FreeAlterExecute::OnUpdate() {
    if (!m_sMultiplayData || m_bDispResult || !m_bUpdate) return;
    // The result is checked before IsEnabled, so it is shown even if the data is no longer
    // enabled.
    if (m_sMultiplayData->IsResult()) {
        const Ref<MultiPlay_AlchemyResultData> result = m_sMultiplayData->Result();
        const Ref<InventoryInfo> item = MakeRef<InventoryInfo>();
        item->DF = result ? result->ItemID() : 0;
        item->QTY = result ? result->Quality() : 0;
        // Set before the routine starts, so the next update returns early instead of starting a
        // second one.
        m_bDispResult = true;
        StartRoutine(Execute(item));
        return;
    }
    if (!m_sMultiplayData->IsEnabled()) return;
    bool ready = false;
    for (int i = 0; i < kSlotCount; ++i) {
        const Ref<MultiPlay_AlchemyMaterialData> slot = m_sMultiplayData->GetAlchemyMaterialDataFromIndex(i);
        if (const Handle<FreeAlterMaterialInfo> cell = Cell(i)) cell->SetData(slot);
        // One ready slot is enough; the others may stay empty.
        ready = ready || (slot && slot->IsReady());
    }
    if (m_sSpoon.sNum) m_sSpoon.sNum->text = Format::Number(kSpoonCost, "N0");
    if (const Ref<MultiPlay_CharaData> host = m_sMultiplayData->CharaData(); host && m_sSpoon.sUserInfo)
        m_sSpoon.sUserInfo->Init(*host);
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!m_sExecuteButton) return;
    m_sExecuteButton->SetReady(ready);
    // The test for more than 0 spoons matches kSpoonCost = 1, so a change to the cost must be
    // carried over here. With one slot ready and 3 spoons the host can press; with 0 spoons nobody
    // can.
    m_sExecuteButton->SetEnableExecute(ready && state && state->Spoon() > 0);
}

void FreeAlterExecute::ModifyInventory(const Ref<InventoryInfo>&) {
    // The host's own reply took its items out; a member's were used up on the server by the host's synthesis.
    if (m_sExecuteButton && !m_sExecuteButton->IsHost()) NetworkManager::InventorySummary(nullptr);
}

Routine FreeAlterExecute::Execute(Ref<InventoryInfo> result) {
    ModifyInventory(result);
    if (m_sHelpEffect) {
        m_sHelpEffect->Init(m_sMultiplayData);
        while (m_sHelpEffect && m_sHelpEffect->IsAnim()) co_await NextFrame{};
    }
    if (m_sExecuteButton) m_sExecuteButton->Execute();
    if (m_sExecuteEffect) m_sExecuteEffect->Action(kSlotCount, false, false);
    if (m_sResult) m_sResult->Init(result);
    // At least one frame passes before the callback, even when there is no result display to wait
    // for.
    co_await NextFrame{};
    while (m_sResult && !m_sResult->IsAnim()) co_await NextFrame{};
    // The panel is still active at this point; hiding it goes through Dismiss or OnClose.
    m_sCloseEvent();
}
