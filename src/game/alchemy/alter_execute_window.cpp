/*
 * Runs the synthesis window from the choice of ingredients to the result. Init takes a recipe and
 * an inventory and fills the slots automatically; a change of the slots or the trait item leads to
 * CalcResult, which checks materials and costs and, if they suffice, requests a preview. OnExecute
 * sends the chosen items off, and OnAltered updates the window's own inventory, chooses afresh for
 * a next synthesis and opens the result. Closing the result leads on to the status gauge and any
 * lessons that the new level unlocks.
 */
#include "game/alchemy/alter_execute_window.h"

#include <ranges>

#include "engine/animation/clip.h"
#include "engine/animation/tween.h"
#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/alchemy/alter_manager.h"
#include "game/alchemy/alter_result_manager.h"
#include "game/alchemy/skill_search_window.h"
#include "game/assets/master/master_skill.h"
#include "game/audiofx/sound_manager.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/field/game_manager.h"
#include "game/field/maps/game_town_map_manager.h"
#include "game/home/academy_launcher.h"
#include "game/home/academy_manager.h"
#include "game/hud/game_ui_alchemy_info.h"
#include "game/hud/game_ui_field_launcher.h"
#include "game/hud/game_ui_ma_manager.h"
#include "game/hud/game_ui_town_manager.h"
#include "game/items/detail/item_detail_window.h"
#include "game/items/picker/dialog_fav_warning.h"
#include "game/items/picker/item_select_window.h"
#include "game/items/row/item_look.h"
#include "game/items/sort/sort_util.h"
#include "game/messages/explore/fairy.h"
#include "game/net/api/network_manager.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_window_base.h"

COMPONENT(AlterExecuteMaterialGraph, Component, FIELDS(m_goQuarityList))
COMPONENT(AlterExecuteMaterialInfo, Component,
          FIELDS(m_sEnoughNum, m_txPicture, m_sSelect, m_sAmount, m_goNotEnough, m_goSet, m_sQuarityGraph,
                 m_sDetailButton),
          METHODS(OnTap, OnDetail))
COMPONENT(AlterExecuteMaterialSelect, Component, FIELDS(m_sDecideButton))
COMPONENT(AlterExecuteButton, Component,
          FIELDS(m_sButton, m_sName, m_sAmount, m_txPicture, m_goEnable, m_goEnable2, m_sDisableInfo, m_goLackEther,
                 m_goEnableAnim))
COMPONENT(AlterExecuteWindow, Component,
          FIELDS(m_sExecuteTitle, m_sResult, m_sSkillSearchWindow, m_sAlterLevel, m_sEXP, m_sMana, m_sSpoon,
                 m_goMaterialPrefab, m_atrMaterialRoot, m_sAnimation, m_sSort, m_sSelectDecide, m_trSelectWindowRoot,
                 m_goSelectWindowPrefab, m_trDetailRoot, m_sExecuteIcon, m_sExecuteEffect, m_sExecuteButton,
                 m_sExpectationWindow, m_sHelpWindow, m_AlchemyInfo),
          METHODS(OnResultDetail, OnSwitchSort, OnExecute, OnCancel, OnDecideMaterialChange, OnDispHelpQuarity))

namespace {

constexpr Color kShort = Color::FromRgb(0xff6969);
constexpr int kEnableTweenGroup = 3;

// Items are compared by ID, not by object. Null equals nothing, not even another null, so a caller
// that treats two nulls as no change has to test for that itself.
bool SameItem(const Ref<InventoryInfo>& a, const Ref<InventoryInfo>& b) {
    return a && b && a->ID == b->ID;
}

bool ContainsItem(const AlterItems& items, const Ref<InventoryInfo>& item) {
    return items.Exists([&](const auto& other) { return SameItem(other, item); });
}

AlterItems OfKind(const AlterItems& items, int df) {
    return items.FindAll([df](const auto& item) { return item->DF == df; });
}

List<int64_t> IDsOf(const AlterItems& items) {
    return items.Map([](const auto& item) { return item->ID; });
}

}  // namespace

// --- A slot

void AlterExecuteMaterialGraph::Init(const AlterItems& list) {
    // Slots are initialised again and again, so the markers of the earlier items are cleared
    // first.
    for (const Handle<SceneObject>& marker : m_goQuarityList) marker->SetActive(false);
    for (const Ref<InventoryInfo>& item : list) {
        const int rank = static_cast<int>(GameUtil::GetQualityRank(item->QTY));
        // Rank 1 lights the first marker. Items of the same rank share a marker, and a rank
        // without one lights nothing.
        if (m_goQuarityList.HasIndex(rank - 1)) m_goQuarityList[rank - 1]->SetActive(true);
    }
}

