/*
 * Stages one drawn result on a reusable card. Each public routine activates the object, calls Init
 * to fill the card from the result, and then awaits the private Play, which waits in turn for the
 * certain animation, the character's model, the entrance clip and the player's press. The routines
 * differ in whether the certain animation may run, where the entrance starts, and whether the card
 * is for show only. Init must come first, since it sets m_sData and clears the flags that Play
 * reads. The model is owned by the card and is released on the next Init or when the card is
 * disabled.
 */
#include "game/shop/gacha/gacha_dir_single.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/voice_ids.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/equipment/equip_param_list.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_marks.h"
#include "game/shop/gacha/dialog_gacha_benefits.h"
#include "game/shop/gacha/gacha_model.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/system_sound.h"

COMPONENT(GachaDirSingle, GachaDirBase,
          FIELDS(m_sCommon, m_sItem, m_sChara, m_agoRareEffect, m_agoRareEffect2, m_agoRareEffectUzu, m_sCertainAnim),
          METHODS(OnSwitchMaterial, OnCertainty, PlayUzuSound))

namespace {

void Show(const Handle<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ShowOnly(const List<Handle<SceneObject>>& parts, int index) {
    for (int i = 0; i < parts.Count(); ++i) Show(parts[i], i == index);
}

}  // namespace

// A model that is still loading has no parent, so disabling the card would not reach it; it has to
// be released by hand.
void GachaDirSingle::OnDisable() {
    ReleaseModel();
}

void GachaDirSingle::ReleaseModel() {
    // Both Init and OnDisable call this, so having no model is an ordinary case.
    if (!m_sChara.sModel) return;
    m_sChara.sModel->Object()->SetParent(nullptr);
    Destroy(m_sChara.sModel->Object());
    m_sChara.sModel = nullptr;
}

// Records which children are on and which are off as the card was laid out, so that each Init can
// undo what the clips or an earlier result changed.
void GachaDirSingle::OnWake() {
    for (const Handle<SceneObject>& child : Object()->Children())
        (child->IsActive() ? m_vgoDefaultEnableObj : m_vgoDefaultDisableObj).Add(child);
    // ShowOnly switches the swirls themselves but not their parent, and a parent left off would
    // hide whichever swirl is chosen.
    if (const Handle<SceneObject> uzu = m_agoRareEffectUzu.At(0)) m_vgoDefaultEnableObj.Add(uzu->Parent());
}

void GachaDirSingle::CommonInfo::Init(const ShopGachaLot::LotResult& result) {
    const bool chara = result.IsChara();
    Show(sCategoryIcon ? sCategoryIcon->Object() : nullptr, !chara);
    Show(goRarityMarkRoot, !chara);
    Show(txCharaFaceIcon ? txCharaFaceIcon->Object() : nullptr, chara);
    if (chara) {
        const Ref<MasterChara> row = FindRow(MasterData::Chara, result.DF);
        // A DF without a master row leaves the name blank instead of keeping the previous result's
        // name.
        sName->text = row ? std::string(row->NAME) : "";
        UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(result.DF, true), txCharaFaceIcon, true);
    } else {
        const Ref<MasterItem> row = FindRow(MasterData::Item, result.DF);
        sName->text = row ? std::string(row->NAME) : "";
        if (sCategoryIcon) sCategoryIcon->sprite = row ? UIDefine::GetCategoryIconName(row->ICON) : "";
        const int stars = GameUtil::GetQualityStarNum(GameUtil::GetQualityRank(result.QTY));
        // Marks fill from the left: with three stars, marks 0 to 2 are on and the later ones are
        // off.
        for (int i = 0; i < agoRarityMark.Count(); ++i) Show(agoRarityMark[i], i < stars);
    }
    Show(goNewMark, result.NEW > 0);
}

