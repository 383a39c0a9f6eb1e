// A development battle set-up that a scene can hold: party members, enemies, battle items and the switches of the
// canned battle. The records keep the battle messages' shapes so that an editor can fill them and the field list's
// codecs can store them. The battle engine reads two of the switches; nothing else in the game makes these.
#pragma once

#include <string>

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "game/core/boot/singleton_base.h"
#include "game/field/population/enemy_kinds.h"
#include "game/messages/battle/battle_start.h"
#include "game/net/schema/inventory.h"
#include "game/net/schema/make_chara_data.h"

struct Debug_CharaMember {
    struct Debug_Chara_EquipData {
        Ref<InventoryInfo> HEAD = MakeRef<InventoryInfo>();
        Ref<InventoryInfo> BODY = MakeRef<InventoryInfo>();
        Ref<InventoryInfo> WEAPON = MakeRef<InventoryInfo>();
        Ref<InventoryInfo> SHIELD = MakeRef<InventoryInfo>();
        Ref<InventoryInfo> ACC1 = MakeRef<InventoryInfo>();
        Ref<InventoryInfo> ACC2 = MakeRef<InventoryInfo>();
        Ref<InventoryInfo> ACC3 = MakeRef<InventoryInfo>();
        FIELDS(HEAD, BODY, WEAPON, SHIELD, ACC1, ACC2, ACC3)

        // The seven in the order above.
        List<Ref<InventoryInfo>> GetAll() const;
    };
    // The editor's folds of the seven slots.
    struct Debug_Chara_EquipFoldingInfo {
        bool HEAD = false, BODY = false, WEAPON = false, SHIELD = false, ACC1 = false, ACC2 = false, ACC3 = false;
        FIELDS(HEAD, BODY, WEAPON, SHIELD, ACC1, ACC2, ACC3)
    };

    Ref<BattlePlayerInfo> Info = MakeRef<BattlePlayerInfo>();
    std::string name;
    Ref<Debug_Chara_EquipData> EQU = MakeRef<Debug_Chara_EquipData>();
    Ref<Debug_Chara_EquipData> CD = MakeRef<Debug_Chara_EquipData>();
    List<Ref<InventoryInfo>> SUB = List<Ref<InventoryInfo>>::Empty();
    Ref<Debug_Chara_EquipFoldingInfo> EQU_FOLD = MakeRef<Debug_Chara_EquipFoldingInfo>();
    bool IsFold = false;
    int ID = 0;
    FIELDS(Info, name, EQU, CD, SUB, EQU_FOLD, IsFold, ID)

    Debug_CharaMember() = default;
    // A member of the character `_id` as the character master describes it, at level 1 in its own head and body.
    explicit Debug_CharaMember(int _id);

    int id() const { return ID; }
    // Also names the member after the character master's row, or leaves the name empty without one.
    void SetId(int value);
    int df() const { return Info->DF; }
    void SetDf(int value) { Info->DF = value; }
    int level() const { return Info->STT->LV; }
    void SetLevel(int value) { Info->STT->LV = value; }
    int head() const { return EQU->HEAD->DF; }
    void SetHead(int value) { EQU->HEAD->DF = value; }
    int body() const { return EQU->BODY->DF; }
    void SetBody(int value) { EQU->BODY->DF = value; }
    int weapon() const { return EQU->WEAPON->DF; }
    void SetWeapon(int value) { EQU->WEAPON->DF = value; }
    int shield() const { return EQU->SHIELD->DF; }
    void SetShield(int value) { EQU->SHIELD->DF = value; }
    int acc1() const { return EQU->ACC1->DF; }
    void SetAcc1(int value) { EQU->ACC1->DF = value; }
    int acc2() const { return EQU->ACC2->DF; }
    void SetAcc2(int value) { EQU->ACC2->DF = value; }
    int acc3() const { return EQU->ACC3->DF; }
    void SetAcc3(int value) { EQU->ACC3->DF = value; }
};