// Serves two kinds of slot. With an ingredient it is a row of the recipe; with null it is the free
// slot for the trait item, which is either empty or holds one item.
void AlterExecuteMaterialInfo::Init(Ref<MasterItem::RecipeInfo> ingredient, AlterItems use, AlterItems list, bool) {
    m_sIngredient = std::move(ingredient);
    m_vMaterials = std::move(use);
    m_vInventory = std::move(list);
    m_sQuarityGraph->Init(m_vMaterials);
    m_sDetailButton->SetActive(static_cast<bool>(m_sIngredient));
    m_bFree = !m_sIngredient;
    if (m_sIngredient) {
        m_txPicture->Object()->SetActive(true);
        ItemLook::ShowIcon(m_sIngredient->DF, m_txPicture);
        m_sSelect->SetActive(false);
        // Counts what is held of the kind, not what is chosen. The "enough" look therefore depends
        // on the list passed in, which can leave the trait item out.
        const int held = OfKind(m_vInventory, m_sIngredient->DF).Count();
        SetNeedNum(m_sIngredient->NC, held);
        m_goNotEnough->SetActive(held < m_sIngredient->NC);
        m_goSet->SetActive(held >= m_sIngredient->NC);
        return;
    }
    // The free slot is optional, so it never reports a shortage.
    m_goNotEnough->SetActive(false);
    if (!m_vMaterials.empty()) {
        m_txPicture->Object()->SetActive(true);
        ItemLook::ShowIcon(m_vMaterials[0]->DF, m_txPicture);
        m_sSelect->SetActive(false);
        SetNeedNum(1, 1);
        m_goSet->SetActive(true);
    } else {
        m_txPicture->Object()->SetActive(false);
        m_sSelect->SetActive(true);
        m_sAmount->text = "";
        m_sEnoughNum->text = "";
        m_goSet->SetActive(false);
    }
}

// Fills or empties the free slot by running Init again with one item or none; a null item brings
// back the look of an empty slot.
void AlterExecuteMaterialInfo::ModityExtra(const Ref<InventoryInfo>& item) {
    Init(m_sIngredient, item ? AlterItems{item} : AlterItems::Empty(), m_vInventory, false);
}

// Writes the need first and the holding second: need 3 and have 1 give a red "3/1" and a shortage
// of 2. Equal numbers count as enough.
void AlterExecuteMaterialInfo::SetNeedNum(int need, int have) {
    const char* colour = need > have ? "[FF4A4AFF]" : "[00897BFF]";
    m_sAmount->text = fmt::format("{}[c]{}[-][/c]/{}", colour, need, have);
    m_sEnoughNum->text = fmt::format("{}個不足", need - have);
}

void AlterExecuteMaterialInfo::OnTap() {
    // The slot knows nothing of the rules; it passes itself to the window above it, and outside
    // such a window a tap does nothing.
    if (const auto window = GetInParents<AlterExecuteWindow>()) window->OnSelect(this);
}

void AlterExecuteMaterialInfo::OnDetail() {
    if (const auto window = GetInParents<AlterExecuteWindow>()) window->OnMaterialDetailWindow(this);
}

// --- The picker's deciding button

void AlterExecuteMaterialSelect::OnUpdate() {
    // The picker is handed over later than this component is made, and it may be closed; in both
    // cases the button keeps its last state.
    if (!m_sSelectWindow || !m_sSelectWindow->Object()->IsActiveInHierarchy()) return;
    bool enable = true;
    // A picker that needs a number demands exactly that many items. One with a need below 1 can be
    // decided at any time, even with nothing selected.
    if (m_sSelectWindow->NeedNum() >= 1)
        enable =
            !m_sSelectWindow->Selection().empty() && m_sSelectWindow->Selection().Count() == m_sSelectWindow->NeedNum();
    m_sDecideButton->interactable = enable;
}

// --- The execute button

void AlterExecuteButton::Init(const MasterItem& master, int have, EQuality, bool enable, bool enableCost,
                              bool enableSpoon, bool enableMaterial) {
    // Only the button's own pulse, tween group 3, runs while it can be pressed.
    for (const Handle<Tween>& tween : m_goEnableAnim->GetAll<Tween>())
        if (tween->group == kEnableTweenGroup) tween->SetEnabled(enable);
    // The two go against their names: m_goEnable shows while the button cannot be pressed,
    // m_goEnable2 while it can.
    m_goEnable->SetActive(!enable);
    m_goEnable2->SetActive(enable);
    m_sButton->interactable = enable;
    m_goLackEther->SetActive(!enableCost);
    // Just one reason is written, in the order spoons, materials, ether. m_goLackEther is set
    // apart from this, so missing ether still shows when the text names something else.
    if (!enableSpoon)
        m_sDisableInfo->text = "スプーン不足";
    else if (!enableMaterial)
        m_sDisableInfo->text = "材料不足";
    else if (!enableCost)
        m_sDisableInfo->text = "エーテル不足";
    m_sName->text = master.NAME;
    m_sAmount->text = std::to_string(have);
    ItemLook::ShowIcon(master.DF, m_txPicture);
}

