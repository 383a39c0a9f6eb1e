/*
 * Turns a recipe list into rows of tiles and sends taps on them back to the owner's callbacks.
 * SetData must come before Init, which keeps the recipes of one kind, loads the stored sort and
 * filter for the current tab and fills the grid through GetRecipeList. Each tile looks up its
 * window among its parents, so tiles hold no callback of their own. Tab changes and sort decisions
 * both end in ChangeTab, which reloads the choice from the preferences and rebuilds the list.
 * Modify instead swaps records in place and keeps the order on screen.
 */
#include "game/alchemy/recipe_list_window.h"

#include <algorithm>
#include <compare>
#include <ranges>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/device/preferences.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_item.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/row/item_look.h"
#include "game/items/sort/sort_bar.h"
#include "game/items/sort/sort_filter_window.h"
#include "game/tutorial/tutorial_button.h"
#include "game/tutorial/tutorial_manager.h"
#include "game/ui/animation_controller.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"
#include "game/ui/widgets/ui_long_tap_button.h"

COMPONENT(RecipeListIconBase, Component,
          FIELDS(m_sDetailTexture, m_sName, m_goNewBadge, m_sHaveNum, m_sSelectButton, m_sInfoLabel, m_sInfoColor,
                 m_sInfoNone, m_sSelectAnim),
          METHODS(OnTap, OnLongTap))
COMPONENT(RecipeListIconModel, RecipeListIconBase)
COMPONENT(RecipeListView, UIWrapListBase, FIELDS(m_goListItemPrefab, m_iLineNum))
COMPONENT(RecipeListTabItem, TabItemBase, FIELDS(m_eKind, m_sBadgeNum), METHODS(OnToggle))
COMPONENT(RecipeListTab, Component, FIELDS(m_iToggleGroupID, m_asTabs))
COMPONENT(RecipeListWindow, Component,
          FIELDS(m_sSortState, m_trSortWindowRoot, m_sFilterName, m_sAnim, m_sList, m_sEquipTab, m_sOnClose),
          METHODS(OnSortButton, OnFilterButton, OnCloseEnd))

