// Owned items and the inventory. Items never stack: each has its own server id, and QTY is its quality.
#pragma once

#include "engine/base/value.h"
#include "game/items/item_kinds.h"
#include "game/net/schema/record.h"

NAMED_ENUM(EStorageKind, eNONE, eCONTAINER, eRUCK, eFIELD, eEQUIP, eSUBEQUIP, eVIS_EQUIP, eGACHA)

struct InventoryStatus {
    int LV = 0;
    int LVCAP = 0;
    int LVBRK = 0;  // limit breaks done
    int EXP = 0;
    FIELDS(LV, LVCAP, LVBRK, EXP)
};

struct InventoryInfo {
    int64_t ID = 0;
    int DF = 0;
    int CATEG = 0;  // an ECategory
    int QTY = 0;    // quality, 0 to 100
    int QUA = 0;    // remaining uses
    Ref<InventoryStatus> STT = MakeRef(InventoryStatus{.LV = 1});
    int TRT = 0;  // trait, 0 for none
    int HLD = 0;  // 1 when locked as a favourite
    int EC = 0;   // the character who wears it
    int PLC = 0;  // an EStorageKind
    int NEW = 0;
    int QTEXP = 0;  // quality experience
    FIELDS(ID, DF, CATEG, QTY, QUA, STT, TRT, HLD, EC, PLC, NEW, QTEXP)

    // 1 in a sub-equipment slot, else 0.
    int SUB() const;
    void SetSUB(int sub);
    bool IsEquip() const { return EC != 0; }
    bool IsSubEquip() const { return IsEquip() && SUB() > 0; }
    Ref<InventoryInfo> DeepCopy() const;
    // Becomes placeholder item 1 to 4 of the tutorial.
    void MakeTutorialData(int no);

    // The form exchanged between players. An item without STT gets an all-zero one.
    static ValueMap ToDictionary(const Ref<InventoryInfo>& info);
    static Ref<InventoryInfo> FromDictionary(const ValueMap& map);
};

// The short form that result lines extend.
struct InventoryDetail {
    int64_t ID = 0;
    int DF = 0;
    int QTY = 0;
    int TRT = 0;
    FIELDS(ID, DF, QTY, TRT)
};

// Searches and views hand out the live entries. Lists stay in arrival order.
struct InventoryList {
    using Items = List<Ref<InventoryInfo>>;

    struct Have {
        int CNT = 0;
        int SZ = 100;  // capacity
        FIELDS(CNT, SZ)
    };

    struct Info {
        Ref<Have> CON;
        Ref<Have> RCK;
        FIELDS(CON, RCK)

        // Full is not over.
        bool IsCapacityOver() const;
    };

    Ref<Info> INFO;
    Items CON = Items::Empty();     // container
    Items RCK = Items::Empty();     // rucksack
    Items EQU = Items::Empty();     // worn
    Items CD_EQU = Items::Empty();  // worn for looks
    FIELDS(INFO, CON, RCK, EQU, CD_EQU)

    // Creates whatever is missing.
    void Init();

    // Everything but the container.
    Items All() const;
    Items AllAndContainer() const;
    // With the container only outside the field, and when the player has chosen to use it.
    Items AllAndContainerConditional() const;
    Ref<InventoryInfo> Find(int64_t inventoryID, bool container) const;
    Items FindAll(int df, bool isField) const;
    Items FindRck(int df) const;

    // Merges a reply's items: one reported again replaces the old entry. Capacities are not taken over.
    void Add(const Ref<InventoryList>& add);
    // Moves or inserts the items; a storage without a list of its own only takes them out.
    void Add(EStorageKind strage, Items add);
    void Remove(const Items& remove);
    void Remove(const List<int64_t>& itemIDs);
    // At most one entry of each list.
    void Remove(int64_t itemID);
    void UpdateCount();
};
