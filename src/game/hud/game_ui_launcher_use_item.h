// Game_UI_Launcher_UseItem: the field menu's page for using recovery items outside battle: heal items that restore the
// party's hit points and cure items that lift abnormal states, each for one member or for all. It shows how many of the
// chosen item the player carries and how many remain after the use, the states it cures, and tells the room of a use
// that the server took. Each tab's lists and selection live in a logic object of its own.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/hud/launcher_sub_menu.h"
#include "game/ui/button_kind.h"

class AbnormalStateIconList;
class Label;
enum class EAbnormalState;
struct FieldItem;
struct InventoryInfo;
struct MasterItem;
class MultiPlay_CharaMemberData;

namespace FieldUseItem {

enum class eItemMode { Heal, Recovery, EnumMax };
enum class eItemRange { One, All, EnumMax };
enum class eLabel { Range, ItemName, NowNum, AfterNum, EnumMax };
enum class eArrow { Next, Prev, EnumMax };
enum class eButton { Use, Range, Heal, Recovery, EnumMax };
enum class eUseItemEffect { HealCircle, RecoveryCircle, EnumMax };

struct ItemInfo {
    ItemInfo(int iNum, int iUseNum, bool bOthers, Ref<MasterItem> clsMaster, List<EAbnormalState> eStateList);

    int iNum = 0;
    int iUseNum = 0;
    bool bOthers = false;
    Ref<MasterItem> clsMaster;
    List<EAbnormalState> eStateList;
};

// How many of an item one use takes, for the members of a party: one for each member in need, up to what is carried;
// an item for all takes one when anybody is in need.
int CountUseNum(eItemMode mode, int iCountMax, const FieldItem& row,
                const List<Ref<MultiPlay_CharaMemberData>>& members);

// The carried instances that a use of `count` takes: unlocked before favourite-locked ones, then the fewest uses
// left, then the lowest trait.
List<Ref<InventoryInfo>> TakeForUse(List<Ref<InventoryInfo>> carried, int count);

}  // namespace FieldUseItem

class Game_UI_Launcher_UseItem : public Game_UI_Launcher_SubMenu {
public:
    using eItemMode = FieldUseItem::eItemMode;
    using eItemRange = FieldUseItem::eItemRange;
    using eLabel = FieldUseItem::eLabel;
    using eButton = FieldUseItem::eButton;
    using eUseItemEffect = FieldUseItem::eUseItemEffect;
    using ItemInfo = FieldUseItem::ItemInfo;

    // The lists of one tab, one for each range, and what is chosen in them.
    class FieldUseItemSubBase {
    public:
        virtual ~FieldUseItemSubBase() = default;

        void SetParent(Handle<Game_UI_Launcher_UseItem> parent) { m_scrParent = parent; }
        void UpdateItemList();
        void Init(bool bEnable);
        void InitUI(bool bEnable);
        void UpdateItemUI(const ItemInfo* item);
        void Next();
        void Prev();
        void ChangeNextRange() { ChangeRange(GetNextRange(), true); }
        void ChangeRange(eItemRange range, bool bInitUI);
        eItemRange GetNextRange() const;
        bool IsEnableMode() const;
        void OnDismiss();
        void OnUseItem();

        eItemRange Range() const { return m_eRange; }
        const ItemInfo* Selected() const;

        virtual void UpdateCircleEffect(bool bOthers) = 0;

    protected:
        virtual List<Ref<FieldItem>> GetFieldItemList() = 0;
        virtual int CountUseNum(int iCountMax, const FieldItem& clsUseItem) = 0;
        virtual void UseItemAPI(List<int64_t> lUseItemAry, List<float> fHealRateAry, List<int> iHealStateAry,
                                bool bOthers) = 0;

        // The reply to a use: the room hears of it only when the server took it.
        void OnUsed(Ref<struct ResponseDataCommon> res, int useType, List<float> fHealRateAry, List<int> iHealStateAry,
                    int range, bool bOthers);

        std::vector<ItemInfo>& m_clsNowItemList() { return m_clsItemListAry[static_cast<int>(m_eRange)]; }
        const std::vector<ItemInfo>& m_clsNowItemList() const { return m_clsItemListAry[static_cast<int>(m_eRange)]; }

        Handle<Game_UI_Launcher_UseItem> m_scrParent;
        std::array<std::vector<ItemInfo>, 2> m_clsItemListAry;
        eItemRange m_eRange = eItemRange::One;
        int m_iNowIndex = 0;
        std::array<int, 2> m_iPrevItemDF{};

    private:
        void Use(List<Ref<InventoryInfo>> taken);
    };

    void UpdateItemList();
    void UpdateButtonEnable();
    void Init(eItemMode mode);
    void Bringin() override;
    void Dismiss() override;
    bool IsEnableMode(eItemMode mode) const;

    // The buttons.
    void OnHeal() { Init(eItemMode::Heal); }
    void OnCure() { Init(eItemMode::Recovery); }
    void Next();
    void Prev();
    void ChangeRange();
    void OnUseItem();

    void SetLabelText(eLabel kind, const std::string& text);
    void SetEnableButton(eButton kind, bool enable);
    void SetActiveArrow(bool b);
    void MakeStateObj(const List<EAbnormalState>& states);
    void MakeCircleEffect(eUseItemEffect effect);
    void RemoveCircleEffect(eUseItemEffect effect);

    List<Handle<Button>> m_scrButtonAry = List<Handle<Button>>::Empty();
    List<Handle<Button>> m_scrArrowButton = List<Handle<Button>>::Empty();
    List<Handle<Label>> m_scrLabelAry = List<Handle<Label>>::Empty();
    List<Handle<SceneObject>> m_goSelectObjAry = List<Handle<SceneObject>>::Empty();
    Handle<AbnormalStateIconList> m_scrStateIcon;

protected:
    void OnLateUpdate() override;

private:
    FieldUseItemSubBase* Sub(eItemMode mode) const { return m_clsSubAry[static_cast<int>(mode)].get(); }
    FieldUseItemSubBase* Now() const { return m_eNowMode == eItemMode::EnumMax ? nullptr : Sub(m_eNowMode); }

    std::array<std::unique_ptr<FieldUseItemSubBase>, 2> m_clsSubAry;
    eItemMode m_eNowMode = eItemMode::EnumMax;
    bool m_bUpdateButton = false;
};
