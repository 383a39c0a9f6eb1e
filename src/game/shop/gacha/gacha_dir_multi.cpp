/*
 * Presents a draw on a board of slots and lets the player choose which items to break down before
 * accepting them. The board fills its slots, reveals them in order, giving first-time results a
 * full card through the single panel, and then waits for the player. Slots keep their own
 * decompose flag, which GetDecomposeList gathers once the routine has ended. Buttons and dialogs
 * only set flags such as m_bNext, m_bExit and m_bRetry; the waiting routines poll these and decide
 * when the board is done.
 */
#include "game/shop/gacha/gacha_dir_multi.h"

#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/render/particle_system.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/sound_one_shot.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_marks.h"
#include "game/party/limit_break_mark.h"
#include "game/party/skill_list_window.h"
#include "game/shop/dialog_buy_confrim.h"
#include "game/shop/gacha/dialog_gacha_benefits.h"
#include "game/shop/gacha/gacha_dir_single.h"
#include "game/shop/gacha/gacha_material_list.h"
#include "game/shop/gacha/shop_menu_gacha.h"
#include "game/ui/dialog_common.h"
#include "game/ui/system_sound.h"

COMPONENT(GachaDirMultiItem, Component,
          FIELDS(m_sAnim, m_sDetailButton, m_sItem, m_sChara, m_goNewMark, m_agoRareEffect, m_agoRareEffectUzu,
                 m_sCertainAnim, m_goItemInfo, m_goCertain, m_sPanParticle, m_sDecomposeToggle, m_sDecomposeToggleObj),
          METHODS(OnSwitchMaterial, OnCertainty, PlayUzuSound))
COMPONENT(GachaDirMulti, GachaDirBase, FIELDS(m_sSingleDir, m_asItem, m_sSkillWindow, m_sMaterialListWindow),
          METHODS(OnAllMaterial, OnAllEquip, Once, OnDetail))

namespace {

// Accepts an empty handle, since several parts of a slot are optional.
void Show(const Handle<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// An index outside the list hides the whole list: with three parts, index 3 or -1 shows none.
void ShowOnly(const List<Handle<SceneObject>>& parts, int index) {
    for (int i = 0; i < parts.Count(); ++i) Show(parts[i], i == index);
}

}  // namespace

// --- One slot

void GachaDirMultiItem::Init(Ref<ShopGachaLot::LotResult> data, EGachaResultKind kind) {
    m_sData = std::move(data);
    m_eResultKind = kind;
    m_bCertain = GachaDirUtil::IsCertain(kind);
    m_bRare = GachaDirUtil::IsRare(*m_sData);
    m_sDetailButton->interactable = !m_sData->IsLimitbreak();
    m_sDecomposeToggle->Object()->SetActive(CanDecompose());
    // Slots are reused by the next draw, so the choice made for the previous result is cleared
    // here.
    SetDecompose(false);

    Show(m_sCertainAnim ? m_sCertainAnim->Object() : nullptr, true);
    Show(m_goCertain, false);
    Show(m_goItemInfo, false);
    const bool chara = m_sData->IsChara();
    Show(m_sItem.goRoot, !chara);
    Show(m_sChara.goRoot, chara);
    if (chara) {
        // A character with WTH above 0 is shown as a limit break, with the face icon instead of
        // the full picture.
        const bool owned = m_sData->WTH > 0;
        Show(m_sChara.goLimitbreakRoot, owned);
        Show(m_sChara.txCharaAll->Object(), !owned);
        if (owned)
            UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(m_sData->DF, true), m_sChara.txLimitbreakItem, true);
        else
            UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(m_sData->DF, EFeel::eDEFAULT),
                                         m_sChara.txCharaAll);
    } else {
        UIAssetBundleTexture::Regist(UIDefine::GetItemMiniPicturePath(m_sData->DF), m_sItem.txIcon, true);
        if (m_sItem.sSkillMark) {
            // A TRT of 0 hides the mark and skips the skill lookup.
            m_sItem.sSkillMark->Object()->SetActive(m_sData->TRT > 0);
            if (m_sData->TRT > 0) m_sItem.sSkillMark->Init(FindRow(MasterData::Skill, m_sData->TRT));
        }
        if (m_sItem.sLimitBreakMark) m_sItem.sLimitBreakMark->Init(GameUtil::GetQualityRank(m_sData->QTY));
    }
    ShowOnly(m_agoRareEffect, GachaDirUtil::GetEffectKind(*m_sData));
    m_iUzuKind = GachaDirUtil::GetUzuKind(kind);
    // A certain result starts with effect 0, so its real kind is not given away; OnCertainty
    // switches to m_iUzuKind. With kind 2, part 0 is shown first and part 2 after the animation.
    ShowOnly(m_agoRareEffectUzu, m_bCertain ? 0 : m_iUzuKind);
    Show(m_goNewMark, m_sData->NEW > 0);
}

