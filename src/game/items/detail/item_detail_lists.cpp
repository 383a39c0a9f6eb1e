/*
 * Fills the two lists beside the item card: the ways to obtain an item, and the recipes handed in
 * by the caller. Both lists clear themselves, take rows from their base through GetObject, fill
 * them and then reposition. Tickets, mana and owned items are read from GameStateManager while
 * filling, so the rows show the state of that moment. Only the ticket figures can be refreshed
 * later, through UpdateInfo.
 */
#include "game/items/detail/item_detail_lists.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_world.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/items/row/item_look.h"
#include "game/messages/explore/fairy.h"
#include "game/ui/system_sound.h"
#include "game/ui/widgets/ui_scroll_list_arrow.h"

COMPONENT(ItemDetailHowtoGetItem, Component, FIELDS(m_sTitle, m_sGotoButton, m_sUseTicketButton, m_sTicketNum),
          METHODS(OnAddTicket, OnDecTicket))
COMPONENT(ItemDetailHowtoGet, UIListView, FIELDS(m_sTicketNum, m_sArrow))
COMPONENT(ItemDetailAlterListItem, Component,
          FIELDS(m_goLock, m_goUnlock, m_sButton, m_sName, m_sStatus, m_sStatusBg, m_sHaveNum, m_goNewMark, m_txIcon,
                 m_iRecipeID))
COMPONENT(ItemDetailAlterList, UIListView)

namespace {

constexpr int kMostTickets = 10;
// The largest number that fits the eight digits of an entry's name, so locked recipes sort after
// any lower priority. A PRIO of 120 becomes "00000120", since names compare as text and need the
// leading zeros.
constexpr int kLockedPriority = 99999999;
constexpr Color kPossibleColor = Color::FromRgb(0x02ca98);
constexpr Color kImpossibleColor = Color::FromRgb(0xce2727);
constexpr const char* kUnknownPlace = "？？？";

int Tickets() {
    return GameStateManager::Instance()->GetWealth(EWealthKind::eTICKET);
}

int Owned(int df) {
    // Counts the matching records, so each record stands for one item.
    return GameStateManager::Instance()->Inventory()->FindAll(df, System_MenuManager::IsField()).Count();
}

std::string PlaceName(const FairyItemInfo& place) {
    Ref<FieldName> name;
    // A DGN of 1 or more decides for the dungeon alone: if its row is missing, the area is not
    // tried and the place stays unknown.
    if (place.DGN >= 1) {
        if (const auto dungeon = MasterData::DungeonInfo->Find(place.DGN)) name = dungeon->GetFieldName();
    } else if (const auto area = MasterData::AreaInfo->Find(place.FLD)) {
        name = area->GetAreaName();
    }
    return name ? name->strAreaName : kUnknownPlace;
}

}  // namespace

void ItemDetailHowtoGetItem::InitPickup(Ref<FairyItemInfo> fairyInfo) {
    m_sFairyInfo = fairyInfo;
    // Starts at one ticket, which the update below lowers to 0 if the player holds none.
    m_iTicketNum = 1;
    OnUpdateTicket();
    if (!fairyInfo || !fairyInfo->IsPickOK()) return Show(EKind::ePICKUP, "フィールドでは入手できません", false);
    // A source that can be picked but is not there now still gets a row, with its place hidden and
    // no button to go there.
    const bool reachable = fairyInfo->IsAllive();
    Show(EKind::ePICKUP, (reachable ? PlaceName(*fairyInfo) : kUnknownPlace) + "で採取", reachable);
}

void ItemDetailHowtoGetItem::InitAlter(const Ref<MasterItem>& master) {
    const char* title = "調合＞アイテムで入手可能";
    if (GameUtil::IsEquip(master->CATEG)) title = "調合＞装備で入手可能";
    // Checked last so that food gets its own title; whatever is neither equipment nor food keeps
    // the first one.
    if (master->CATEG == ECategory::eFOOD) title = "調合＞料理で入手可能";
    Show(EKind::eALTER, title, false);
}

void ItemDetailHowtoGetItem::InitShop() {
    Show(EKind::eSHOP, "ショップで入手", true);
}

void ItemDetailHowtoGetItem::InitDrop() {
    Show(EKind::eDROP, "ぷるぷるがドロップ", true);
}

void ItemDetailHowtoGetItem::OnUpdateTicket() {
    // Holding 25 tickets gives a maximum of 10. If the holding drops to 3, a chosen 7 becomes 3.
    // The count is never raised here, so one that fell to 0 stays there until OnAddTicket.
    m_iMaxTicketNum = std::clamp(Tickets(), 0, kMostTickets);
    SetTickets(std::clamp(m_iTicketNum, 0, m_iMaxTicketNum));
}

