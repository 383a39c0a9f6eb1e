/*
 * Each public Init hands a CharaDetail to OnInit, which fills the rows and the stats, and then
 * Open chooses the tabs. The rows of both skill tabs sit in one table, and changing tabs means
 * switching rows on or off and laying the table out again. OnInit has to come before Open, because
 * ShowTab acts on the rows that exist by then.
 */
#include "game/party/skill_list_window.h"

#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/toggle.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equip_marks.h"
#include "game/equipment/equip_param_list.h"
#include "game/net/schema/party.h"
#include "game/party/skill_list_item.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(SkillListCharaParam, Component, FIELDS(m_sParam, m_sEnableEquip))
COMPONENT(SkillListWindow, Component,
          FIELDS(m_txCharaFace, m_sCharaName, m_sCharaLevel, m_goSkillTitle, m_goStatusLVMAX, m_goStatusNow, m_sTable,
                 m_goEquipSkillPrefab, m_goCharaSKillPrefab, m_sCharaParam, m_sAnim, m_scrArrow, m_scrView,
                 m_tglCharaSkill, m_tglEquipSkill, m_tglCharaParam, m_tglGrid),
          METHODS(OnChangeEquip, OnChangeChara, OnChangeCharaParam, OnDissmis))

void SkillListCharaParam::Init(const Ref<CharaDetail>& chara) {
    const Ref<MasterChara> master = MasterData::Chara->Load(chara->DF);
    m_sParam->Init(chara);
    m_sEnableEquip->Init(master ? master->WEAPON : nullptr);
}

void SkillListWindow::InitCharaStatus(const Ref<PartyMember>& mem) {
    // The window works on CharaDetail, so the member's values are carried over. With MK set,
    // OnInit takes the picture from the whole detail and not from DF alone.
    const auto chara = MakeRef<CharaDetail>();
    chara->DF = mem->DF;
    chara->STT = MakeRef(CharaStatus{.LV = mem->LV, .FDM = mem->FDM, .LVCAP = mem->LVCAP});
    chara->EQU = mem->EQU;
    chara->MK = mem->MK;
    OnInit(chara, GameStateManager::Instance()->Inventory()->All());
    Open({m_tglCharaParam, m_tglCharaSkill, m_tglEquipSkill});
    m_sCharaLevel->text = Format::Number(mem->LV);
    ShowStatusHeadings(true);
}

void SkillListWindow::InitCharaParam(int charaDF, int lv) {
    const auto chara = MakeRef<CharaDetail>();
    chara->DF = charaDF;
    chara->STT = MakeRef(CharaStatus{.LV = lv, .LVCAP = GameStateManager::Instance()->iLEVEL_CAP});
    // A null inventory gives no equipment rows, which is why that tab is not offered below.
    OnInit(chara, nullptr);
    Open({m_tglCharaParam, m_tglCharaSkill});
    ShowStatusHeadings(false);
}

void SkillListWindow::InitCharaSkillOnly(const Ref<CharaDetail>& chara, const Items& inv) {
    OnInit(chara, inv);
    Open({m_tglCharaSkill});
}

void SkillListWindow::Init(const Ref<CharaDetail>& chara, const Items& inv) {
    OnInit(chara, inv);
    Open({m_tglEquipSkill, m_tglCharaSkill});
}

void SkillListWindow::OnInit(const Ref<CharaDetail>& chara, const Items& inv) {
    Object()->SetActive(true);
    Reset();
    // Not by the player's own avatar: this one may be somebody else's.
    const int picture = chara->MK ? UIDefine::GetCharaID(chara) : UIDefine::GetCharaID(chara->DF);
    UIAssetBundleTexture::Regist(UIDefine::GetCharaRawImagePath(picture), m_txCharaFace);
    InitEquip(chara, inv);
    InitChara(chara);
    m_sCharaParam->Init(chara);
    SystemSound::Play(SystemSound::kOpen);
}

void SkillListWindow::Reset() {
    // Keeps ShowTab silent while the window is being filled, so that only the opening sound is
    // heard.
    m_bInit = false;
    // TakeSkillRow takes hidden rows only, so hiding must come before filling.
    for (const auto& row : m_vEquipSkillList) row->Object()->SetActive(false);
    for (const auto& row : m_vCharaSKillList) row->Object()->SetActive(false);
}

void SkillListWindow::InitEquip(const Ref<CharaDetail>& chara, const Items& inv) {
    // A row needs the item in `inv` as well as its ID in the equipment; an equipped ID that `inv`
    // does not hold is passed over.
    for (const Ref<InventoryInfo>& item : inv) {
        if (chara->EQU && chara->EQU->IsEquiped(item->ID))
            TakeSkillRow(m_vEquipSkillList, m_goEquipSkillPrefab, m_sTable->Object())->Init(item);
    }
}

void SkillListWindow::InitChara(const Ref<CharaDetail>& chara) {
    m_sCharaName->text = GameUtil::GetCharacterName(chara->DF);
    // The unlock level itself counts as reached: at level 20 a skill of level 20 is open and one
    // of level 21 shows its lock.
    for (const Ref<MasterChara::Skill>& skill : SkillCharaListItem::ListedSkills(chara))
        TakeSkillRow(m_vCharaSKillList, m_goCharaSKillPrefab, m_sTable->Object())
            ->Init(skill, chara->STT->LV >= skill->LV);
}

// `offered` must hold at least one tab, as the first is read without a check.
void SkillListWindow::Open(const List<Handle<Toggle>>& offered) {
    ShowTab(offered.front());
    for (const Handle<Toggle>& tab : {m_tglCharaParam, m_tglCharaSkill, m_tglEquipSkill}) {
        tab->group = ciTAB_GROUP;
        tab->Object()->SetActive(offered.Contains(tab));
    }
    // Set without notice, because ShowTab has already run for this tab.
    offered.front()->SetValue(true, Notify::No);
    m_tglGrid->LayOut();
    m_bInit = true;
}

void SkillListWindow::ShowTab(Handle<Toggle> tab) {
    // The tab that goes off reports too.
    if (Toggle::Current() == tab && !tab->Value()) return;

    m_sCharaParam->Object()->SetActive(tab == m_tglCharaParam);
    for (const auto& row : m_vEquipSkillList) row->Object()->SetActive(tab == m_tglEquipSkill);
    for (const auto& row : m_vCharaSKillList) row->Object()->SetActive(tab == m_tglCharaSkill);
    if (m_bInit) SystemSound::Play(SystemSound::kSwitch);
    // The table orders the rows by the object names that their Init set, such as 005 before 020.
    m_sTable->sortByName = true;
    m_sTable->LayOut();
    // Otherwise the position scrolled to in one tab would carry over to the next.
    m_scrView->ResetPosition();
    m_scrArrow->Reset();
}

// An owned character shows its level and the heading for its present stats; for any other the
// LVMAX heading takes their place.
void SkillListWindow::ShowStatusHeadings(bool owned) {
    m_sCharaName->Object()->Parent()->SetActive(true);
    m_sCharaLevel->Object()->SetActive(owned);
    m_goStatusNow->SetActive(owned);
    m_goStatusLVMAX->SetActive(!owned);
    m_goSkillTitle->SetActive(false);
}

// The finish handler is added before the animation runs backwards, so that its end leads to
// OnClose. The buttons go off so that a second press cannot add the handler again.
void SkillListWindow::OnDissmis() {
    m_sAnim->AddOnFinish({this, &SkillListWindow::OnClose});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
    Util::SetEnableButton(Object(), false);
}

void SkillListWindow::OnClose() {
    m_sAnim->ResetOnFinish();
    Destroy(Object());
}
