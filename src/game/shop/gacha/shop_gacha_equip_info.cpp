/*
 * Fills the panels of a gacha's featured pages: an item's or character's name, stars and status, a
 * coordinate's rows, and the windows opened from them. ShopGachaEquipInfo keeps the record of the
 * kind it was last given and clears the other, and its buttons act on what is kept. The lineup
 * window hands its item to a material list and a trait list, and a selected material opens an item
 * card. The lineup window and the skill dialog clear ShopManager::s_bUpdateLineup while open and
 * set it again once closed, so both halves must run.
 */
#include "game/shop/gacha/shop_gacha_equip_info.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/equipment/equip_all_status.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/row/item_bar.h"
#include "game/items/row/item_marks.h"
#include "game/net/schema/chara.h"
#include "game/party/dialog_active_skill.h"
#include "game/party/limit_break_mark.h"
#include "game/party/skill_list_window.h"
#include "game/shop/shop_manager.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(ShopLineupMaterialItem, Component)
COMPONENT(ShopLineupMaterial, UIListView, FIELDS(m_trDetailWindowRoot))
COMPONENT(ShopLineupSkillItem, Component, FIELDS(m_sMark, m_sDetail))
COMPONENT(ShopLineupSkill, UIListView)
COMPONENT(ShopLineupWindow, Component, FIELDS(m_sAnim, m_sTitle, m_sSkillList, m_sMaterialList, m_sTable, m_sArrow),
          METHODS(OnClose))
COMPONENT(ShopGachaCoordinateItem, Component)
COMPONENT(ShopGachaCoordinateList, UIListView, FIELDS(m_trItemDetailRoot))
COMPONENT(ShopGachaCharaInfoWindow, UIWindowBase, FIELDS(m_sInfoTxt))
COMPONENT(ShopGachaEquipInfo, Component,
          FIELDS(m_goItemRoot, m_sItemName, m_sItemLimitbreakMark, m_agoItemLimitbreakMarkLight, m_sLightGrid,
                 m_goCharaRoot, m_sCharaName, m_goCharaWarning, m_sCautionText, m_sStatus, m_sLineupWindow,
                 m_sSkillWindow, m_sCharaWarningWindow),
          METHODS(OnLineup, OnCharaInfoWarning, OnCharaSkill))

namespace {

// The item card below `root`, or a new one there.
Handle<ItemDetailWindow> CardUnder(Handle<SceneObject> root) {
    // Hidden cards count too, so a closed card is used again instead of a second one being made
    // under the same root.
    const Handle<ItemDetailWindow> card = root->GetInChildren<ItemDetailWindow>(Inactive::Include);
    return card ? card : ItemDetailWindow::Create(root);
}

// `bar` is the row's own field, taken by reference: the first call stores the new bar in it and
// later calls get that one back, switched on.
Handle<ItemBar> BarOf(Handle<ItemBar>& bar, Handle<SceneObject> row) {
    if (!bar) bar = ItemBar::Create(row);
    bar->Object()->SetActive(true);
    return bar;
}

int LevelCap() {
    return GameStateManager::Instance()->iLEVEL_CAP;
}

}  // namespace

// --- The lineup window

void ShopLineupMaterialItem::Init(int index, int id, int quality) {
    m_iIndex = index;
    BarOf(m_sDetail, Object())->Init(id, quality, 0, 1);
}

// A null item, or one the master table lacks, still clears the old rows and ends with an empty
// list.
void ShopLineupMaterial::Init(const Ref<ShopGachaShow::Item>& item) {
    m_iItemID = item ? item->DF : 0;
    m_sData = item;
    Clear();
    const Ref<MasterItem> master = item ? FindRow(MasterData::Item, item->DF) : nullptr;
    if (master)
        for (const Ref<MasterItem::RecipeInfo>& entry : master->RSP) {
            if (!entry) continue;
            const Handle<ShopLineupMaterialItem> row = GetObject();
            row->Init(entry->NO, entry->DF, item->QTY);
            const int index = entry->NO;
            // The handler carries the recipe number by value rather than the row, and OnDetail
            // finds the entry again through m_iItemID.
            row->Bar()->InitSelectEvent({this, [this, index](Handle<ItemBar>) { OnDetail(index); }});
            row->Bar()->SetEnableSelect(true);
        }
    Reposition();
}

void ShopLineupMaterial::OnDetail(int index) {
    const Ref<MasterItem> master = FindRow(MasterData::Item, m_iItemID);
    const auto entry = master ? master->RSP.Find([index](const auto& e) { return e && e->NO == index; }) : nullptr;
    if (entry) CardUnder(m_trDetailWindowRoot)->Init(entry->DF);
}