void GachaDirSingle::Init(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result, EGachaResultKind kind,
                          bool certainDisable) {
    m_sButton->Init(false);
    m_sResult = std::move(data);
    m_sData = std::move(result);
    m_iUzuKind = GachaDirUtil::GetUzuKind(kind);
    // `certainDisable` turns a certain kind into a plain showing: no certain animation, and the
    // true swirl from the start.
    m_bCertain = GachaDirUtil::IsCertain(kind) && !certainDisable;
    m_bDecompose = m_bDirectionOnly = m_bNext = false;
    m_bRare = GachaDirUtil::IsRare(*m_sData);
    // This has to run before InitChara, which overwrites sModel; the old model would otherwise
    // stay in the scene with no handle to it.
    ReleaseModel();

    const bool chara = m_sData->IsChara();
    m_sCommon.Init(*m_sData);
    Show(m_sItem.goRoot, !chara);
    Show(m_sItem.goRoot2, !chara);
    Show(m_sChara.goInfoRoot, chara);
    for (const Handle<SceneObject>& object : m_vgoDefaultDisableObj) Show(object, false);
    for (const Handle<SceneObject>& object : m_vgoDefaultEnableObj) Show(object, true);
    // The materials start hidden even if the restore above turned their grid on, in keeping with
    // m_bDecompose being false.
    Show(m_sItem.sItemBarGrid, false);
    if (chara)
        InitChara();
    else
        InitItem();

    // A grade that ranks below eB gives a negative index, and ShowOnly then leaves every effect
    // off.
    const int effect = GachaDirUtil::GetEffectKind(*m_sData);
    ShowOnly(m_agoRareEffect, effect);
    ShowOnly(m_agoRareEffect2, effect);
    if (m_bCertain) {
        Sound_Manager::GetInst()->PlaySound(eSoundID::popy_023);
        m_sCertainAnim->Object()->SetActive(true);
        m_sCertainAnim->Stop();
        m_sCertainAnim->Play();
        // Swirl 0 hides the outcome while the certain animation plays. For eCERTAIN_SRARE,
        // m_iUzuKind is already 2, but swirl 2 appears only when OnCertainty runs.
        ShowOnly(m_agoRareEffectUzu, 0);
    } else {
        ShowOnly(m_agoRareEffectUzu, m_iUzuKind);
    }
}

void GachaDirSingle::InitItem() {
    UIAssetBundleTexture::Regist(UIDefine::GetItemPicturePath(m_sData->DF), m_sItem.txIcon);
    Show(m_sItem.goSkillRoot, m_sData->TRT > 0);
    if (m_sData->TRT > 0 && m_sItem.sSkillMark) m_sItem.sSkillMark->Init(FindRow(MasterData::Skill, m_sData->TRT));
    if (const Ref<MasterItem> row = FindRow(MasterData::Item, m_sData->DF)) {
        // The skills follow the result's quality, the stats its level.
        if (m_sItem.sSkillList) m_sItem.sSkillList->Init(row->GetSkillList(m_sData->QTY));
        if (m_sItem.sParamList) m_sItem.sParamList->Init(row->GetParam(m_sData->LV));
    }
    InitMaterials();
}

void GachaDirSingle::InitMaterials() {
    // A result that cannot be broken down has no rows of its own: the earlier rows go, so that nothing stale shows.
    // Such a result, a potion, is an ordinary prize, so this is a developer's note that a player's run keeps quiet.
    if (m_sData->MAT.IsNull()) {
        Log::Error("分解できないアイテム : {}", m_sData->DF);
        for (const Handle<ItemBar>& bar : m_sItem.vItemBarList) bar->Object()->SetActive(false);
        return;
    }
    // Bars are kept and reused between results. After a result with five materials, one with two
    // fills bars 0 and 1 and turns 2 to 4 off; a later one with six creates only bar 5.
    const int count = std::max(m_sData->MAT.Count(), m_sItem.vItemBarList.Count());
    for (int i = 0; i < count; ++i) {
        if (!m_sItem.vItemBarList.HasIndex(i)) m_sItem.vItemBarList.Add(ItemBar::Create(m_sItem.sItemBarGrid));
        const Handle<ItemBar> bar = m_sItem.vItemBarList[i];
        bar->Object()->SetActive(i < m_sData->MAT.Count());
        if (i >= m_sData->MAT.Count()) continue;
        // Each bar takes the quality of the drawn item, but only the first one carries its trait.
        bar->Init(m_sData->MAT[i]->DF, m_sData->QTY, i == 0 ? m_sData->TRT : 0, 1);
        bar->SetEnableSelect(true);
        bar->InitSelectEvent({this, &GachaDirSingle::OnDetail});
    }
    if (const Handle<Grid> grid = m_sItem.sItemBarGrid->Get<Grid>()) grid->LayOut();
}

