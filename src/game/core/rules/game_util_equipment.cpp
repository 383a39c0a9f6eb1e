/*
 * Strips a character of equipment it may not use, and picks the lowest-grade spare items of a
 * kind. RemoveCannotEquip runs one EquipmentCheck, whose rules go from availability through gender
 * to weapon pairing. They look ids up in the given list and the player's container, write 0 into a
 * failing slot, log the reason and set one shared flag that becomes the caller's answer.
 * GetLowQualityItemList works on a filtered list of its own and leaves the order of the given one
 * alone.
 */
#include "game/assets/master/master_item.h"
#include "game/core/rules/game_util.h"
#include "game/core/rules/lookup.h"
#include "game/core/state/game_state_manager.h"
#include "game/multiplayer/fieldsync/multi_play_inventory_info.h"
#include "game/net/schema/chara.h"

namespace GameUtil {
namespace {

// One pass over a character's slots. A rule that lacks the item or its master row leaves the slot alone.
class EquipmentCheck {
public:
    EquipmentCheck(CharaDetail& detail, const Items& items) : m_detail(detail), m_items(items) {}

    // True when it cleared a slot.
    bool Run() {
        // The weapon rules judge by what was set at the start, even if an earlier rule clears it.
        const int64_t weapon = IdIn(m_detail.EQU, EEquipPart::eWEAPON);
        const int64_t shield = IdIn(m_detail.EQU, EEquipPart::eSHILED);
        const int64_t visualWeapon = IdIn(m_detail.CD_EQU, EEquipPart::eWEAPON);

        CheckAvailable(m_detail.EQU,
                       "通常装備を他人が装備している : ", "通常装備をコンテナにあるものを装備しようとしている : ");
        CheckAvailable(m_detail.CD_EQU,
                       "見た目装備を他人が装備している : ", "見た目装備をコンテナにあるものを装備しようとしている : ");
        CheckSubEquipment();
        CheckGender(m_detail.EQU, "性別の違う装備をしている : ");
        CheckGender(m_detail.CD_EQU, "性別の違う見た目装備をしている : ");
        CheckWeapons(weapon, shield, visualWeapon);
        return m_cleared;
    }

private:
    static constexpr int kSlots = static_cast<int>(EEquipPart::eNUM);

    // A missing set reads as id 0 in every slot, so the rules can ask without testing for null
    // first.
    static int64_t IdIn(const Ref<EquipData>& set, EEquipPart part) { return set ? set->Get(part) : 0; }

    static bool IsInContainer(int64_t id) {
        // This looks in the player's own container, whichever item list was passed in.
        return static_cast<bool>(FindItem(GameStateManager::Instance()->Inventory()->CON, id));
    }

    bool IsWornByAnother(int64_t id) const {
        const Ref<InventoryInfo> item = FindItem(m_items, id);
        // For a character with DF 7, an equipped item whose EC is 5 belongs to another and one
        // whose EC is 7 is fine. An item that is not in the list counts as not worn.
        return item && item->IsEquip() && item->EC != m_detail.DF;
    }

    Ref<MasterItem> RowOf(int64_t id) const {
        const Ref<InventoryInfo> item = FindItem(m_items, id);
        return item ? FindRow(MasterData::Item, item->DF) : nullptr;
    }

    void Clear(const Ref<EquipData>& set, EEquipPart part, int64_t id, std::string_view reason) {
        Log::Warning("{}{} {}", reason, EnumName(part), id);
        // Writes through the set, so it must exist whenever a rule gets this far.
        set->Set(part, 0);
        m_cleared = true;
    }

    void CheckAvailable(const Ref<EquipData>& set, std::string_view worn, std::string_view stored) {
        for (int slot = 0; slot < kSlots; ++slot) {
            const auto part = static_cast<EEquipPart>(slot);
            // The id is read once for both tests. An item that fails both is logged under each
            // reason, and the second clear just writes 0 again.
            const int64_t id = IdIn(set, part);
            if (IsWornByAnother(id)) Clear(set, part, id, worn);
            if (IsInContainer(id)) Clear(set, part, id, stored);
        }
    }

