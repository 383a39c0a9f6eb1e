/*
 * Decides whether a character can be grown right now, for the badges that point the player to it.
 * The party-wide IsGrowBadge asks the per-character one for each member, which tries level-up,
 * then food, then limit break and stops at the first that is possible. The checks only read game
 * state, master rows and tutorial progress, and spend nothing. A missing member or master row
 * gives no badge. The sprite name helper at the end stands apart from these checks.
 */
#include <algorithm>

#include "engine/base/format.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_item.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/game_define.h"
#include "game/messages/level_limit.h"
#include "game/net/schema/party.h"
#include "game/net/schema/progress.h"
#include "game/tutorial/tutorial_manager.h"

namespace GameUtil {
namespace {

constexpr int kFirstLimitBreakMark = 2;

bool IsTrainingUnlocked() {
    return Tutorial::IsDone(eTutorial::First_Unlock_Training);
}

// What all of the player's growth items would give together.
int64_t ExperienceInStock() {
    // Summed in 64 bits, as a full stock of growth items could exceed an int. Items without a
    // master row or without skills for their QTY add nothing.
    int64_t experience = 0;
    for (const Ref<InventoryInfo>& item : GameStateManager::Instance()->Inventory()->AllAndContainerConditional()) {
        if (static_cast<ECategory>(item->CATEG) != ECategory::eGROW_CHARA) continue;
        const Ref<MasterItem> row = FindRow(MasterData::Item, item->DF);
        const Ref<MasterItem::ItemSkillSet> skills = row ? row->GetSkill(item->QTY) : nullptr;
        if (!skills) continue;
        for (const Ref<MasterItem::SkillParam>& skill : skills->SKILL) experience += skill->VAL;
    }
    return experience;
}

// How many foods a character may have eaten at that grade.
int FoodLimit(const MasterChara& chara, int grd) {
    // Scans from the end, so the result is the position of the last food of that grade. With
    // grades 1, 1, 2, 2, 3, grade 2 gives 4. A grade that no food has gives the whole list.
    for (int count = chara.FDM.Count(); count > 0; --count)
        if (chara.FDM[count - 1]->GRD == grd) return count;
    return chara.FDM.Count();
}

bool CanServe(const Ref<MasterChara::RequestInfo>& dish) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    if (!state->sAlchemyInfo || !state->sAlchemyInfo->IsUnlockRecipe(dish->DF)) return false;
    const Items held = state->Inventory()->FindAll(dish->DF, System_MenuManager::IsField());
    // One inventory entry must reach the requested QTY by itself; entries are not added together.
    return held.Exists([&](const Ref<InventoryInfo>& item) { return item->QTY >= dish->QTY; });
}

}  // namespace

bool IsEnableLevelup(int charaDF, int lv, int lvCap, int nowEXP) {
    const List<Ref<EXPTable>>* table = GameStateManager::Instance()->sCharaEXPTable.Find(charaDF);
    // Tested first, so a capped character never costs a walk through the inventory.
    if (lv >= lvCap || !table) return false;
    const int64_t reachable = nowEXP + ExperienceInStock();
    // MAX is exclusive: with a row of 100 to 200, a total of 200 already belongs to the next row.
    // A total that no row covers counts as enough.
    const Ref<EXPTable> reached =
        table->Find([&](const Ref<EXPTable>& row) { return row->MIN <= reachable && reachable < row->MAX; });
    return !reached || reached->LV > lv;
}

bool IsEnableLimitbreak(int charaDF, int grd) {
    const Handle<GameStateManager> state = GameStateManager::Instance();
    const Ref<MasterChara> row = FindRow(MasterData::Chara, charaDF);
    const Ref<Formula> curve = state->sLimitbreakEXPCoef;
    if (!IsTrainingUnlocked() || !row || !curve) return false;
    // MAX_LV is the last reachable grade, so a character standing on it has nothing left to break.
    if (!state->sLimitbreakLimit || grd >= state->sLimitbreakLimit->MAX_LV) return false;
    return state->GetWealth(row->EXC) >= curve->GetIncrease(grd);
}

bool IsEnableFood(int charaDF, int grd, int fdm) {
    if (!Tutorial::IsDone(eTutorial::First_Unlock_Cooking)) return false;
    const Ref<MasterChara> row = FindRow(MasterData::Chara, charaDF);
    if (!row || fdm >= FoodLimit(*row, grd)) return false;
    // NO counts from 1 while fdm is the number already eaten, so after 3 foods the next is NO 4.
    const Ref<MasterChara::Fdm> next =
        row->FDM.Find([fdm](const Ref<MasterChara::Fdm>& food) { return food->NO == fdm + 1; });
    return next && std::ranges::all_of(next->FD, CanServe);
}

bool IsGrowBadge(int charaDF) {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    const Ref<PartyMember> member = party ? party->GetMember(charaDF) : nullptr;
    // This gate also holds back the food badge, although IsEnableFood tests only the cooking
    // tutorial.
    if (!member || !IsTrainingUnlocked()) return false;
    return IsEnableLevelup(charaDF, member->LV, member->LVCAP, member->EXP) ||
           IsEnableFood(charaDF, member->GRD, member->FDM) || IsEnableLimitbreak(charaDF, member->GRD);
}

bool IsGrowBadge() {
    const Ref<PartyInfo> party = GameStateManager::Instance()->sParty;
    return party && party->MMB.Exists([](const Ref<PartyMember>& member) { return IsGrowBadge(member->DF); });
}

std::string GetLimitBreakSpriteName(int limitBreakNum, int index) {
    // Each full round of stars moves a slot to the next mark. If five stars were displayed, limit
    // break 7 would give slot 0 (7-0-1)/5 = 1 and so mark 03, while slot 2 gets 4/5 = 0 and mark
    // 02. The max keeps slots far beyond the count at the first mark.
    const int rounds = std::max(0, (limitBreakNum - index - 1) / GameDefine::iDISP_LIMITBREAK_STAR);
    return Format::Composite("Limit_Break_Mark_{0:D2}", kFirstLimitBreakMark + rounds);
}

}  // namespace GameUtil