namespace {

// Until the first quest is cleared, only the two recipes that its tutorial teaches can be chosen.
constexpr int kTutorialRecipes[] = {10490001, 20090001};
constexpr Color kCanMake = Color::FromRgb(0x02ca98);
constexpr Color kCannotMake = Color::FromRgb(0xce2727);

// A recipe and its product share the id DF. Callers dereference the result unchecked, so that id
// must have a master row.
Ref<MasterItem> ProductOf(const Ref<RecipeInfo>& recipe) {
    return ItemLook::Master(recipe->DF);
}

// Counts the entries that the inventory search returns for this item, so the result follows the
// inventory at the moment of the call.
int HeldCount(int df) {
    return GameStateManager::Instance()->Inventory()->FindAll(df, System_MenuManager::IsField()).Count();
}

// --- The orders of the sort choice

std::weak_ordering Compare(const MasterItem& a, const MasterItem& b) {
    if (const auto order = a.PRIO <=> b.PRIO; order != 0) return order;
    // The int from compare is turned into an ordering: -3 gives less, 0 gives equivalent.
    return a.KANA.compare(b.KANA) <=> 0;
}

std::weak_ordering CompareName(const MasterItem& a, const MasterItem& b) {
    if (const auto order = a.KANA.compare(b.KANA) <=> 0; order != 0) return order;
    return Compare(a, b);
}

// Recipes without stats first, by id; then by the base value of one stat.
template <Ref<Formula> MasterItem::CalcParam::* Stat, bool ThenPriority>
std::weak_ordering CompareStat(const MasterItem& a, const MasterItem& b) {
    if (!a.EQU || !b.EQU) {
        // Exactly one of the two has stats here, and it counts as the greater one. In ascending
        // order gear therefore follows all recipes without stats.
        if (a.EQU || b.EQU) return a.EQU ? std::weak_ordering::greater : std::weak_ordering::less;
        return a.DF <=> b.DF;
    }
    // A stat without a formula counts as 0, so such gear comes before gear with a base of, say,
    // 40. Equal bases fall through to the priority and then the reading.
    const auto base = [](const MasterItem& row) { return (row.EQU.Get()->*Stat) ? (row.EQU.Get()->*Stat)->B : 0; };
    if (const auto order = std::weak_order(base(a), base(b)); order != 0) return order;
    if (ThenPriority)
        if (const auto order = a.PRIO <=> b.PRIO; order != 0) return order;
    return Compare(a, b);
}

// Products that can be made count as less, so they lead in ascending order and trail in descending
// order. Each comparison counts the inventory again for both products, so the inventory must not
// change during a sort.
std::weak_ordering CompareAlter(const MasterItem& a, const MasterItem& b) {
    const bool canA = RecipeRules::IsEnableAlter(a), canB = RecipeRules::IsEnableAlter(b);
    if (canA != canB) return canA ? std::weak_ordering::less : std::weak_ordering::greater;
    return Compare(a, b);
}

using Order = std::weak_ordering (*)(const MasterItem&, const MasterItem&);

// Null for a kind that leaves the list as it is, and for eALTER_NEW, which orders the records.
Order OrderOf(ESortKind sort) {
    using enum ESortKind;
    using Stats = MasterItem::CalcParam;
    switch (sort) {
        case eNO: return Compare;
        case eNAME: return CompareName;
        case eATK: return CompareStat<&Stats::SATK, false>;
        case eATK_M: return CompareStat<&Stats::MATK, true>;
        case eDEF: return CompareStat<&Stats::SDEF, false>;
        case eDEF_M: return CompareStat<&Stats::MDEF, false>;
        case eALTER:
        case eALTER_EQUIP: return CompareAlter;
        default: return nullptr;
    }
}

// The flag is a pointer to a member, so one loop serves both NEW and VL. Only a value of exactly 1
// is counted, and the result is 0 while no list has been set.
int CountOfKind(const Ref<RecipeList>& list, EAlterKind kind, int RecipeInfo::* flag) {
    if (!list) return 0;
    return list->RCP
        .FindAll([&](const auto& recipe) {
            return recipe.Get()->*flag == 1 && RecipeRules::KindOf(ProductOf(recipe)->CATEG) == kind;
        })
        .Count();
}

bool IsKept(EFilterKind filter, const MasterItem& product) {
    using enum EFilterKind;
    const auto isCategory = [&](ECategory category) { return product.CATEG == category; };
    const auto isGenre = [&](int gen) { return static_cast<int>(product.GEN) == gen; };
    // The two alter filters ask the inventory; the others look only at the product's category or
    // genre. A filter not listed here, eALL among them, keeps everything.
    switch (filter) {
        case eALTER_OK: return RecipeRules::IsEnableAlter(product);
        case eALTER_NG: return !RecipeRules::IsEnableAlter(product);
        case eRECOV: return isCategory(ECategory::eRECOVERY);
        case eSUPPORT: return isCategory(ECategory::eSUPPORT);
        case eMACE: return isGenre(2009);
        case eSWORD: return isGenre(2001);
        case eROD: return isGenre(2005);
        case eBOW: return isGenre(2004);
        case eLANCE: return isGenre(2003);
        case eSHIELD: return isCategory(ECategory::eSHIELD);
        case eHELM: return isCategory(ECategory::eHELM);
        case eARMOR: return isCategory(ECategory::eARMOR);
        case eACC: return isCategory(ECategory::eACCESSORY);
        case eBOMB: return isCategory(ECategory::eBOMB);
        case eTOOLS: return isCategory(ECategory::eTOOL);
        default: return true;
    }
}

}  // namespace

// --- Rules

bool RecipeRules::IsEnableAlter(const MasterItem& product) {
    // Each ingredient row is checked against its own number: with 3 needed, 2 held fails and 3
    // passes. A product without ingredient rows passes, since all_of is true for an empty range.
    return std::ranges::all_of(product.RSP, [](const auto& row) { return HeldCount(row->DF) >= row->NC; });
}

// The tests run in order and the first match wins. Window contents and the counts per kind both
// rest on this mapping, so a change here moves recipes between windows and counts alike.
EAlterKind RecipeRules::KindOf(ECategory category) {
    if (GameUtil::IsEquip(category)) return EAlterKind::eEQUIP;
    if (GameUtil::IsMaterial(category)) return EAlterKind::eMATERIAL;
    if (category == ECategory::eFOOD) return EAlterKind::eFOOD;
    return EAlterKind::eDEFAULT;
}

// --- An icon