std::string AlterExecuteButton::ExecuteButtonName() const {
    return m_sButton->Object()->Name();
}

// --- Opening

void AlterExecuteWindow::Init(int recipeID, AlterItems inventory, AlterItems ignoreInventory, bool once) {
    // OnCancel leaves the buttons disabled, and the same window can be opened again.
    SetButtonsEnabled(true);
    m_vCreateList = AlterItems::Empty();
    m_vUseList = AlterItems::Empty();
    // Makes CalcResult start the preview panel from the bare product instead of the previous
    // recipe's preview.
    m_sExpectation = nullptr;
    m_bOnceQuit = once;
    m_bAlter = false;

    m_sItemMaster = ItemLook::Master(recipeID);
    m_sExecuteTitle->text = GameUtil::IsEquip(m_sItemMaster->CATEG) ? "錬金する" : "調合する";
    m_sAlterLevel->text = std::to_string(m_sItemMaster->ALT->LV);
    m_sEXP->text = Format::Number(m_sItemMaster->ALT->EXP, "N0");
    m_vRows = m_sItemMaster->RSP;
    m_vRows.Sort([](const auto& a, const auto& b) { return a->NO < b->NO; });

    m_vInventoryList = inventory.IsNull() ? AlterItems::Empty() : std::move(inventory);
    m_vIgnoreInventory = std::move(ignoreInventory);
    // A null list, unlike an empty one, means that the trait items have not been fetched yet;
    // OnSelect asks for them on the first tap.
    m_vTraitList = AlterItems();
    // Must be cleared before InitIngredients, which keeps the trait item out of the automatic
    // choice and puts it back into the free slot.
    m_sExtraIngredient = nullptr;

    InitIngredients();
    Object()->SetActive(true);
    // An earlier closing set a method to be called at the end of the out animation; it must not
    // linger into this opening.
    m_sAnimation->ClearOutEndMethod();
    m_sAnimation->PlayInAnimation();
    m_sExecuteEffect->Init();
    m_sExecuteIcon->Object()->SetActive(false);
}

// --- Slots and the automatic choice

void AlterExecuteWindow::InitIngrediendObject() {
    // Slots are made once, one for each anchor, and used again by later recipes.
    while (m_vSlots.Count() < m_atrMaterialRoot.Count()) {
        const Handle<SceneObject> anchor = m_atrMaterialRoot[m_vSlots.Count()];
        const Handle<SceneObject> slot = ::Instantiate(m_goMaterialPrefab, anchor);
        slot->SetLocalPosition({0, 0, 0});
        m_vSlots.Add(slot->Get<AlterExecuteMaterialInfo>());
    }
    // A recipe with fewer rows than the last one would otherwise leave old slots on show.
    for (const auto& slot : m_vSlots) slot->Object()->SetActive(false);
}

// Chooses for each row from scratch, which discards picks the player made by hand;
// ModifyIngredients is the way to keep them. The trait item survives, because AddExtra puts it
// back.
void AlterExecuteWindow::InitIngredients(bool) {
    m_vIngredients = AlterItems::Empty();
    InitIngrediendObject();
    // The slot at kExtraSlot is reserved for the trait item, so the rows stop before it. The other
    // loops over the rows keep the same bound.
    for (int i = 0; i < m_vRows.Count() && i < kExtraSlot; ++i) {
        const AlterItems picks = ChoiceIngredient(*m_vRows[i]);
        m_vIngredients.AddRange(picks);
        m_vSlots[i]->Init(m_vRows[i], picks, m_vInventoryList, false);
        m_vSlots[i]->Object()->SetActive(true);
    }
    AddExtra();
    CalcResult();
}

AlterItems AlterExecuteWindow::WithoutExtra(AlterItems items) const {
    items.RemoveAll([this](const auto& item) { return SameItem(item, m_sExtraIngredient); });
    return items;
}

// Takes the first items in order of quality, best or worst first as the sort switch says. It is
// all or nothing: a row that needs 3 with 2 at hand gets an empty list, not 2. An item lending its
// trait is not a candidate.
AlterItems AlterExecuteWindow::ChoiceIngredient(const MasterItem::RecipeInfo& row) const {
    const AlterItems candidates = WithoutExtra(OfKind(m_vInventoryList, row.DF));
    const AlterItems ordered = SortUtil::GetSortingConsumableItemList(
        ESortKind::eQUALITY, candidates, m_bDescentRarityOrder ? EOrder::eDESC : EOrder::eASC);
    if (ordered.Count() < row.NC) return AlterItems::Empty();
    AlterItems picks = AlterItems::Empty();
    for (int i = 0; i < row.NC; ++i) picks.Add(ordered[i]);
    return picks;
}

