// Game_UI_Launcher_UseItem: the field menu's page for using recovery items outside battle: heal items that restore the
// party's hit points and cure items that lift abnormal states, each for one member or for all. It shows how many of the
// chosen item the player carries and how many remain after the use, and tells the room of a use that the server took.
#pragma once

#include <array>

#include "game/hud/launcher_sub_menu.h"
#include "game/ui/button_kind.h"

class Label;
struct FieldItem;
struct InventoryInfo;
struct MasterItem;
class MultiPlay_CharaMemberData;

namespace FieldUseItem {

enum class eItemMode { Heal, Recovery, EnumMax };
enum class eItemRange { One, All, EnumMax };

struct ItemInfo {
    int iNum = 0;
    int iUseNum = 0;
    bool bOthers = false;
    Ref<MasterItem> clsMaster;
    Ref<FieldItem> row;
};

// How many of an item one use takes, for the members of a party: one for each member in need, up to what is carried;
// an item for all takes one when anybody is in need.
int CountUseNum(eItemMode mode, int iCountMax, const FieldItem& row,
                const List<Ref<MultiPlay_CharaMemberData>>& members);

}  // namespace FieldUseItem

class Game_UI_Launcher_UseItem : public Game_UI_Launcher_SubMenu {
public:
    using eItemMode = FieldUseItem::eItemMode;
    using eItemRange = FieldUseItem::eItemRange;

    void UpdateItemList();
    void Init(eItemMode mode);
    void Dismiss() override;
    bool IsEnableMode(eItemMode mode) const;
    const FieldUseItem::ItemInfo* Selected() const;
    eItemRange Range() const { return m_aRange[Mode()]; }

    // The buttons.
    void OnHeal() { Init(eItemMode::Heal); }
    void OnCure() { Init(eItemMode::Recovery); }
    void Next();
    void Prev();
    void ChangeRange();
    void OnUseItem();

    Handle<Label> m_sRangeLabel;
    Handle<Label> m_sItemName;
    Handle<Label> m_sNowNum;
    Handle<Label> m_sAfterNum;
    Handle<Button> m_sUseButton;
    Handle<Button> m_sRangeButton;
    Handle<Button> m_sHealButton;
    Handle<Button> m_sCureButton;
    List<Handle<SceneObject>> m_goArrows = List<Handle<SceneObject>>::Empty();
    List<Handle<SceneObject>> m_goSelectObjAry = List<Handle<SceneObject>>::Empty();

private:
    using ItemList = std::vector<FieldUseItem::ItemInfo>;
    int Mode() const { return static_cast<int>(m_eNowMode == eItemMode::EnumMax ? eItemMode::Heal : m_eNowMode); }
    ItemList& Items(int mode, eItemRange range) { return m_aLists[mode][static_cast<int>(range)]; }
    const ItemList& NowList() const { return m_aLists[Mode()][static_cast<int>(Range())]; }
    void BuildList(eItemMode mode);
    void SelectFirst(eItemMode mode);
    void ShowItem();
    void UpdateCircleEffect(bool bOthers);
    void Use(List<Ref<InventoryInfo>> taken);
    void OnUsed(Ref<struct ResponseDataCommon> res, List<float> rates, List<int> states, int range, bool others);

    eItemMode m_eNowMode = eItemMode::EnumMax;
    std::array<std::array<ItemList, 2>, 2> m_aLists;
    std::array<eItemRange, 2> m_aRange{eItemRange::One, eItemRange::One};
    std::array<int, 2> m_aIndex{0, 0};
    std::array<std::array<int, 2>, 2> m_aPrevItemDF{};
};