    void CheckSubEquipment() {
        for (const Ref<SubEquip>& sub : m_detail.SUB) {
            if (!sub) continue;
            // Both tests run before the id is overwritten, so each warning can still name the
            // item.
            const bool worn = IsWornByAnother(sub->ID);
            const bool stored = IsInContainer(sub->ID);
            if (worn) Log::Warning("サブ装備を他人が装備している : [{}] {}", sub->NO, sub->ID);
            if (stored) Log::Warning("サブ装備をコンテナにあるものを装備しようとしている : {} {}", sub->NO, sub->ID);
            if (!worn && !stored) continue;
            sub->ID = 0;
            m_cleared = true;
        }
    }

    void CheckGender(const Ref<EquipData>& set, std::string_view reason) {
        // Without MK there is no gender to judge by, and the slots stay as they are.
        if (!m_detail.MK) return;
        for (int slot = 0; slot < kSlots; ++slot) {
            const auto part = static_cast<EEquipPart>(slot);
            const int64_t id = IdIn(set, part);
            const Ref<MasterItem> row = RowOf(id);
            if (row && !row->IsEnableOK(static_cast<eRaceKind>(m_detail.MK->GEN))) Clear(set, part, id, reason);
        }
    }

    void CheckWeapons(int64_t weapon, int64_t shield, int64_t visualWeapon) {
        const Ref<EquipData>& visual = m_detail.CD_EQU;
        const Ref<MasterItem> weaponRow = RowOf(weapon);
        const bool twoHanded = weaponRow && weaponRow->Is2HandWeapon();

        // The ids are of item instances, so this catches one and the same item in both sets; two
        // separate copies of a weapon pass.
        if (weapon != 0 && weapon == visualWeapon)
            Clear(visual, EEquipPart::eWEAPON, visualWeapon, "すでに装備している武器を見た目に設定しようとしている : ");
        if (shield > 0 && twoHanded)
            Clear(m_detail.EQU, EEquipPart::eSHILED, shield, "両手武器なのに盾を装備しようとしている : ");

        const Ref<MasterItem> visualRow = RowOf(visualWeapon);
        // A main weapon whose row cannot be found leaves its kind unknown, so the visual weapon is
        // kept. With no main weapon at all the check goes on.
        if (!visualRow || (weapon > 0 && !weaponRow)) return;
        // The visual weapon must be of the main weapon's kind. An empty main slot is treated as
        // eWEAPON_START, so only a visual weapon of that kind remains.
        if (visualRow->GEN == (weaponRow ? weaponRow->GEN : ESubCategory::eWEAPON_START)) return;
        Clear(visual, EEquipPart::eWEAPON, visualWeapon, "装備と違う武器種を見た目装備しようとしている : ");
        // Reached only when the visual weapon was of the wrong kind. A visual shield beside a
        // two-handed main weapon is then removed as well.
        if (twoHanded)
            Clear(visual, EEquipPart::eSHILED, IdIn(visual, EEquipPart::eSHILED),
                  "盾が装備できないのに装備しようとしている : ");
    }

    CharaDetail& m_detail;
    // Both members are references, so a check must not outlive what it was given.
    // RemoveCannotEquip uses it as a temporary within one statement.
    const Items& m_items;
    bool m_cleared = false;
};

}  // namespace

Ref<CharaDetail> RemoveCannotEquip(Ref<CharaDetail> detail, const Items& inventories, bool& cannot) {
    // `detail` must not be null. `cannot` is overwritten, not combined, so a caller checking
    // several characters has to gather the answers itself.
    cannot = EquipmentCheck(*detail, inventories).Run();
    return detail;
}

List<Ref<MultiPlay_InventoryInfo>> GetLowQualityItemList(const Items& invList, int itemDF, int num) {
    Items usable =
        invList.FindAll([itemDF](const Ref<InventoryInfo>& item) { return item->DF == itemDF && item->HLD == 0; });
    if (usable.empty()) return nullptr;
    // Ascending grade puts the worst first, so cutting the list's end below drops the better
    // items.
    usable.Sort([](const Ref<InventoryInfo>& a, const Ref<InventoryInfo>& b) { return a->QTY < b->QTY; });
    // Asking for 5 with 3 usable gives 3. A `num` of zero or less gives an empty list, which
    // differs from the null returned when nothing is usable.
    usable.resize(Math::Clamp(num, 0, usable.Count()));
    return usable.Map([](const Ref<InventoryInfo>& item) { return MakeRef<MultiPlay_InventoryInfo>(*item); });
}

}  // namespace GameUtil