void AlterExecuteWindow::AddExtra() {
    // Remembered so that OnExtraMaterialChange can refill this slot without looking it up.
    m_sExtraMaterial = m_vSlots[kExtraSlot];
    m_sExtraMaterial->Init(nullptr, AlterItems::Empty(), m_vInventoryList, false);
    if (m_sExtraIngredient) m_sExtraMaterial->ModityExtra(m_sExtraIngredient);
    m_sExtraMaterial->Object()->SetActive(true);
}

// Reads the ingredients back from the slots. The trait item is not among them, as it is sent to
// the server separately.
AlterItems AlterExecuteWindow::GetUseMaterial() const {
    AlterItems used = AlterItems::Empty();
    for (int i = 0; i < m_vRows.Count() && i < kExtraSlot; ++i) used.AddRange(m_vSlots[i]->Materials());
    return used;
}

// --- Costs and the preview

void AlterExecuteWindow::CalcResult() {
    m_bExecute = true;
    const Handle<GameStateManager> state = GameStateManager::Instance();
    // Spoons are paid only for a trait item whose skill is found: level 3 at rarity 4 costs 12.
    // Without one the cost stays 0, which any holding covers.
    int spoonCost = 0;
    if (m_sExtraIngredient)
        if (const Ref<ActiveSkill> skill = FindSkill(m_sExtraIngredient->TRT))
            spoonCost = skill->skillLV * skill->rarity;
    const bool enoughSpoon = state->Spoon() >= spoonCost;
    m_sSpoon->text = std::to_string(spoonCost);
    m_sSpoon->color = enoughSpoon ? Color::White() : kShort;
    // The spoon cost is hidden along with its parent object while no trait item is chosen.
    m_sSpoon->Object()->Parent()->SetActive(static_cast<bool>(m_sExtraIngredient));

    const int cost = m_sItemMaster->ALT->CST;
    const bool enoughEther = state->Mana() >= cost;
    m_sMana->text = Format::Number(cost, "N0");
    m_sMana->color = enoughEther ? Color::White() : kShort;

    // Each row must hold exactly the number it asks for. This looks at the picks, not at the
    // inventory, so a row left empty by the automatic choice blocks the synthesis.
    bool filled = true;
    for (int i = 0; i < m_vRows.Count() && i < kExtraSlot; ++i)
        filled = filled && m_vSlots[i]->Materials().Count() == m_vRows[i]->NC;
    // The preview request, OnExecute and the choice of the detail page go by this flag, so a
    // change to the slots has to come through here.
    m_bExecute = filled && enoughEther && enoughSpoon;

    // This is how many of the product the player already has, for the button's label; it has no
    // part in the checks.
    const int held = OfKind(m_vInventoryList, m_sItemMaster->DF).Count();
    m_sExecuteButton->Init(*m_sItemMaster, held, EQuality::eNONE, m_bExecute, enoughEther, enoughSpoon, filled);
    if (!m_sExpectation) {
        m_sExpectation = MakeRef(AlchemyConfirm::Item{.DF = m_sItemMaster->DF});
        m_sExpectationWindow->InitNone(*m_sItemMaster);
    }
    if (m_bExecute)
        Confirm();
    else
        ShowChosenTrait();
}

// While the synthesis is not possible no preview is asked for, and the panel would go on naming the traits of the last
// one; a trait item chosen meanwhile decides the product's trait, so the panel names that one instead.
void AlterExecuteWindow::ShowChosenTrait() {
    if (!m_sExtraIngredient) return m_sExpectationWindow->ShowTrait(m_sExpectation);
    // A separate object, so that the last preview in m_sExpectation is left as it is.
    const auto chosen = MakeRef(AlchemyConfirm::Item{.DF = m_sItemMaster->DF});
    chosen->TRC = {MakeRef(AlchemyConfirm::CandidateSkill{.DF = m_sExtraIngredient->TRT, .LW = 1, .LWP = "1"})};
    m_sExpectationWindow->ShowTrait(chosen);
}

void AlterExecuteWindow::Confirm() {
    if (!m_bExecute) return;
    const auto onReply = [this](Ref<AlchemyConfirmResponse> res) {
        // An error closes the whole window rather than leaving the slots without a preview.
        if (res->ERR != 0) {
            OnCancel();
            return;
        }
        UpdateConfirm(res->API);
    };
    // An ID of 0 stands for no trait item, here and in ExecuteAlter.
    NetworkManager::AlchemyConfirm(m_sItemMaster->DF, IDsOf(m_vIngredients),
                                   m_sExtraIngredient ? m_sExtraIngredient->ID : 0, {this, onReply});
}