void RecipeListIconBase::Init(Ref<RecipeInfo> recipe) {
    // Tiles are reused, so every visible part has to be set again for each recipe, including those
    // that are only switched off.
    m_sRecipe = std::move(recipe);
    m_sMaster = ProductOf(m_sRecipe);
    m_sName->text = m_sMaster->NAME;
    m_goNewBadge->SetActive(m_sRecipe->NEW > 0);
    m_sHaveNum->text = std::to_string(HeldCount(m_sMaster->DF));

    // Ether is looked at only once ingredients are lacking. If both are short the label names the
    // ether, and if only the ether is short the tile still shows as makeable.
    const bool canMake = IsEnableAlter();
    if (canMake)
        m_sInfoLabel->text = GameUtil::IsEquip(m_sMaster->CATEG) ? "錬金可" : "調合可";
    else
        m_sInfoLabel->text = IsEnoughEther() ? "材料不足" : "エーテル不足";
    m_sInfoColor->color = canMake ? kCanMake : kCannotMake;
    m_sInfoNone->Object()->SetActive(!canMake);

    const Handle<Button> button = m_sSelectButton->Object()->Get<Button>();
    if (!Tutorial::IsDone(eTutorial::Main12_QuestClear)) {
        const bool taught = std::ranges::find(kTutorialRecipes, m_sMaster->DF) != std::end(kTutorialRecipes);
        // Tiles are reused for other recipes, so the lesson finds a taught one by its item.
        const Handle<TutorialButton> marker = m_sSelectButton->Object()->Get<TutorialButton>();
        // Only a taught recipe gets a marker added; on other tiles an existing marker is renamed
        // so that it no longer carries the earlier recipe's name.
        if (taught)
            m_sSelectButton->Object()->GetOrAdd<TutorialButton>()->SetDummyName(
                fmt::format("Recipe_{}", m_sMaster->DF));
        else if (marker)
            marker->SetDummyName("");
        if (button) button->interactable = taught;
    } else if (button) {
        // A tile may still be switched off from the time before the quest was cleared, so it is
        // switched on explicitly.
        button->interactable = true;
    }
    ItemLook::ShowIcon(m_sMaster->DF, m_sDetailTexture);
    PlayAnim();
}

bool RecipeListIconBase::IsEnableAlter() const {
    return m_sMaster && RecipeRules::IsEnableAlter(*m_sMaster);
}

bool RecipeListIconBase::IsEnoughEther() const {
    return m_sRecipe && m_sMaster && GameStateManager::Instance()->Mana() >= m_sMaster->ALT->CST;
}

void RecipeListIconBase::PlayAnim() {
    if (m_sSelectAnim) m_sSelectAnim->ResetTweenForward();
}

// A button that the tutorial has switched off takes no tap.
void RecipeListIconBase::OnTap() {
    if (const Handle<Button> button = m_sSelectButton->Object()->Get<Button>(); button && !button->interactable) return;
    if (const Handle<RecipeListWindow> window = GetInParents<RecipeListWindow>()) window->OnSelectRecipe(m_sRecipe);
}

void RecipeListIconBase::OnLongTap() {
    if (const Handle<Button> button = m_sSelectButton->Object()->Get<Button>(); button && !button->interactable) return;
    if (const Handle<RecipeListWindow> window = GetInParents<RecipeListWindow>()) window->OnRecipeDetail(m_sRecipe);
}

// --- The grid

void RecipeListView::Init(List<Ref<RecipeInfo>> list) {
    m_vRecipeList = std::move(list);
    // Rounds up to whole rows: with 6 tiles a row, 13 recipes give (13 + 5) / 6 = 3 rows, 12 give
    // 2 and none give 0. The list and the row count must be in place before CreateList.
    m_iItemNum = (m_vRecipeList.Count() + m_iLineNum - 1) / m_iLineNum;
    CreateList();
}

// Replaces records by their id, then draws the icons again. Nothing is filtered or sorted anew, so
// a recipe that no longer fits the filter keeps its place until the list is next built. Recipes
// that the new list lacks keep their old record.
void RecipeListView::Modity(const Ref<RecipeList>& recipe) {
    for (Ref<RecipeInfo>& shown : m_vRecipeList)
        if (const Ref<RecipeInfo> fresh = recipe->Find(shown->DF)) shown = fresh;
    for (const Handle<RecipeListIconBase>& icon : GetAllInChildren<RecipeListIconBase>()) {
        const Ref<RecipeInfo> fresh = icon->Recipe() ? recipe->Find(icon->Recipe()->DF) : nullptr;
        if (fresh)
            icon->Init(fresh);
        else
            Log::Info("みつからなかった {}", icon->Recipe() ? icon->Recipe()->DF : 0);
    }
}

