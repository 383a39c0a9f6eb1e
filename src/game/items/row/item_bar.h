// ItemBar: the tile that every item list shows ("UI/Item_Bar", 112×112). It shows an owned item, an item given by
// plain values, a currency, ranking points or a character, and leaves the meaning of a touch to its owner.
#pragma once

#include "game/items/row/item_marks.h"

class ItemBar;
class LimitBreakMark;
class UILongTapButton;
enum class EWealthKind;
struct MasterItem;

using ItemBarEvent = Callback<Handle<ItemBar>>;

// What a tile tells about an owned item: new, worn, selected, and its level, quality or price.
class ItemBarSubInfo : public Component {
public:
    void Init(const Ref<InventoryInfo>& inv);
    void DispSellInfo(const Ref<InventoryInfo>& inv);
    void DispSellInfo(const Ref<MasterItem>& master);
    void SetDisableEquipMark();

    bool IsSelect() const;
    void SetSelect(bool sw);

private:
    ItemEquipMark m_sEquipMark;
    Handle<SceneObject> m_goNewMark;
    Handle<SceneObject> m_goSeleckMark;
    Handle<Label> m_sLv;
    Handle<Label> m_sQuality;
    Handle<Label> m_sPrice;
};

class ItemBar : public Component {
public:
    static Handle<ItemBar> Create(Handle<SceneObject> parent);

    // Every form hides the overlay, and all but the Detail ones the sub-info. Events, touch switches and the
    // selection mark stay as they are. `place` is an EStorageKind; a count below 2 shows only when forced.
    void Init(int df, int quality, int trt, int num = 0, int fav = 0, bool forceDispNum = false, int place = 0);
    void Init(int df, int num) { Init(df, 0, 0, num); }
    void Init(Ref<InventoryInfo> inv);
    void InitDisplayStorage(Ref<InventoryInfo> inv);
    void InitDetail(Ref<InventoryInfo> inv, bool sell);
    void InitDetailDisplayStorage(Ref<InventoryInfo> inv, bool sell);
    void Init(EWealthKind kind, int num, bool dispNum = true);
    void InitRankingPoint(int num);
    void InitChara(int df);
    // For a tile that stands for a kind of item rather than one held: its stars would claim a quality. The next item
    // form shows them again.
    void HideQuality();

    // The forms from plain item values leave Info as it was.
    Ref<InventoryInfo> Info() const { return m_sInfo; }
    int ItemDF() const { return m_iItemDF; }
    int ItemQuality() const { return m_iItemQty; }
    int ItemSpecialSkill() const { return m_iSkill; }
    // Meaningful only after their own form.
    EWealthKind Wealth() const { return m_eWealth; }
    int CharaDF() const { return m_iCharaDF; }

    // A tap and a long press.
    void InitSelectEvent(ItemBarEvent ev) { m_sSelectEvent = std::move(ev); }
    void InitDetailEvent(ItemBarEvent ev) { m_sDetailEvent = std::move(ev); }
    // Whether it can be touched at all.
    void SetEnableSelect(bool sw);
    void SetEnableClick(bool sw);
    void SetEnableLongTap(bool sw);

    bool Select() const;
    void SetSelect(bool sw);
    // The overlay also shows while taps are disabled.
    void SetBlackFilter(bool sw);
    void UpdateFav();
    void SetDisableEquipMark();

    void OnSelect() { m_sSelectEvent(this); }
    void OnDetail() { m_sDetailEvent(this); }

private:
    void ShowRecord(Ref<InventoryInfo> inv, bool withPlace);
    void ShowSubInfo(bool sell);
    void ShowStorage(int place);
    void ShowCount(bool shown, std::string text);
    void ClearItem();

    Handle<Picture> m_txPicture;
    ItemQualityFrame m_sFrame;
    Handle<Sprite> m_sCategoryIcon;
    Handle<Picture> m_sMoneyIcon;
    Handle<Label> m_sNum;  // may be absent
    Handle<SkillMark> m_sSpecialSkill;
    Handle<SceneObject> m_goStateRoot;
    Handle<LimitBreakMark> m_sLimitBreak;
    Handle<Picture> m_txFaceIcon;
    // The face fills the tile for a character, and takes a corner beside a currency.
    Handle<SceneObject> m_trCharaFaceRoot;
    Handle<SceneObject> m_trWealthFaceRoot;
    Handle<SceneObject> m_goLockMark;
    Handle<Sprite> m_sStorageBG;
    Handle<Sprite> m_sStorageIcon;
    Handle<ItemBarSubInfo> m_sSubInfo;
    Handle<SceneObject> m_goSelectObject;
    Handle<UILongTapButton> m_sSelectButton;
    Handle<SceneObject> m_goBlackFilter;

    ItemBarEvent m_sSelectEvent;
    ItemBarEvent m_sDetailEvent;
    Ref<InventoryInfo> m_sInfo;
    int m_iItemDF = 0;
    int m_iItemQty = 0;
    int m_iSkill = 0;
    int m_iCharaDF = 0;
    EWealthKind m_eWealth{};
};