void AlterExecuteWindow::UpdateConfirm(Ref<AlchemyConfirm> confirm) {
    if (!confirm) return;
    // The reply may carry no preview; the null then makes the next CalcResult start from the bare
    // product again.
    m_sExpectation = confirm->GET;
    m_sExpectationWindow->Init(m_sExpectation);
    if (m_sExpectation && !m_sExpectation->TRC.empty())
        TutorialManager::Instance()->ExecTutorial(eTutorial::First_TakeSKill);
}

void AlterExecuteWindow::ModifyIngredients() {
    for (int i = 0; i < m_vRows.Count() && i < kExtraSlot; ++i) {
        const Handle<AlterExecuteMaterialInfo> slot = m_vSlots[i];
        // Rows that have picks keep them; just the empty ones are tried again, now with the
        // enlarged inventory.
        const AlterItems picks = slot->Materials().empty() ? ChoiceIngredient(*m_vRows[i]) : slot->Materials();
        slot->Init(m_vRows[i], picks, m_vInventoryList, false);
    }
    // Collected after the loop, once every row's slot holds its final picks.
    m_vIngredients = GetUseMaterial();
    CalcResult();
}

// --- Taps on the slots

void AlterExecuteWindow::OnSelect(Handle<AlterExecuteMaterialInfo> slot) {
    // The free slot picks a trait item and has no recipe row, so this branch must return before
    // the row is read below.
    if (slot->IsFree()) {
        SystemSound::Play(SystemSound::kPress);
        if (!m_vTraitList.IsNull()) return DispSelectExtraWindow(slot);
        const auto onReply = [this, slot](Ref<ResponseDataCommon> res) {
            if (res->ERR != 0) return;
            // A reply without an inventory becomes an empty list, not a null one, so the request
            // is not repeated at the next tap.
            AlterItems candidates = res->INV ? res->INV->AllAndContainerConditional() : AlterItems::Empty();
            candidates.RemoveAll([this](const auto& item) { return ContainsItem(m_vIgnoreInventory, item); });
            m_vTraitList = candidates;
            // The slot may be gone by the time the reply comes; the list is kept either way.
            if (slot) DispSelectExtraWindow(slot);
        };
        NetworkManager::AlchemyPickTrait({this, onReply});
        return;
    }
    const Ref<MasterItem::RecipeInfo> row = slot->IngredientInfo();
    // With too few materials there is nothing to exchange, so the tap shows where to get the item
    // instead of opening the picker.
    if (slot->Materials().Count() < row->NC) {
        OnMaterialDetailWindow(slot);
        return;
    }
    CreateSelectWindow();
    // The trait item must not turn up as an ingredient too, as it would be spent twice.
    const AlterItems candidates = WithoutExtra(OfKind(m_vInventoryList, slot->Materials()[0]->DF));
    m_sSelectWindow->SetDetailRoot(m_trDetailRoot);
    m_sSelectWindow->Init(m_bDescentRarityOrder, candidates, slot->Materials(), row->NC,
                          {this, &AlterExecuteWindow::OnMaterialChange});
    m_sSelectDecide->Init(m_sSelectWindow);
    // OnMaterialChange gets just a list, so the slot it belongs to is noted here.
    m_sSelectMaterial = slot;
    SystemSound::Play(SystemSound::kPress);
}

// Neither a chosen ingredient nor a worn item can lend its trait.
void AlterExecuteWindow::DispSelectExtraWindow(Handle<AlterExecuteMaterialInfo> slot) {
    AlterItems candidates = m_vTraitList;
    // Filtered at each opening, because the ingredients can change while the fetched list is kept.
    candidates.RemoveAll([this](const auto& item) { return ContainsItem(m_vIngredients, item) || item->EC > 0; });
    m_sSkillSearchWindow.GetObject<SkillSearchWindow>()->Init(candidates, m_sExtraIngredient,
                                                              {this, &AlterExecuteWindow::OnExtraMaterialChange},
                                                              m_trDetailRoot, std::nullopt);
    m_sSelectMaterial = slot;
}

void AlterExecuteWindow::OnExtraMaterialChange(Ref<InventoryInfo> item) {
    // Choosing the same item, or none when there was none, must not ask for a new preview. Null in
    // place of an earlier item does go on, and removes the trait.
    if (SameItem(item, m_sExtraIngredient) || (!item && !m_sExtraIngredient)) return;
    m_sExtraIngredient = std::move(item);
    m_sExtraMaterial->ModityExtra(m_sExtraIngredient);
    for (int i = 0; i < m_vRows.Count() && i < kExtraSlot; ++i) {
        const Handle<AlterExecuteMaterialInfo> slot = m_vSlots[i];
        // Picks stay, but the held count leaves the trait item out: with 3 held and 2 needed,
        // lending one shows 2.
        slot->Init(m_vRows[i], slot->Materials(), WithoutExtra(OfKind(m_vInventoryList, m_vRows[i]->DF)), false);
    }
    CalcResult();
}

