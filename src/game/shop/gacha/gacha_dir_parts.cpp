/*
 * Runs the pieces that a draw's panels share: the button bar, the base with its "next" flag, the
 * opening and the relay of an animation event. The bar's Init turns the result buttons and the
 * warning off, and InitDirection, InitSingle or InitMulti then turns on what the current stage
 * needs. Presses only set flags, m_bIsSkip and m_bNext, which the running routines poll frame by
 * frame. The opening, GachaDir3D::Play, lights one gem for each result, plays its clip until it
 * ends or is skipped, and hides itself.
 */
#include "game/shop/gacha/gacha_dir_parts.h"

#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_wealth.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(GachaDirButton, Component,
          FIELDS(m_goSkipButton, m_goMultiReceiveButton, m_goSingleReceiveButton, m_goCharaGetButton, m_goOKButton,
                 m_goRetryButton, m_sWealthNum, m_atxWealthIcon, m_sPrice, m_sRetryComment, m_sSwitchDecomposeButton,
                 m_sSwitchDecomposeToggle, m_sWarning),
          METHODS(OnSkip))
COMPONENT(GachaDirBase, Component, FIELDS(m_sAnim, m_sButton, m_trDetailRoot), METHODS(OnNext))
COMPONENT(GachaDirGem, Component, FIELDS(m_agoModel))
COMPONENT(GachaDir3D, GachaDirBase, FIELDS(m_ago3DObject, m_asGemList, m_agoRingList, m_goRareParticle))
COMPONENT(GachaDirCertainAnim, Component, FIELDS(m_goTarget), METHODS(OnEvent))