void ItemDetailHowtoGetItem::OnAddTicket() {
    if (m_iTicketNum >= m_iMaxTicketNum) return;
    SetTickets(m_iTicketNum + 1);
    SystemSound::Play(SystemSound::kPress);
}

void ItemDetailHowtoGetItem::OnDecTicket() {
    // The player cannot go below one ticket, and a count of 0 stops here too, without a sound.
    if (m_iTicketNum <= 1) return;
    SetTickets(m_iTicketNum - 1);
    SystemSound::Play(SystemSound::kPress);
}

void ItemDetailHowtoGetItem::Show(EKind kind, std::string title, bool canGo) {
    m_eKind = kind;
    m_sTitle->text = std::move(title);
    m_sGotoButton->Object()->SetActive(canGo);
    // Hides the parent, so that whatever is grouped with the button goes with it, for every kind
    // of row.
    m_sUseTicketButton->Object()->Parent()->SetActive(false);
}

void ItemDetailHowtoGetItem::SetTickets(int count) {
    m_iTicketNum = count;
    m_sTicketNum->text = std::to_string(count);
}

void ItemDetailHowtoGet::Init(int itemDF, Ref<FairyItemInfo> pickupInfo) {
    m_sTicketNum->text = std::to_string(Tickets());
    Clear();
    GetObject()->InitPickup(std::move(pickupInfo));
    // RSP holds the materials for making the item; when it is empty, the pickup row stands alone.
    if (const Ref<MasterItem> master = ItemLook::Master(itemDF); !master->RSP.empty()) GetObject()->InitAlter(master);
    Reposition();
    m_sArrow->Reset();
}

void ItemDetailHowtoGet::UpdateInfo() {
    m_sTicketNum->text = std::to_string(Tickets());
    // Each row keeps its own maximum, so refreshing the total alone would leave the rows with the
    // old limit.
    for (int i = 0; i < UseCount(); ++i) Get(i)->OnUpdateTicket();
}

void ItemDetailAlterListItem::Init(const Ref<MasterItem>& master, bool unlock) {
    m_iRecipeID = master->DF;
    // The grid orders its entries by name.
    Object()->SetName(fmt::format("{:08}", unlock ? master->PRIO : kLockedPriority));
    m_sButton->interactable = unlock;
    m_goUnlock->SetActive(unlock);
    m_goLock->SetActive(!unlock);
    // A locked recipe keeps its id and its place in the order, but its name, icon and status are
    // not filled in.
    if (!unlock) return;

    m_sName->text = master->NAME;
    m_sHaveNum->text = std::to_string(Owned(master->DF));
    if (m_goNewMark) m_goNewMark->SetActive(false);
    ItemLook::ShowIcon(master->DF, m_txIcon);
    ShowStatus(*master);
}

void ItemDetailAlterListItem::ShowStatus(const MasterItem& recipe) {
    // An unlocked recipe must have its ALT entry, because the cost is read from it directly.
    const bool lacksEther = GameStateManager::Instance()->Mana() < recipe.ALT->CST;
    // One short material is enough: needing 3 and owning 2 counts as lacking. A recipe with no
    // materials never lacks any.
    const bool lacksMaterial = recipe.RSP.Exists(
        [](const Ref<MasterItem::RecipeInfo>& material) { return Owned(material->DF) < material->NC; });
    // If both are short, the text names the materials; the colour is the same for either shortage.
    if (lacksMaterial)
        m_sStatus->text = "材料不足";
    else if (lacksEther)
        m_sStatus->text = "エーテル不足";
    else
        m_sStatus->text = GameUtil::IsEquip(recipe.CATEG) ? "錬金可能" : "調合可能";
    m_sStatusBg->color = lacksMaterial || lacksEther ? kImpossibleColor : kPossibleColor;
}

void ItemDetailAlterList::Init(const List<Ref<MasterItem>>& recipes) {
    const Ref<AlchemyUserInfo> alchemy = GameStateManager::Instance()->sAlchemyInfo;
    Clear();
    // Without alchemy data every recipe counts as locked.
    for (const Ref<MasterItem>& recipe : recipes)
        GetObject()->Init(recipe, alchemy && alchemy->IsUnlockRecipe(recipe->DF));
    // Comes after the loop because the order depends on the names that the entries receive there.
    Reposition();
    m_sScroll->ResetPosition();
}
