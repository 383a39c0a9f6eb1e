// The battle's item panels for the local player's party: a button for each manual item slot, with how many the player
// owns, a cooldown and a balloon of the item's effects, that reserves the item's use for the next turn; and three icons
// of the items the party uses by itself, one per category.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/list.h"
#include "engine/base/ordered_map.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/ui/ui_base.h"

class Label;
class MultiPlay_BattleData;
class MultiPlay_BattleCharaData;
class Picture;
class ProgressBar;
class Widget;
class UITweenReset;
struct AIItemInfo;
struct BattleJoin;
struct BattleStart;
struct InventoryInfo;
struct ManualItemInfo;
struct MasterItem;
struct ResponseDataCommon;

// One button's state: the item it stands for, the stock behind it, its gauge and its step. The
// inline setters for the step and the grey flag store a value and do nothing else, so calling them
// neither redraws the button nor changes the other one.
class BattleItemListItem : public UIBase {
public:
    // A slot starts in Accept. The skill slots use the same names, and there ReserveWait is set
    // just before the request is sent, so that a second tap finds the slot already taken.
    enum class EItemGaugeStep { Accept, ReserveWait, Reserve };
    static constexpr const char* kBalloon = "Game/UI/BattleArea/BA_Item_Info_Wid_Tween_2";
    static constexpr int kPendingLimit = 4;
    // A float, so that dividing by it keeps the fraction: 5 / kCooldown is 0.2, where two whole
    // numbers would give 0.
    static constexpr float kCooldown = 25;
    static constexpr int kPoolLimit = 10;

    void Init(const ManualItemInfo& ItemData, const ResponseDataCommon* commonResponse);
    void DidTapItem();
    void Use(bool costdown, bool gaugeTakeOver, int64_t itemID);
    void UseInterrupt(bool costdown, int64_t itemID);
    void Fill();
    bool IsPartyActive() const;
    void SetGauge(float value);
    float Gauge() const;
    void SetGrayFlag(bool flag) { m_grayFlag = flag; }
    bool GrayFlag() const { return m_grayFlag; }
    // Accepts a change from any step to any other, unchecked; keeping the steps in order is up to
    // the caller.
    void ChangeStep(EItemGaugeStep step) { m_step = step; }
    EItemGaugeStep Step() const { return m_step; }
    int GetDF() const { return m_df; }
    int Number() const { return m_number; }
    int Count() const { return m_count; }
    float CutRate() const { return m_cutRate; }
    void Delete();
    void OnLongTapStart();
    void OnLongTapFinished();
    void OnOutFinished();
    void GetItemText();
    // An empty handle as long as no balloon has been made, so test it before use.
    Handle<SceneObject> Balloon() const { return m_longTapObj; }

    Handle<Label> count;
    Handle<ProgressBar> slider;
    Handle<Widget> m_buttonColor;
    Handle<SceneObject> m_maxEffctObj;
    Handle<SceneObject> m_tapEffctObj;
    Color m_defaultColor = Color::White();
    // Each channel is 0x7a, 122 of 255, a little under half brightness.
    Color m_grayColor = Color::FromRgb(0x7a7a7a);

protected:
    void OnUpdate() override;

private:
    void ItemTexture();
    void TakeUse(bool costdown, int64_t itemID);

    Ref<MultiPlay_BattleCharaData> m_battleCharaData;
    Ref<MultiPlay_BattleData> m_battleData;
    int m_number = 0;
    int m_df = 0;
    int m_count = 0;
    // Holds references to the inventory records, not records of its own: a change made to a record
    // elsewhere is seen through this list.
    List<Ref<InventoryInfo>> m_RckList = List<Ref<InventoryInfo>>::Empty();
    Handle<UITweenReset> m_longTapOuttweens;
    bool m_grayFlag = false;
    Ref<MasterItem> m_itemData;
    // Starts at 1, which leaves a value unchanged when multiplied by it.
    float m_cutRate = 1;
    Handle<SceneObject> m_longTapObj;
    List<Handle<SceneObject>> m_LongEffectObjList = List<Handle<SceneObject>>::Empty();
    EItemGaugeStep m_step = EItemGaugeStep::Accept;
};