// Returns whether there is an animation to wait for, so the board passes over the other slots
// without a pause. The sound's handle is kept so that SkipCertainAnim can cut it off.
bool GachaDirMultiItem::CertainPlay() {
    if (!m_bCertain) return false;
    m_sCertainVoice = Sound_Manager::GetInst()->PlaySound(eSoundID::popy_023);
    m_sCertainAnim->Stop();
    m_sCertainAnim->Play();
    return true;
}

bool GachaDirMultiItem::IsCertainAnimEnd() const {
    return !m_bCertain || !m_sCertainAnim->IsPlaying();
}

// Called by the board whether the animation ran out or was skipped, so it must bring the slot to
// the same final state from both.
void GachaDirMultiItem::SkipCertainAnim() {
    if (!m_bCertain) return;
    Show(m_goCertain, false);
    if (m_sCertainVoice) Destroy(m_sCertainVoice->Object());
    // OnCertainty switches only the parts, so their common parent is shown here first.
    if (const Handle<SceneObject> uzu = m_agoRareEffectUzu.At(0)) Show(uzu->Parent(), true);
    OnCertainty();
}

void GachaDirMultiItem::OnCertainty() {
    ShowOnly(m_agoRareEffectUzu, m_iUzuKind);
}

void GachaDirMultiItem::Play() {
    const char* clip = m_bRare ? kRevealRare : kReveal;
    m_sAnim->Stop();
    m_sAnim->Play(clip);
    if (m_sPanParticle) m_sPanParticle->Play();
}

// Jumps to the last frame of the clip that Play would have used. The clip is started first and its
// state then moved to the end; the pan particles are not started.
void GachaDirMultiItem::SetAnimEnd() {
    const char* clip = m_bRare ? kRevealRare : kReveal;
    m_sAnim->Play(clip);
    if (const Ref<ClipState> state = m_sAnim->State(clip)) state->SetNormalizedTime(1);
}

// The particles may outlast the clip, so both must have stopped.
bool GachaDirMultiItem::IsInAnimEnd() const {
    return !m_sAnim->IsPlaying() && !(m_sPanParticle && m_sPanParticle->IsPlaying());
}

void GachaDirMultiItem::SetDecompose(bool sw) {
    // Asking for true on a slot that cannot be broken down gives false, which lets OnAllMaterial
    // call this for each shown slot without checking.
    sw = sw && CanDecompose();
    m_sDecomposeToggle->SetValue(sw, Notify::No);
    if (m_sDecomposeToggleObj) m_sDecomposeToggleObj->Apply(sw);
    m_bDecompose = sw;
}

void GachaDirMultiItem::OnSwitchMaterial() {
    // Flips the flag without reading the toggle. The two agree only while this runs once for each
    // change by the player, which is why SetDecompose sets the toggle without notifying.
    m_bDecompose = !m_bDecompose;
    SystemSound::Play(SystemSound::kSwitch);
}