void GachaDirSingle::InitChara() {
    UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(m_sData->DF, EFeel::eDEFAULT), m_sChara.txCharaAll);
    // A WTH above zero means that the character was owned already and that this many candies came
    // instead; only a new character gets a model.
    const bool owned = m_sData->WTH > 0;
    Show(m_sChara.goLimitbreakItemRoot, owned);
    Show(m_sChara.go3DRoot, !owned);
    if (!owned) {
        const Ref<MakeCharaData> mk = MakeCharaData::MakeDefaultData(m_sData->DF, "");
        mk->rollKind = ERollKind::ePLAYABLE;
        m_sChara.sModel = Util::InstantiateInChildren<GachaModel>(m_sChara.goModelPrefab, nullptr);
        m_sChara.sModel->Object()->SetActive(true);
        m_sChara.sModel->MakeCharaObject(mk, false, false, eAnimator::EnumMax);
        // The model is built with no parent and far off at x = 9999, so its loading is not seen.
        // Play moves it onto the card.
        m_sChara.sModel->Object()->SetPosition(kParking);
        return;
    }
    UIAssetBundleTexture::Regist(UIDefine::GetFaceIconPath(m_sData->DF, true), m_sChara.txLimitbreakItem, true);
    m_sChara.sLimitbreakNum->text = "×" + std::to_string(m_sData->WTH);
}

// `animationStartPoint` is the share of the entrance clip to pass over: 0 plays it in full, 1
// starts at its end. The waits before it run either way.
Routine GachaDirSingle::Play(float animationStartPoint) {
    // The step is stored ahead of each wait, so DebugStep names the one that a stuck card is in.
    m_sDebugLog = "確定演出";
    if (m_bCertain) co_await WaitUntil{[this] { return !m_sCertainAnim->IsPlaying(); }};

    m_sDebugLog = "モデル読み込み";
    if (const Handle<GachaModel> model = m_sChara.sModel) {
        // The lambda holds its own handle, because ReleaseModel may clear sModel while this waits.
        // A model that is gone also ends the wait, hence the second check below.
        co_await WaitUntil{[model] { return !model || model->IsLoaded(); }};
        if (model) {
            // The parent comes first, since the rotation and position set next are relative to it
            // and replace the parking position.
            model->Object()->SetParent(m_sChara.trModelRoot);
            model->Object()->SetLocalEuler({0, 180, 0});
            model->Object()->SetLocalPosition(Vec3(0));
            model->PlayWait();
            // The layer is set once loading is over, so that the recursive call also reaches the
            // loaded parts.
            model->Object()->SetLayerRecursively(kModelLayer);
        }
    }

    m_sDebugLog = "入場待ち";
    const char* entrance = m_bRare ? kEntranceRare : kEntrance;
    m_sAnim->Stop();
    m_sAnim->Play(entrance);
    if (const Ref<ClipState> state = m_sAnim->State(entrance)) state->SetNormalizedTime(animationStartPoint);
    co_await NextFrame{};
    co_await WaitUntil{[this] { return !m_sAnim->IsPlaying(); }};

    if (m_sChara.sModel) m_sChara.sModel->Play(ESystemVoiceID::eINTRODUCTION, false);
    m_sButton->InitSingle(*m_sData, m_bDirectionOnly);
    // InitSingle shows the switch's bar only for an item that is being received, so the other
    // cases have nothing to adjust. An item with no materials loses the switch.
    if (!m_sData->IsChara() && !m_bDirectionOnly) m_sButton->SetEnableDecompose(!m_sData->MAT.empty());
    if (!TutorialManager::Instance()->GetFlag(eTutorial::Main07_Gacha001))
        TutorialManager::Instance()->ClickedButton("GachaDirFinish");
    if (!m_bDirectionOnly) {
        const List<Ref<PresentInfo>> benefits = BenefitPresents(*m_sResult);
        if (!benefits.empty()) DialogGachaBenefits::Create()->Init(benefits);
    }

    m_sDebugLog = "決定ボタン待ち";
    // Init cleared the flag before the animations began, so an OnNext that arrives during them is
    // kept and ends this wait at once.
    co_await WaitUntil{[this] { return m_bNext; }};
    SystemSound::Play(SystemSound::kDecide);
}