void AlterExecuteWindow::CreateSelectWindow() {
    // The picker is made at its first use and then kept; closing it just hides its root, which is
    // shown again here.
    if (!m_sSelectWindow)
        m_sSelectWindow = ::Instantiate(m_goSelectWindowPrefab, m_trSelectWindowRoot)->Get<ItemSelectWindow>();
    m_trSelectWindowRoot->SetActive(true);
}

void AlterExecuteWindow::OnMaterialDetailWindow(Handle<AlterExecuteMaterialInfo> slot) {
    const Ref<MasterItem::RecipeInfo> row = slot->IngredientInfo();
    // The free slot has no recipe row and so no page on how to obtain anything.
    if (!row) return;
    const int df = row->DF;
    const auto onReply = [this, df](Ref<FairyItemResponse> res) {
        if (res->ERR != 0) return;
        // UpdateMaterial goes along as the callback, through which an inventory from that page
        // reaches this window's list.
        DetailWindow()->InitHowto(df, res->API, {this, &AlterExecuteWindow::UpdateMaterial});
        SystemSound::Play(SystemSound::kPress);
    };
    NetworkManager::FairyItem(df, {this, onReply});
}

Handle<ItemDetailWindow> AlterExecuteWindow::DetailWindow() {
    // One detail window, made when first needed, serves materials, product and recipe alike.
    if (!m_sDetailWindow) m_sDetailWindow = ItemDetailWindow::Create(m_trDetailRoot);
    return m_sDetailWindow;
}

void AlterExecuteWindow::OnMaterialDetail(Ref<InventoryInfo> item) {
    DetailWindow()->Init(std::move(item), nullptr);
    SystemSound::Play(SystemSound::kPress);
}

void AlterExecuteWindow::OnMaterialDetailFromID(int64_t inventoryID) {
    const Ref<InventoryInfo> item = m_vInventoryList.Find([&](const auto& held) { return held->ID == inventoryID; });
    if (item) OnMaterialDetail(item);
}

void AlterExecuteWindow::OnResultDetail() {
    if (m_bExecute && m_sExpectation)
        DetailWindow()->Init(m_sExpectation);
    else
        DetailWindow()->InitRecipe(m_sItemMaster->DF);
    SystemSound::Play(SystemSound::kPress);
}

void AlterExecuteWindow::OnDispHelpQuarity() {
    m_sHelpWindow->Bringin();
}

void AlterExecuteWindow::OnDecideMaterialChange() {
    SystemSound::Play(SystemSound::kDecide);
    m_sSelectWindow->Dismiss();
}

void AlterExecuteWindow::OnMaterialChange(AlterItems list) {
    // Hidden before the tests below, so the picker also goes away when nothing was chosen.
    m_trSelectWindowRoot->SetActive(false);
    if (list.IsNull() || !m_sSelectMaterial) return;
    // No change if the list holds nothing but items already in use. An empty list passes this test
    // as well, so a row keeps its picks and cannot be emptied here.
    if (std::ranges::all_of(list, [this](const auto& item) { return ContainsItem(m_vIngredients, item); })) return;
    // The slot keeps counting from its own items, which leave out the trait item.
    m_sSelectMaterial->Modity(std::move(list));
    m_vIngredients = GetUseMaterial();
    CalcResult();
}

void AlterExecuteWindow::UpdateMaterial(Ref<InventoryList> inv, int, int) {
    if (!inv) return;
    // In the field just the RCK list counts as usable; elsewhere the container's items are
    // included.
    const AlterItems added = System_MenuManager::IsField() ? inv->RCK : inv->AllAndContainerConditional();
    // Matched by ID, so an inventory that repeats known items adds none of them twice.
    for (const Ref<InventoryInfo>& item : added)
        if (!ContainsItem(m_vInventoryList, item)) m_vInventoryList.Add(item);
    if (added.empty()) return;
    ModifyIngredients();
    // Set to null, not emptied: the new items may have traits to lend, so the next tap on the free
    // slot fetches the list again.
    m_vTraitList = AlterItems();
}

void AlterExecuteWindow::OnSwitchSort() {
    m_bDescentRarityOrder = !m_bDescentRarityOrder;
    m_sSort->text = m_bDescentRarityOrder ? "[c][FF7EF1FF]高い" : "[c][08FFC1FF]低い";
    // The new order is applied by choosing afresh, so picks made by hand are lost while the trait
    // item stays.
    InitIngredients();
    SystemSound::Play(SystemSound::kSwitch);
}