// Fills one row. With 13 recipes and 6 tiles a row, index 2 gives first = 12 and last = 13, so one
// tile is shown.
void RecipeListView::InitItem(int index, Handle<SceneObject> target) {
    const int count = m_vRecipeList.Count();
    const int first = index * m_iLineNum;
    const int last = std::clamp(first + m_iLineNum, 0, count);
    const Handle<Grid> grid = target->GetInChildren<Grid>(Inactive::Include);
    const Handle<SceneObject> tiles = grid->Object();
    // All tiles are hidden first, so a row reused for fewer recipes shows no leftovers, and a row
    // past the end stays blank. Tiles are never destroyed here; missing ones are added below.
    for (const Handle<SceneObject>& icon : tiles->Children()) icon->SetActive(false);
    if (first >= count) return;
    while (tiles->ChildCount() < last - first) ::Instantiate(m_goListItemPrefab, tiles);
    for (int i = first; i < last; ++i) {
        const Handle<SceneObject> icon = tiles->Child(i - first);
        icon->SetActive(true);
        icon->Get<RecipeListIconBase>()->Init(m_vRecipeList[i]);
        // The name carries the position in the whole list, not in the row: 12 becomes 00012.
        icon->SetName(Format::Number(i, "D5"));
    }
    // The layout comes last, once the row's tiles are switched on or off.
    grid->LayOut();
}

// --- Tabs

void RecipeListTabItem::Init(bool select) {
    // The label's parent is switched, so whatever else sits under it goes too. Since Init hides
    // the badge, SetBadge has to be called after it.
    m_sBadgeNum->Object()->Parent()->SetActive(false);
    TabItemBase::Init(true, select);
}

void RecipeListTabItem::SetBadge(int num) {
    m_sBadgeNum->text = std::to_string(num);
    m_sBadgeNum->Object()->Parent()->SetActive(num > 0);
}

bool RecipeListTabItem::IsSelect() const {
    return Toggle()->Value();
}

void RecipeListTabItem::OnToggle() {
    if (const Handle<RecipeListTab> bar = GetInParents<RecipeListTab>()) bar->OnChange(this);
}

void RecipeListTab::Init(ECategory defaultKind, Callback<ECategory> notify, int group) {
    // A negative group keeps the present one.
    if (group >= 0) ChangeToggleGroup(group);
    for (const Handle<RecipeListTabItem>& tab : m_asTabs) {
        tab->Init(tab->Kind() == defaultKind);
        if (tab->Kind() == defaultKind) m_sSelectItem = tab;
    }
    m_sChangeNotify = std::move(notify);
}

void RecipeListTab::ChangeToggleGroup(int group) {
    // Only toggles in the bar's present group are moved, so toggles of other groups below it are
    // left alone. The new id is then stored, as the next change matches against it.
    for (const Handle<::Toggle>& toggle : GetAllInChildren<::Toggle>(Inactive::Include))
        if (toggle->group == m_iToggleGroupID) toggle->group = group;
    m_iToggleGroupID = group;
}

void RecipeListTab::OnChange(Handle<RecipeListTabItem> target) {
    // A tab that is going off, or one that is already selected, is ignored, so a switch from one
    // tab to another notifies once.
    if (target == m_sSelectItem || !target->IsSelect()) return;
    m_sSelectItem = target;
    m_sChangeNotify(target->Kind());
}

// --- The window

void RecipeListWindow::SetData(Ref<RecipeList> list, RecipeCallback selectRecipe, RecipeCallback detailRecipe) {
    m_sRecipeList = std::move(list);
    m_sSelectRecipe = std::move(selectRecipe);
    m_sDetailRecipe = std::move(detailRecipe);
}