void GachaDirMultiItem::PlayUzuSound() {
    Sound_Manager::GetInst()->PlaySound(GachaDirUtil::GetUzuSound(m_iUzuKind));
}

void GachaDirMultiItem::SetEnableButton(bool sw) {
    Util::SetEnableButton(Object(), sw);
}

// --- The board

void GachaDirMulti::OnWake() {
    // The handlers are added once, on waking, because the slots outlive a single draw. The lambda
    // holds its own copy of the slot's handle, not the loop's reference.
    for (const Handle<GachaDirMultiItem>& slot : m_asItem)
        slot->DetailButton()->onClick.Add({this, [this, slot] { OnDetail(slot); }});
}

void GachaDirMulti::SetParameter(Ref<ShopGachaLotResponse> data, Ref<GachaInfo::SellInfo> price,
                                 Ref<GachaInfo::Data> info) {
    // GachaDirManager reads the retry flag after the routine ends, so a wish left from the draw
    // before must not remain.
    m_bRetry = false;
    m_sInfo = std::move(info);
    m_sPriceInfo = std::move(price);
    m_sResult = std::move(data);
}

// The number of slots in use, and the bound for the loops over results. Three results on a
// ten-slot board give 3, twelve give 10, and a response without a draw gives 0.
int GachaDirMulti::ShownSlots() const {
    const int results = m_sResult && m_sResult->API ? m_sResult->API->LOT.Count() : 0;
    return std::min(results, m_asItem.Count());
}

void GachaDirMulti::SetUpSlots(const List<EGachaResultKind>& kind) {
    // A draw of fewer results than the board has slots leaves the rest hidden.
    for (int i = 0; i < m_asItem.Count(); ++i) {
        const bool shown = i < ShownSlots();
        m_asItem[i]->Object()->SetActive(shown);
        // A kind list shorter than the results falls back to eNORMAL for the rest.
        if (shown) m_asItem[i]->Init(m_sResult->API->LOT[i], kind.At(i, EGachaResultKind::eNORMAL));
    }
}

Routine GachaDirMulti::Play(Ref<ShopGachaLotResponse> data, List<EGachaResultKind> kind, Ref<GachaInfo::SellInfo> price,
                            Ref<GachaInfo::Data> info) {
    SetParameter(std::move(data), std::move(price), std::move(info));
    Object()->SetActive(true);
    m_sButton->InitDirection(true);
    const Handle<Sound_OneShot> loop = Sound_Manager::GetInst()->PlaySound(eSoundID::menu_037);
    SetUpSlots(kind);
    // The board's buttons stay disabled through the whole reveal, so no item can be switched or
    // opened before its slot is turned.
    Util::SetEnableButton(Object(), false);

    float waited = 0;
    // Waits at least one frame, then until kLoopSeconds have passed or the player skips.
    do {
        co_await NextFrame{};
        waited += Time::Delta();
    } while (waited < kLoopSeconds && !m_sButton->IsSkip());
    if (loop) Destroy(loop->Object());

    for (int i = 0; i < ShownSlots(); ++i) {
        const Handle<GachaDirMultiItem> slot = m_asItem[i];
        if (slot->CertainPlay()) {
            co_await WaitUntil{[this, slot] { return slot->IsCertainAnimEnd() || m_sButton->IsSkip(); }};
            slot->SkipCertainAnim();
        }
        // Results that are not new are revealed in place. The next slot follows after
        // kRevealSeconds, whether or not this animation has ended; once skipping, there is no
        // pause at all. New results still get their card while skipping.
        if (slot->Data()->NEW < 1) {
            slot->Play();
            if (m_sButton->IsSkip())
                slot->SetAnimEnd();
            else
                co_await WaitSeconds{kRevealSeconds};
            continue;
        }
        // A first-time result gets the whole card, once the slot before it has settled.
        if (i > 0) {
            const Handle<GachaDirMultiItem> previous = m_asItem[i - 1];
            co_await WaitUntil{[previous] { return previous->IsInAnimEnd(); }};
        }
        // The slot is put in its final state behind the card, so the board already shows it open
        // when the card goes away.
        slot->SetAnimEnd();
        m_sSingleDir->Object()->SetActive(true);
        co_await m_sSingleDir->StartRoutine(m_sSingleDir->PlayDirection(m_sResult, slot->Data(), slot->ResultKind()));
        m_sSingleDir->Object()->SetActive(false);
        m_sButton->InitDirection(false);
    }

    // Slots still moving are forced to their end when skipping. Otherwise they are waited for one
    // after another, which in total takes as long as the slowest.
    if (m_sButton->IsSkip()) {
        SystemSound::Play(SystemSound::kPress);
        for (int i = 0; i < ShownSlots(); ++i) m_asItem[i]->SetAnimEnd();
    } else {
        for (int i = 0; i < ShownSlots(); ++i) {
            const Handle<GachaDirMultiItem> slot = m_asItem[i];
            co_await WaitUntil{[slot] { return slot->IsInAnimEnd(); }};
        }
    }

    OpenBenefits();
    // The price moves on before the buttons are set up, so that they offer the next purchase and
    // not the one just made.
    UpdatePrice();
    m_sButton->InitMulti(m_sInfo, m_sPriceInfo, false);
    Util::SetEnableButton(Object(), true);
    co_await StartRoutine(WaitingReceiveItem());
}