namespace {

void Show(const Handle<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Leaves the part at `index` on and turns the others off. An index that matches no part, such as a
// negative one, turns them all off.
template <class Parts>
void ShowOnly(const Parts& parts, int index) {
    for (int i = 0; i < parts.Count(); ++i) Show(parts[i], i == index);
}

}  // namespace

// --- The button bar

void GachaDirButton::Init(bool enableSkip) {
    Show(m_goSkipButton, enableSkip);
    for (const Handle<SceneObject>& button : {m_goOKButton, m_goMultiReceiveButton, m_goSingleReceiveButton,
                                              m_goCharaGetButton, m_goRetryButton, m_sWarning})
        Show(button, false);
}

void GachaDirButton::InitDirection(bool reset) {
    // Without `reset`, a skip pressed at an earlier stage stays in force.
    if (reset) m_bIsSkip = false;
    Init(TutorialManager::Instance()->GetFlag(eTutorial::Main07_Gacha001));
}

// Ends in one of three states: the OK button alone, the item's receive button with its switch, or
// the character's button. A positive ID marks an item here.
void GachaDirButton::InitSingle(const ShopGachaLot::LotResult& data, bool okButton) {
    Init(false);
    Show(m_goOKButton, okButton);
    if (okButton) return;
    const bool item = data.ID > 0;
    Show(m_goSingleReceiveButton, item);
    Show(m_goCharaGetButton, !item);
    if (!item) return;
    // Notify::No resets the switch without its change event. GachaDirSingle::OnSwitchMaterial
    // flips its flag instead of reading the switch, so an event here could leave the two out of
    // step.
    m_sSwitchDecomposeButton->SetValue(false, Notify::No);
    if (m_sSwitchDecomposeToggle) m_sSwitchDecomposeToggle->Apply(false);
}

void GachaDirButton::SetEnableDecompose(bool enable) {
    if (m_sSwitchDecomposeButton) m_sSwitchDecomposeButton->Object()->SetActive(enable);
}

std::string GachaDirButton::RetryComment(const GachaInfo::Data& info, const GachaInfo::SellInfo& price) {
    List<Ref<GachaInfo::SellInfo>> group = info.GetSellGroup(price.SELLGRPID);
    group.Sort([](const auto& a, const auto& b) { return a->SELLID < b->SELLID; });
    // The step counts from 0 in SELLID order. In a group with SELLIDs 11, 12 and 13, a price of 11
    // is step 0 and reads "1回目"; 13 is step 2, the last, and reads "もう一度".
    const int step = group.FindIndex([&](const auto& sell) { return sell->SELLID == price.SELLID; });
    return step + 1 < group.Count() ? std::to_string(step + 1) + "回目" : "もう一度";
}

void GachaDirButton::InitMulti(const Ref<GachaInfo::Data>& info, const Ref<GachaInfo::SellInfo>& price, bool restart) {
    m_bIsSkip = false;
    Init(false);
    Show(m_goMultiReceiveButton, true);
    Show(m_sWarning, restart);
    // With `restart`, the warning stands in place of an offer to draw again.
    if (restart || !price) return;

    const Handle<GameStateManager> state = GameStateManager::Instance();
    // The balance that is checked is also the one printed below, so a PAYONLY price is both judged
    // and shown by GetWealthCompensation. Holding exactly WTHCNT is enough.
    const int held = price->PAYONLY > 0 ? state->GetWealthCompensation(price->WTHDF) : state->GetWealth(price->WTHDF);
    if (held < price->WTHCNT || !price->IsEnableLottery()) return;
    Show(m_goRetryButton, true);
    if (const Ref<MasterWealth> wealth = FindRow(MasterData::Wealth, price->WTHDF))
        for (const Handle<Picture>& icon : m_atxWealthIcon)
            UIAssetBundleTexture::Regist(UIDefine::GetWealthIconPath(wealth->ICON), icon, true);
    m_sWealthNum->text = Format::Number(held, "N0");
    m_sPrice->text = Format::Number(price->WTHCNT, "N0");
    m_sRetryComment->text = info ? RetryComment(*info, *price) : "もう一度";
}

// --- The base of the panels

void GachaDirBase::OnNext() {
    // A press that reaches an inactive panel is dropped, so it cannot end a later wait on m_bNext.
    if (Object()->IsActive()) m_bNext = true;
}

List<Ref<ShopGachaLot::LotResult>> GachaDirBase::GetDecomposeList() const {
    return List<Ref<ShopGachaLot::LotResult>>::Empty();
}

List<Ref<PresentInfo>> GachaDirBase::BenefitPresents(const ShopGachaLotResponse& data) {
    List<Ref<PresentInfo>> presents = List<Ref<PresentInfo>>::Empty();
    if (!data.PNT || !data.API) return presents;
    for (const Ref<ShopGachaLot::BeneInfo>& benefit : data.API->BEN) {
        if (!benefit) continue;
        // An id without a matching present is passed over: ids 7 and 9 against a list that holds
        // only 9 give one entry. An id named by two benefits is added twice.
        for (const int64_t id : benefit->REWARDLIST)
            if (const auto present = data.PNT->LIST.Find([id](const auto& p) { return p && p->ID == id; }))
                presents.Add(present);
    }
    return presents;
}

// --- The opening

void GachaDirGem::Init(EGachaResultKind kind) {
    ShowOnly(m_agoModel, GachaDirUtil::GetGemModel(kind));
}

void GachaDir3D::OnEnable() {
    for (const Handle<SceneObject>& object : m_ago3DObject)
        if (object) object->SetLayerRecursively(kLayer);
}

Routine GachaDir3D::Play(Ref<ShopGachaLot> data, List<EGachaResultKind> kind) {
    m_bNext = false;
    m_sButton->InitDirection(true);
    Object()->SetActive(true);
    // Null data counts as an empty draw: no gem is lit and the ring is kind 0.
    const List<Ref<ShopGachaLot::LotResult>> results = data ? data->LOT : List<Ref<ShopGachaLot::LotResult>>();
    for (int i = 0; i < m_asGemList.Count(); ++i) {
        // The gems are a fixed set. With ten gems and three results, gems 0 to 2 are on and the
        // rest are off; results beyond the last gem get none.
        m_asGemList[i]->Object()->SetActive(i < results.Count());
        if (i < results.Count()) m_asGemList[i]->Init(kind.At(i, EGachaResultKind::eNORMAL));
    }
    const int ring = GachaDirUtil::GetRingKind(results);
    Show(m_goRareParticle, ring == 2);
    ShowOnly(m_agoRingList, ring);

    m_sAnim->Stop();
    m_sAnim->Play();
    co_await NextFrame{};
    while (m_sAnim->IsPlaying()) {
        // The skip flag is read once a frame, and both ways out of the loop reach the line that
        // hides the opening.
        if (m_sButton->IsSkip()) {
            m_sAnim->Stop();
            SystemSound::Play(SystemSound::kPress);
            break;
        }
        co_await NextFrame{};
    }
    Object()->SetActive(false);
}

// --- The certain animation

void GachaDirCertainAnim::OnEvent() {
    // The method is found by its name at run time, so renaming OnCertainty in a receiver such as
    // GachaDirSingle breaks the link without a compile error.
    if (m_goTarget) m_goTarget->Send("OnCertainty");
}