void RecipeListWindow::Init(EAlterKind category) {
    m_eMainKind = category;
    // This is the base list for every tab, and tabs only narrow it further. It holds its own
    // references to the records, which is why Modify has to update it as well.
    m_vDispRecipeList = m_sRecipeList->RCP.FindAll(
        [&](const Ref<RecipeInfo>& recipe) { return RecipeRules::KindOf(ProductOf(recipe)->CATEG) == category; });
    // The category is part of the preference key, so it is reset before LoadSort. LoadSort in turn
    // must precede InitList, which filters and sorts by the loaded values.
    m_eCategory = ECategory::eNONE;
    const bool equip = category == EAlterKind::eEQUIP;
    m_sEquipTab->Object()->SetActive(equip);
    if (equip) m_sEquipTab->Init(ECategory::eNONE, {this, &RecipeListWindow::ChangeTab}, 3);
    Bringin();
    LoadSort();
    InitList();
}

void RecipeListWindow::InitList() {
    m_sList->Init(GetRecipeList(m_eCategory));
}

std::string RecipeListWindow::PrefKey(const char* what) const {
    // Joins the prefix, main kind, tab and setting into one key. A change to any of these parts
    // makes choices stored earlier unreachable.
    return std::string(SORT_PREFIX) + EnumName(m_eMainKind) + EnumName(m_eCategory) + what;
}

void RecipeListWindow::LoadSort() {
    m_eSortKind = static_cast<ESortKind>(Preferences::GetInt(PrefKey("SORT")));
    m_eFilterKind = static_cast<EFilterKind>(Preferences::GetInt(PrefKey("FILTER")));
    m_eOrderKind = static_cast<EOrder>(Preferences::GetInt(PrefKey("ORDER")));
    m_sFilterName->text = SortDefine::GetFilterName(m_eFilterKind);
    m_sSortState->Init(m_eOrderKind, m_eSortKind);
}

void RecipeListWindow::ChangeTab(ECategory kind) {
    // The category is set first because LoadSort builds its keys from it.
    m_eCategory = kind;
    LoadSort();
    InitList();
    SystemSound::Play(SystemSound::kSwitch);
}

List<Ref<RecipeInfo>> RecipeListWindow::GetRecipeList(ECategory kind) {
    // The call also makes this the current tab, but does not load that tab's stored choice; the
    // filter and sort in use are those loaded last.
    m_eCategory = kind;
    List<Ref<RecipeInfo>> list = List<Ref<RecipeInfo>>::Empty();
    const auto ofCategory = [&](ECategory category) {
        return m_vDispRecipeList.FindAll([&](const auto& recipe) { return ProductOf(recipe)->CATEG == category; });
    };
    if (kind == ECategory::eNONE)
        list = m_vDispRecipeList;
    else if (kind == ECategory::eARMOR)
        for (const ECategory part : {ECategory::eARMOR, ECategory::eSHIELD, ECategory::eHELM, ECategory::eACCESSORY})
            list.AddRange(ofCategory(part));
    else
        list = ofCategory(kind);

    list = list.FindAll([&](const auto& recipe) { return IsKept(m_eFilterKind, *ProductOf(recipe)); });

    const Order order = OrderOf(m_eSortKind);
    // This order needs NEW from the recipe record, which the product comparisons do not see.
    // Higher values come first, and ties go by priority and reading.
    if (m_eSortKind == ESortKind::eALTER_NEW) {
        list.Sort([](const auto& a, const auto& b) {
            if (a->NEW != b->NEW) return a->NEW > b->NEW;
            return Compare(*ProductOf(a), *ProductOf(b)) < 0;
        });
    } else if (order) {
        list.Sort([order](const auto& a, const auto& b) { return order(*ProductOf(a), *ProductOf(b)) < 0; });
    }
    // Reversing turns the whole order, ties included: newest first becomes newest last. It also
    // applies when the sort kind has no comparison.
    if (m_eOrderKind == EOrder::eDESC) std::ranges::reverse(list);
    return list;
}

int RecipeListWindow::GetNewRecipeNum(EAlterKind kind) const {
    return CountOfKind(m_sRecipeList, kind, &RecipeInfo::NEW);
}

int RecipeListWindow::GetEnableRecipeNum(EAlterKind kind) const {
    return CountOfKind(m_sRecipeList, kind, &RecipeInfo::VL);
}

bool RecipeListWindow::IsEquip() const {
    // Judged by the current tab's category, not by the window's main kind.
    return GameUtil::IsEquip(m_eCategory);
}