// --- Synthesis

void AlterExecuteWindow::OnExecute() {
    // A second tap while a request is running must not start another synthesis.
    if (NetworkManager::IsExec() || !m_bExecute) return;
    AlterItems consumed = m_vIngredients;
    // The trait item is spent like the ingredients, so the warning has to cover it too.
    if (m_sExtraIngredient) consumed.Add(m_sExtraIngredient);
    DialogFavWarning::Guard(Object(), consumed, {this, &AlterExecuteWindow::ExecuteAlter});
}

void AlterExecuteWindow::ExecuteAlter() {
    // Stays set until the next Init, whether or not the request succeeds.
    m_bAlter = true;
    NetworkManager::AlchemyAlter(m_sItemMaster->DF, IDsOf(m_vIngredients),
                                 m_sExtraIngredient ? m_sExtraIngredient->ID : 0,
                                 {this, &AlterExecuteWindow::OnAltered});
}

void AlterExecuteWindow::OnAltered(Ref<AlchemyAlterResponse> res) {
    if (res->ERR != 0) {
        OnCancel();
        return;
    }
    Ref<InventoryInfo> created;
    // Takes the first item of the first list that is not empty, in the order CON, RCK, EQU,
    // CD_EQU. The rest of the code deals with this one item.
    if (res->INV_ADD)
        for (const AlterItems* list :
             {&res->INV_ADD->CON, &res->INV_ADD->RCK, &res->INV_ADD->EQU, &res->INV_ADD->CD_EQU})
            if (!created && !list->empty()) created = (*list)[0];
    // A reply without a product is handled like an error, before the local inventory is touched.
    if (!created) {
        OnCancel();
        return;
    }
    const bool great = res->API && res->API->GRT > 0;
    m_sExecuteEffect->Action(m_vRows.Count(), static_cast<bool>(m_sExtraIngredient), great);
    m_sExecuteIcon->Init(static_cast<int>(ItemLook::Master(created->DF)->GEN), great);

    m_vInventoryList.Add(created);
    // Gathered before the trait item is reset below, or that item would stay in the inventory
    // after being spent.
    AlterItems used = m_vIngredients;
    if (m_sExtraIngredient) used.Add(m_sExtraIngredient);
    m_vInventoryList.RemoveAll([&](const auto& item) { return ContainsItem(used, item); });
    // These two lists grow with each synthesis until Init clears them, so they cover everything
    // done since the window was opened.
    m_vCreateList.Add(created);
    m_vUseList.AddRange(used);

    // The last preview was of the items just used up and of the trait item just spent: the panel starts again from
    // the product alone, so that a next synthesis that is not possible names neither that quality nor that trait.
    m_sExtraIngredient = nullptr;
    m_sExpectation = nullptr;
    // Needs the inventory without the used items and the trait item already cleared, so that it
    // chooses from what is left. If that suffices, it also requests the next preview behind the
    // result.
    InitIngredients();

    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    // Without a party the leader is 0, and the voice is asked for with that ID.
    const int leader = GameStateManager::Instance()->sParty ? GameStateManager::Instance()->sParty->GetLeaderID() : 0;
    if (great) sound->PlaySound(eSoundID::menu_006);
    sound->PlaySound(eSoundID::menu_017);
    sound->PlayWhoVoice(leader, ResultVoice(great, sound->IsExistVoice(leader, ESystemVoiceID::eALTER_SUCCESS)));
    if (const Handle<Game_Manager> field = Game_Manager::GetInst()) field->UpdateHealItemCount();
    // The fetched trait items may include some that were just spent, so they have to be fetched
    // again.
    m_vTraitList = AlterItems();

    // Held while the result is open, so that AllClose and IsAllClose can reach it; OnCloseResult
    // lets go of it.
    m_sResultWindow = m_sResult.GetObject<AlterResultManager>();
    m_sResultWindow->Init(created, 0, res->API ? res->API->RNK_PT : 0, {this, &AlterExecuteWindow::OnCloseResult});
}

// A great success has its own line only if the leader has that voice; otherwise the ordinary one
// is played.
ESystemVoiceID AlterExecuteWindow::ResultVoice(bool great, bool leaderHasSuccessVoice) {
    return great && leaderHasSuccessVoice ? ESystemVoiceID::eALTER_SUCCESS : ESystemVoiceID::eALTER_COMPLETE;
}

// --- After the result