struct Debug_EnemyMember {
    Ref<BattleEnemyInfo> Info = MakeRef<BattleEnemyInfo>();
    std::string name;
    std::string anothername;
    List<int> skillList = List<int>::Empty();
    bool isFold = false;
    FIELDS(Info, name, anothername, skillList, isFold)

    Debug_EnemyMember() = default;
    // At level 1, with the names and skills of the enemy master's row when it has one.
    explicit Debug_EnemyMember(int _id);

    int id() const { return Info->DF; }
    void SetId(int value) { Info->DF = value; }
    int level() const { return Info->LV; }
    void SetLevel(int value) { Info->LV = value; }
};

struct Debug_Item {
    std::string name;
    int num = 0;
    int qty = 0;
    int trt = 0;
    std::string text;
    List<Ref<InventoryInfo>> InventoryInfoList = List<Ref<InventoryInfo>>::Empty();
    bool isFold = false;
    bool isDetailFold = false;
    FIELDS(name, num, qty, trt, text, InventoryInfoList, isFold, isDetailFold)

    Debug_Item() = default;
    Debug_Item(const Debug_Item&) = default;
    Debug_Item& operator=(const Debug_Item&) = default;
    virtual ~Debug_Item() = default;

    virtual int id() const { return 0; }
    // A new id of the item master names the item and puts the id into `text`.
    virtual void SetId(int value);

protected:
    // Ten of quality 30 of the item `_id`; a subclass calls it once its Info exists.
    void Init(int _id);
};

struct Debug_ManualItem : Debug_Item {
    Ref<ManualItemInfo> Info = MakeRef<ManualItemInfo>();
    DERIVED_FIELDS(Debug_Item, Info)

    Debug_ManualItem() = default;
    explicit Debug_ManualItem(int _id) { Init(_id); }

    int id() const override { return Info->DF; }
    void SetId(int value) override;
};

struct Debug_AutoItem : Debug_Item {
    Ref<AIItemInfo> Info = MakeRef<AIItemInfo>();
    DERIVED_FIELDS(Debug_Item, Info)

    Debug_AutoItem() = default;
    explicit Debug_AutoItem(int _id) { Init(_id); }

    int id() const override { return Info->DF; }
    void SetId(int value) override;
};

class Debug_BattleStart : public SingletonBase<Debug_BattleStart> {
public:
    static constexpr int kEnemyKindCount = static_cast<int>(eEnemyKind::Slag) + 1;

    List<Ref<Debug_CharaMember>> charaList = List<Ref<Debug_CharaMember>>::Empty();
    List<Ref<Debug_EnemyMember>> enemyList = List<Ref<Debug_EnemyMember>>::Empty();
    List<Ref<Debug_ManualItem>> manualList = List<Ref<Debug_ManualItem>>::Empty();
    List<Ref<Debug_AutoItem>> autoList = List<Ref<Debug_AutoItem>>::Empty();
    List<Ref<InventoryInfo>> itemList = List<Ref<InventoryInfo>>::Empty();
    Ref<MakeCharaData> BeforeDebugBattleMakeCharaData = MakeRef<MakeCharaData>();
    int BeforePartyMemberCount = 0;
    List<bool> m_bFlagAry = List<bool>(ListStorage<bool>(kEnemyKindCount, false));
    eEnemyKind m_eEnemyKind = eEnemyKind::None;
    bool m_dummyBattleFlag_1 = false;
    bool m_dummyBattleFlag_2 = false;
    bool m_dummyBattleFlag_3 = false;
    List<int> itemDFList = List<int>::Empty();
    OrderedMap<std::string, int> itemDFMap;

    // For an encounter once the main tutorial's quest is cleared: true once after switch 2 was set, which it clears.
    // False where no set-up exists.
    static bool TakeDummyBattle();
    // For a battle's finish once the main tutorial's quest is cleared: whether switch 3 is set.
    static bool IsDummyResult();
};