// Updates the base list, the full list used for the counts, and the grid. Without the first, the
// next tab change would bring back old records. Recipes that are new in the list appear only after
// the next Init.
void RecipeListWindow::Modify(Ref<RecipeList> recipe) {
    for (Ref<RecipeInfo>& shown : m_vDispRecipeList)
        if (const Ref<RecipeInfo> fresh = recipe->Find(shown->DF)) shown = fresh;
    m_sRecipeList = recipe;
    m_sList->Modity(recipe);
}

void RecipeListWindow::OnSelectRecipe(Ref<RecipeInfo> recipe) {
    if (m_sSelectRecipe) m_sSelectRecipe(std::move(recipe));
}

void RecipeListWindow::OnRecipeDetail(Ref<RecipeInfo> recipe) {
    if (m_sDetailRecipe) m_sDetailRecipe(std::move(recipe));
}

// --- Sort and filter

Handle<SortFilterWindow> RecipeListWindow::SortWindow() {
    // Created on first use and then kept, so each button sets its choices up again before opening
    // it.
    if (!m_sSortFilterWindow) m_sSortFilterWindow = SortFilterWindow::Create(m_trSortWindowRoot);
    return m_sSortFilterWindow;
}

void RecipeListWindow::OnSortButton() {
    using enum ESortKind;
    const ESortKind alter = m_eMainKind == EAlterKind::eEQUIP ? eALTER_EQUIP : eALTER;
    SortWindow()->Setup(List<ESortKind>{eNO, eALTER_NEW, eNAME, alter}, List<EFilterKind>::Empty());
    // The filter is passed although none can be picked here, because OnSortDecide stores sort,
    // filter and order together.
    SortWindow()->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &RecipeListWindow::OnSortDecide});
}

void RecipeListWindow::OnFilterButton() {
    using enum EFilterKind;
    List<EFilterKind> filters{eALL, eALTER_OK, eALTER_NG};
    // These match the four categories that GetRecipeList gathers for the armour tab.
    if (m_eMainKind == EAlterKind::eEQUIP && m_eCategory == ECategory::eARMOR)
        filters.AddRange(List<EFilterKind>{eSHIELD, eHELM, eARMOR, eACC});
    if (m_eMainKind == EAlterKind::eEQUIP && m_eCategory == ECategory::eWEAPON)
        filters.AddRange(List<EFilterKind>{eMACE, eSWORD, eROD, eBOW, eLANCE});
    if (m_eMainKind == EAlterKind::eMATERIAL) filters.AddRange(List<EFilterKind>{eRECOV, eSUPPORT, eBOMB});
    SortWindow()->Setup(filters);
    SortWindow()->Init(m_eSortKind, m_eOrderKind, m_eFilterKind, {this, &RecipeListWindow::OnSortDecide});
}

void RecipeListWindow::OnSortDecide(bool update) {
    // Without an update neither the preferences nor the list is touched.
    if (!update) return;
    const Handle<SortFilterWindow> window = SortWindow();
    Preferences::SetInt(PrefKey("SORT"), static_cast<int>(window->Sort()));
    Preferences::SetInt(PrefKey("FILTER"), static_cast<int>(window->Filter()));
    Preferences::SetInt(PrefKey("ORDER"), static_cast<int>(window->Order()));
    Preferences::Save();
    // The values reach the members only by being read back, so they must be stored before this
    // call, under the keys of the tab still shown. It also plays the switch sound.
    ChangeTab(m_eCategory);
}

// --- Coming and going

void RecipeListWindow::Bringin() {
    Object()->SetActive(true);
    m_sAnim->PlayInAnimation();
    SystemSound::Play(SystemSound::kOpen);
}

void RecipeListWindow::Dismiss() {
    // The end method is given by name, so the text must match OnCloseEnd, and it is set before the
    // animation starts.
    m_sAnim->SetOnEndMethod(Object(), "OnCloseEnd");
    m_sAnim->PlayOutAnimation();
    SystemSound::Play(SystemSound::kClose);
}

void RecipeListWindow::OnCloseEnd() {
    m_sAnim->ClearOutEndMethod();
    // Listeners run while the window's object is still switched on, so IsEnd does not turn true on
    // account of this close until they have returned.
    m_sOnClose.Fire();
    Object()->SetActive(false);
}