// Starting a battle and joining one arrive as two response types, hence the two overloads of Init.
// Buttons are addressed in two ways: Cancel takes a number, while Use, ChangeStep and Fill take a
// df. Both are plain ints, so the compiler won't catch one passed for the other.
class BattleItemManager : public Component {
public:
    using EItemGaugeStep = BattleItemListItem::EItemGaugeStep;
    static constexpr const char* kButton = "Game/UI/BattleArea/Fairy_Item_01";

    void Init(const BattleStart& startResponse, const ResponseDataCommon* commonResponse);
    void Init(const BattleJoin& joinResponse, const ResponseDataCommon* commonResponse);
    // The int, the two bools and the 64-bit ID convert into one another silently, so swapped
    // arguments still compile; check their order at each call.
    void Use(int df, bool costdown, bool gaugeTakeOver, int64_t itemID);
    void UseInterrupt(int df, bool costdown, int64_t itemID);
    void ChangeStep(EItemGaugeStep step, int df);
    void Fill(int itemDF);
    void Cancel(int number);
    void Continue();
    void Delete();
    // Gives the live map, not a copy: don't keep the reference beyond the manager's life or change
    // the buttons while walking it.
    const OrderedMap<int, Handle<BattleItemListItem>>& Items() const { return ItemList; }

private:
    // Takes the item list itself rather than a response, so it does not depend on which of the two
    // response types the list came from.
    void Build(const List<Ref<ManualItemInfo>>& items, const ResponseDataCommon* common);
    // Several buttons could share a df, since the map is not declared to be keyed by it; the
    // result is a single handle, to be tested before use.
    Handle<BattleItemListItem> First(int df) const;

    OrderedMap<int, Handle<BattleItemListItem>> ItemList;
};

// Unlike BattleItemListItem this keeps no df field, only the master item, and Init(category) is
// given none. Code that asks for the df must allow for an icon without an item.
class BattleHaveItemListItem : public UIBase {
public:
    void Init(const ResponseDataCommon* common, Ref<MasterItem> master);
    void Init(int category);
    void Use(int64_t itemID);
    void Fill();
    int GetDF() const;
    int Count() const { return m_count; }

protected:
    void OnUpdate() override;

private:
    void SetCategory(int category);

    Ref<MasterItem> m_master;
    int m_count = 0;
    List<Ref<InventoryInfo>> m_RckList = List<Ref<InventoryInfo>>::Empty();
    Ref<MultiPlay_BattleCharaData> m_battleCharaData;
};

class BattleHaveItemManager : public Component {
public:
    // Loaded by path at run time, so a renamed asset is not noticed by the compiler.
    static constexpr const char* kIcon = "Game/UI/BattleArea/Have_Item";

    void Init(const BattleStart& res, const ResponseDataCommon* common);
    void Init(const BattleJoin& res, const ResponseDataCommon* common);
    // One category per call, searched for in the whole list of items.
    void SerchIcon(const List<Ref<AIItemInfo>>& itemarray, const ResponseDataCommon* common, int category);
    void AddIcon(const ResponseDataCommon* common, Ref<MasterItem> master, int category);
    void Use(int df, int64_t itemID);
    void Fill(int itemDF);
    void Delete();
    const List<Handle<BattleHaveItemListItem>>& Icons() const { return m_HaveItemList; }

private:
    void Build(const List<Ref<AIItemInfo>>& ai, const ResponseDataCommon* common);

    // A plain list with no key, so finding the icon for a df means walking it.
    List<Handle<BattleHaveItemListItem>> m_HaveItemList = List<Handle<BattleHaveItemListItem>>::Empty();
};

namespace BattleItems {
// The rucksack items of one kind that are not locked, in rucksack order; none without a rucksack.
List<Ref<InventoryInfo>> Unlocked(const ResponseDataCommon* common, int df);
// Adds up to ten unused items of the kind, lowest quality first, to the participant's battle pool while it holds ten
// or fewer that are still unused.
void Fill(MultiPlay_BattleCharaData& participant, const List<Ref<InventoryInfo>>& rucksack, int df);
}  // namespace BattleItems