void ShopLineupSkillItem::Init(int skillID) {
    const Ref<ActiveSkill> skill = FindRow(MasterData::Skill, skillID);
    m_sMark->Init(skill);
    m_sDetail->text = skill ? std::string(skill->detail) : "";
}

void ShopLineupSkill::Init(const List<int>& skillList) {
    if (skillList.empty()) {
        Object()->SetActive(false);
        return;
    }
    Clear();
    for (const int id : skillList) {
        if (id < 1) {
            Log::Problem("変な特性がある " + std::to_string(id));
            continue;
        }
        GetObject()->Init(id);
    }
    // A list that held only ids below 1 ends with no rows and hides the section, just as an empty
    // list does.
    Object()->SetActive(UseCount() > 0);
    Reposition();
}

// The gacha record is not read, so OnLineup can pass null for it.
void ShopLineupWindow::Init(const Ref<GachaInfo::Data>&, const Ref<ShopGachaShow::Item>& detail) {
    Object()->SetActive(true);
    m_sTitle->text = kTitle;
    m_sMaterialList->Init(detail);
    m_sSkillList->Init(detail ? detail->TRT : List<int>());
    if (const Handle<ScrollView> scroll = Object()->GetInChildren<ScrollView>()) scroll->ResetPosition();
    // The table is laid out after both lists are filled, because the trait list may have hidden
    // itself.
    if (m_sTable) m_sTable->LayOut();
    if (m_sArrow) m_sArrow->Reset();
    // OnCloseEnd may still be registered from an earlier close; without the reset, the end of the
    // opening tween could hide the window again.
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
    // Holds the detail's page timer while the window is open; OnCloseEnd releases it.
    ShopManager::s_bUpdateLineup = false;
}

void ShopLineupWindow::SetButtons(bool enabled) {
    for (const Handle<Button>& button : Object()->GetAllInChildren<Button>(Inactive::Include))
        button->SetEnabled(enabled);
}

void ShopLineupWindow::OnClose() {
    // Buttons go off for the length of the closing tween, so a second press cannot start it again;
    // OnCloseEnd turns them back on for the next opening.
    SetButtons(false);
    m_sAnim->SetOnFinish({this, &ShopLineupWindow::OnCloseEnd});
    m_sAnim->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
}

void ShopLineupWindow::OnCloseEnd() {
    SetButtons(true);
    Object()->SetActive(false);
    ShopManager::s_bUpdateLineup = true;
}

// --- A coordinate's pieces

Handle<ItemBar> ShopGachaCoordinateItem::Bar() {
    return BarOf(m_sDetail, Object());
}

void ShopGachaCoordinateItem::Init(const Ref<ShopGachaShow::Item>& info) {
    m_sInfo = info;
    Bar()->Init(info->DF, info->QTY, 0);
}

void ShopGachaCoordinateItem::Init(int df) {
    // A record is made up here so that Info() gives the list something to open a card from, as for
    // a known piece.
    m_sInfo = MakeRef(ShopGachaShow::Item{.DF = df, .QTY = kUnknownQuality});
    Bar()->Init(df, kUnknownQuality, 0);
}

void ShopGachaCoordinateList::Init(const ShopGachaShow::Coordinate& detail,
                                   const Ref<ShopGachaShow::PickupInfo>& param) {
    Clear();
    for (const int df : {detail.WR, detail.WL, detail.HD, detail.BD}) {
        // Ids below 1 get no row, so a coordinate whose WL is 0 shows at most three rows.
        if (df < 1) continue;
        const Handle<ShopGachaCoordinateItem> row = GetObject();
        // A row is made at scale one; a piece keeps its template's smaller size, which is what its cell holds.
        row->Object()->SetLocalScale(m_goObjectPrefab->LocalScale());
        // The pickup record supplies the quality that the row and its card show.
        const Ref<ShopGachaShow::Item> pickup =
            param ? param->ITM.Find([df](const auto& item) { return item && item->DF == df; }) : nullptr;
        if (pickup) {
            row->Init(pickup);
        } else {
            Log::Problem("Pickupに存在しないものがコーディネートに含まれている " + std::to_string(df));
            row->Init(df);
        }
        // The handler holds the record itself, not the row, so it opens this piece whatever the
        // row is later filled with.
        const Ref<ShopGachaShow::Item> shown = row->Info();
        const Handle<ItemBar> bar = row->Object()->GetInChildren<ItemBar>();
        bar->InitSelectEvent({this, [this, shown](Handle<ItemBar>) { OnDetail(shown); }});
        bar->SetEnableSelect(true);
    }
    Reposition();
}

void ShopGachaCoordinateList::OnDetail(Ref<ShopGachaShow::Item> item) {
    // A new record's status is at level 1.
    const auto sample = MakeRef(InventoryInfo{.DF = item->DF, .QTY = item->QTY});
    CardUnder(m_trItemDetailRoot)->InitSample(sample);
}