void AlterExecuteWindow::OnCloseResult() {
    m_sResultWindow = nullptr;
    m_sExecuteEffect->HideGreatSuccess();
    // The lessons keep back the level-up and what it unlocks, but not the gauge: left as it was, it showed no gain
    // beside a result that had just counted the synthesis' points.
    if (!Tutorial::IsDone(eTutorial::Main12_QuestClear)) return m_AlchemyInfo->UpdateStatus();
    // This path goes on to OnUpdateStatus, and so to the unlock lessons, the notices and the
    // closing of a window opened for one synthesis.
    m_AlchemyInfo->StartUpdateStatus({this, &AlterExecuteWindow::OnUpdateStatus});
}

void AlterExecuteWindow::OnUpdateStatus() {
    const Ref<AlchemyUserInfo> alchemy = GameStateManager::Instance()->sAlchemyInfo;
    const int level = alchemy ? alchemy->LV : 0;
    List<eTutorial> unlocks;
    // The limits add up, so a level gained earlier still brings its lesson: level 7 lists three,
    // level 10 all four.
    if (level >= 5) unlocks.Add(eTutorial::First_Unlock_Cooking);
    if (level >= 7)
        unlocks.AddRange(
            List<eTutorial>{eTutorial::First_Unlock_CompositeForge, eTutorial::First_Unlock_ChangeSPSkill});
    if (level >= 10) unlocks.Add(eTutorial::First_Unlock_CompositeItem);
    const Handle<TutorialManager> tutorial = TutorialManager::Instance();
    // Starts one lesson and returns; EndTutorial comes back here for the next. This relies on a
    // finished lesson's flag being set, or the same one would start again. When none is left to
    // run, the lines below close the window if need be and show the notices.
    for (const eTutorial kind : unlocks)
        if (!tutorial->GetFlag(kind) && tutorial->ExecTutorial(kind, {this, &AlterExecuteWindow::EndTutorial})) return;
    if (m_bOnceQuit) OnCancel();
    GameStateManager::Instance()->DispAllNotice(true);
}

void AlterExecuteWindow::EndTutorial(eTutorial, bool success, bool) {
    // A lesson that did not succeed ends the chain here, without the closing and the notices that
    // OnUpdateStatus would bring.
    if (!success) return;
    // The menu that the player came from shows what the lesson unlocked: at home, in a map area or in a town.
    if (const Handle<Academy_Manager> home = Academy_Manager::GetInst(); home && home->Launcher())
        home->Launcher()->UpdateUIActive();
    if (System_MenuManager::IsMapArea())
        if (const Handle<Game_UI_MA_Manager> hud = Game_UI_MA_Manager::GetInst(); hud && hud->m_launcher)
            hud->m_launcher->UpdateUIActive();
    if (System_MenuManager::IsVillage())
        if (const Handle<Game_TownMap_Manager> town = Game_TownMap_Manager::GetInst(); town && town->m_uiManager)
            if (const Handle<Game_UI_FieldLauncher> launcher = town->m_uiManager->Launcher())
                launcher->UpdateUIActive();
    OnUpdateStatus();
}

// --- Closing

void AlterExecuteWindow::SetButtonsEnabled(bool enable) {
    Util::SetEnableButton(Object(), enable);
}

void AlterExecuteWindow::OnCancel() {
    // No tap may start anything while the out animation plays; the next Init enables the buttons
    // again.
    SetButtonsEnabled(false);
    // The method is called by name, so renaming it in the screen above means changing this string
    // too. It is set before the animation starts, so that even a very short one reports its end.
    if (const Handle<AlterManager> screen = GetInParents<AlterManager>(Inactive::Include))
        m_sAnimation->SetOnEndMethod(screen->Object(), "OnCloseExecuteWindow");
    m_sAnimation->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

bool AlterExecuteWindow::IsClosing() {
    // Goes by the name of the clip, so the in and out clips need different names for this to tell
    // them apart.
    return m_sAnimation && m_sAnimation->outAnimationClip &&
           m_sAnimation->PlayAnimationName() == m_sAnimation->outAnimationClip->name;
}

void AlterExecuteWindow::AllClose() {
    // The result goes first, as it lies over this window and would outlast it.
    if (m_sResultWindow) m_sResultWindow->OnClose();
    OnCancel();
}

// Tells just that no animation is running, which may hold for an open window at rest too, so the
// answer means "closed" only after AllClose.
bool AlterExecuteWindow::IsAllClose() const {
    if (m_sResultWindow && m_sResultWindow->IsAnim()) return false;
    return m_sAnimation->IsAnimationEnd();
}

void AlterExecuteWindow::OnDisable() {
    m_sSkillSearchWindow.ReleaseInstance();
    // The picker itself is kept for the next opening; hiding its root is enough.
    if (m_sSelectWindow) m_trSelectWindowRoot->SetActive(false);
    if (m_sDetailWindow) m_sDetailWindow->OnExit();
}