// Goes straight to the finished board: no reveal and no benefits dialog, and the price stays as
// given.
Routine GachaDirMulti::PlayAfterDirection(Ref<ShopGachaLotResponse> data, List<EGachaResultKind> resultKindList,
                                          Ref<GachaInfo::SellInfo> price, Ref<GachaInfo::Data> info) {
    SetParameter(std::move(data), std::move(price), std::move(info));
    Object()->SetActive(true);
    SetUpSlots(resultKindList);
    for (int i = 0; i < ShownSlots(); ++i) m_asItem[i]->SetAnimEnd();
    m_sButton->InitMulti(m_sInfo, m_sPriceInfo, true);
    Util::SetEnableButton(Object(), true);
    co_await StartRoutine(WaitingReceiveItem());
}

void GachaDirMulti::OpenBenefits() {
    // A response without presents opens no dialog.
    if (!m_sResult->PNT || m_sResult->PNT->LIST.empty()) return;
    const List<Ref<PresentInfo>> benefits = BenefitPresents(*m_sResult);
    if (!benefits.empty()) DialogGachaBenefits::Create()->Init(benefits);
}

// Picks the entry with the lowest SELLID in the same group whose total and daily limits are not
// used up; a limit of 0 means none. If entry 1 has WL_LMT 1 and WL_CNT 1, and entry 2 has no
// limits, entry 2 is next. With no entry left the bought one stays, and an empty price is returned
// as it is.
Ref<GachaInfo::SellInfo> GachaDirMulti::NextPrice(const GachaInfo::Data& info, const Ref<GachaInfo::SellInfo>& bought) {
    if (!bought) return bought;
    List<Ref<GachaInfo::SellInfo>> group = info.SELL.FindAll([&](const Ref<GachaInfo::SellInfo>& sell) {
        return sell && sell->SELLGRPID == bought->SELLGRPID && (sell->WL_LMT == 0 || sell->WL_CNT < sell->WL_LMT) &&
               (sell->DAY_LMT == 0 || sell->DAY_CNT < sell->DAY_LMT);
    });
    group.Sort([](const auto& a, const auto& b) { return a->SELLID < b->SELLID; });
    return group.empty() ? bought : group[0];
}

void GachaDirMulti::UpdatePrice() {
    if (m_sInfo) m_sPriceInfo = NextPrice(*m_sInfo, m_sPriceInfo);
}