// --- The note about characters

void ShopGachaCharaInfoWindow::Init() {
    std::string text = m_sInfoTxt->text;
    // Only the first placeholder is replaced. Once it is gone, a further call finds nothing and
    // leaves the text as it is.
    if (const size_t at = text.find(kMaxLevel); at != std::string::npos) {
        text.replace(at, std::string_view(kMaxLevel).size(), std::to_string(LevelCap()));
        m_sInfoTxt->text = text;
    }
}

// --- The item or character of a page

void ShopGachaEquipInfo::OnWake() {
    EquipSkillItem::SetOnDetailEventBelow(m_sStatus->Object(), {this, &ShopGachaEquipInfo::OnDetail});
}

void ShopGachaEquipInfo::ShowLights(int count) {
    // Each light is set both ways, so lights left on by a page with more stars go out.
    for (int i = 0; i < m_agoItemLimitbreakMarkLight.Count(); ++i)
        m_agoItemLimitbreakMarkLight[i]->SetActive(i < count);
    if (m_sLightGrid) m_sLightGrid->LayOut();
}

// This overload and the character one each null the other's record, which is what makes
// OnCharaSkill do nothing on an item page and OnLineup do nothing on a character page.
void ShopGachaEquipInfo::Init(const Ref<GachaInfo::Data>& info, const Ref<ShopGachaShow::Item>& item) {
    m_sChara = nullptr;
    m_sInfo = info;
    m_sDetail = item;
    const Ref<MasterItem> master = FindRow(MasterData::Item, item->DF);
    m_sItemName->text = master ? std::string(master->NAME) : "";
    m_sItemLimitbreakMark->Init(GameUtil::GetQualityRank(kShownQuality));
    ShowLights(GameUtil::GetQualityStarNum(kShownQuality));
    m_goCharaWarning->SetActive(false);
    m_goCharaRoot->SetActive(false);
    m_goItemRoot->SetActive(true);
    m_sCautionText->text = kItemCaution;
    m_sStatus->Init(item->DF, item->LV, kShownQuality, 0);
    // Set again after the status is filled, so that skill rows this filling may have made report
    // to OnDetail too.
    EquipSkillItem::SetOnDetailEventBelow(m_sStatus->Object(), {this, &ShopGachaEquipInfo::OnDetail});
}

void ShopGachaEquipInfo::Init(const Ref<ShopGachaShow::Chara>& chara) {
    m_sChara = chara;
    m_sInfo = nullptr;
    m_sDetail = nullptr;
    m_sCharaName->text = GameUtil::GetCharacterName(chara->DF);
    m_sItemLimitbreakMark->InitChara(kCharaStars);
    ShowLights(kCharaStars);
    m_goCharaWarning->SetActive(true);
    m_goCharaRoot->SetActive(true);
    m_goItemRoot->SetActive(false);
    m_sCautionText->text = "Lv" + std::to_string(LevelCap()) + "(MAX)の性能です";
    m_sStatus->Init(chara->DF, LevelCap());
    EquipSkillItem::SetOnDetailEventBelow(m_sStatus->Object(), {this, &ShopGachaEquipInfo::OnDetail});
}

void ShopGachaEquipInfo::OnLineup() {
    if (m_sDetail) m_sLineupWindow->Init(nullptr, m_sDetail);
}

void ShopGachaEquipInfo::OnCharaInfoWarning() {
    m_sCharaWarningWindow->Init();
    m_sCharaWarningWindow->Bringin();
}

void ShopGachaEquipInfo::OnCharaSkill() {
    if (!m_sChara) return;
    // The skill window takes a character record, so one is made with just the id and the level
    // cap, and with no equipment beside it.
    auto chara = MakeRef<CharaDetail>();
    chara->DF = m_sChara->DF;
    chara->STT->LV = LevelCap();
    m_sSkillWindow.GetObject<SkillListWindow>()->InitCharaSkillOnly(chara, List<Ref<InventoryInfo>>::Empty());
}

void ShopGachaEquipInfo::OnDetail(Handle<EquipSkillItem> target) {
    if (!target || !target->Skill()) return;
    StartRoutine(DispSkillDetail(DialogActiveSkill::CreateDialog(target->Skill()->id)));
}

Routine ShopGachaEquipInfo::DispSkillDetail(Handle<DialogActiveSkill> diag) {
    ShopManager::s_bUpdateLineup = false;
    // A dialog that is destroyed or merely hidden ends the wait; one that could not be created
    // ends it at once.
    co_await WaitUntil{[diag] { return !diag || !diag->Object()->IsActive(); }};
    ShopManager::s_bUpdateLineup = true;
}