Routine GachaDirSingle::Play(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result,
                             EGachaResultKind kind) {
    Object()->SetActive(true);
    Init(std::move(data), std::move(result), kind, false);
    co_await StartRoutine(Play(0.0f));
}

Routine GachaDirSingle::PlayAfterDirection(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result,
                                           EGachaResultKind kind) {
    Object()->SetActive(true);
    Init(std::move(data), std::move(result), kind, false);
    // The entrance is placed at its end, but a certain kind still plays its certain animation
    // first.
    co_await StartRoutine(Play(1.0f));
}

Routine GachaDirSingle::PlayDirection(Ref<ShopGachaLotResponse> data, Ref<ShopGachaLot::LotResult> result,
                                      EGachaResultKind kind) {
    Object()->SetActive(true);
    Init(std::move(data), std::move(result), kind, true);
    // This must follow Init, which clears the flag; set earlier, it would be lost, and the card
    // would offer the receive buttons and open the benefits.
    m_bDirectionOnly = true;
    co_await StartRoutine(Play(0.0f));
}

List<Ref<ShopGachaLot::LotResult>> GachaDirSingle::GetDecomposeList() const {
    List<Ref<ShopGachaLot::LotResult>> list = List<Ref<ShopGachaLot::LotResult>>::Empty();
    // The flag alone is not enough: OnSwitchMaterial flips it without looking at the result, so
    // characters and items without materials are filtered out here. Before the first Init, m_sData
    // is null and the list is empty.
    if (m_bDecompose && m_sData && !m_sData->IsChara() && !m_sData->MAT.empty()) list.Add(m_sData);
    return list;
}

bool GachaDirSingle::IsInitAnimEnd() const {
    return !m_bCertain || !m_sCertainAnim->IsPlaying();
}

void GachaDirSingle::OnSwitchMaterial() {
    // The flag is flipped, not read from the switch, so it stays right only while both start from
    // off, as Init and InitSingle arrange.
    m_bDecompose = !m_bDecompose;
    SystemSound::Play(SystemSound::kSwitch);
}

// Reached by name through GachaDirCertainAnim::OnEvent; swaps the neutral swirl for the one that
// Init worked out.
void GachaDirSingle::OnCertainty() {
    ShowOnly(m_agoRareEffectUzu, m_iUzuKind);
}

void GachaDirSingle::PlayUzuSound() {
    // Uses the true kind even while the neutral swirl is still showing.
    Sound_Manager::GetInst()->PlaySound(GachaDirUtil::GetUzuSound(m_iUzuKind));
}

// A material's bar holds its values, not an item of the inventory.
void GachaDirSingle::OnDetail(Handle<ItemBar> target) {
    m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot);
    m_sDetailWindow->Init(target->ItemDF(), 1, target->ItemQuality(), target->ItemSpecialSkill());
}