Routine GachaDirMulti::WaitingReceiveItem() {
    // Both flags are cleared on entry, or an answer from the previous draw would close this board
    // at once.
    m_bExit = false;
    m_bNext = false;
    while (true) {
        if (m_bNext) {
            // Declining clears m_bNext, so the loop goes back to waiting; only a confirmed receipt
            // ends the routine.
            co_await StartRoutine(ReceiveConfirm());
            if (m_bExit) {
                SystemSound::Play(SystemSound::kDecide);
                co_return;
            }
        }
        co_await NextFrame{};
    }
}

Routine GachaDirMulti::ReceiveConfirm() {
    // Raised before the dialog exists and lowered last in its callback, so the wait below ends
    // only after the answer is stored.
    m_bConfirming = true;
    DialogCommon::CreateYesNODialog("アイテムを受け取りますか？", {this, [this](EButtonKind result) {
                                                                       if (result == EButtonKind::eDECIDE) {
                                                                           m_bExit = true;
                                                                       } else {
                                                                           // Refusing the items also withdraws a requested
                                                                           // further draw, since that draw can start only after
                                                                           // this one is received.
                                                                           m_bNext = false;
                                                                           m_bRetry = false;
                                                                       }
                                                                       m_bConfirming = false;
                                                                   }});
    co_await WaitUntil{[this] { return !m_bConfirming; }};
}

// Only records the wish to draw again. The purchase itself is sent by GachaDirManager::Retry,
// after the player has confirmed the items and the receipt has gone through. Without sale data or
// a price the press does nothing.
void GachaDirMulti::Once() {
    if (!m_sInfo || !m_sPriceInfo) return;
    DialogBuyConfrim::Create(ShopMenuGacha::GetBuyConfirmText(*m_sInfo, *m_sPriceInfo),
                             static_cast<EWealthKind>(m_sPriceInfo->WTHDF), m_sPriceInfo->WTHCNT,
                             {this,
                              [this](EButtonKind result) {
                                  if (result != EButtonKind::eDECIDE) return;
                                  m_bRetry = true;
                                  m_bNext = true;
                              }},
                             m_sPriceInfo->PAYONLY > 0);
}

// A marked slot counts only if it holds an item with materials to give. An empty list is a normal
// result and means that the items are kept.
List<Ref<ShopGachaLot::LotResult>> GachaDirMulti::GetDecomposeList() const {
    List<Ref<ShopGachaLot::LotResult>> list = List<Ref<ShopGachaLot::LotResult>>::Empty();
    for (int i = 0; i < ShownSlots(); ++i) {
        const Handle<GachaDirMultiItem> slot = m_asItem[i];
        if (slot->IsDecompose() && !slot->Data()->IsChara() && !slot->Data()->MAT.empty()) list.Add(slot->Data());
    }
    return list;
}

void GachaDirMulti::OnAllMaterial() {
    // Slots that cannot be broken down stay unmarked, as SetDecompose refuses them. The sound is
    // played once for the whole board.
    for (int i = 0; i < ShownSlots(); ++i) m_asItem[i]->SetDecompose(true);
    SystemSound::Play(SystemSound::kSwitch);
}

void GachaDirMulti::OnAllEquip() {
    for (int i = 0; i < ShownSlots(); ++i) m_asItem[i]->SetDecompose(false);
    SystemSound::Play(SystemSound::kSwitch);
}

void GachaDirMulti::OnDetail(Handle<GachaDirMultiItem> target) {
    const Ref<ShopGachaLot::LotResult> data = target->Data();
    if (!data) return;
    // What opens depends on the slot's current choice: the skill list for a character, the
    // materials for an item marked to be broken down, and the item's details otherwise.
    if (data->IsChara()) {
        m_sSkillWindow.GetObject<SkillListWindow>()->InitCharaParam(data->DF, 1);
    } else if (target->IsDecompose()) {
        m_sMaterialListWindow->Init(data);
    } else {
        // Created on first use and then kept, so later calls only fill it with another item.
        if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot);
        m_sDetailWindow->Init(data->DF, data->LV, data->QTY, data->TRT);
    }
}
