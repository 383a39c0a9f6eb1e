// ItemDetailEquipmentMini: one equipment slot, filled or empty, as the equipment screens and profiles list it
// ("UI/Equipment_Bar", 112×112).
#pragma once

#include "game/items/row/item_marks.h"

class EquipWeaponElementInfo;
class LimitBreakMark;
class UILongTapButton;
enum class EEquipPart;
enum class EParamKind;
struct MasterItem;

class ItemDetailEquipmentMini : public Component {
public:
    static Handle<ItemDetailEquipmentMini> Create(Handle<SceneObject> root);

    // A null item shows the empty slot.
    void Init(EEquipPart part, Ref<InventoryInfo> item, int charaLevel);
    void InitNone(EEquipPart part);
    void InitItemCategory(EEquipPart part);
    void SetExist(bool sw);
    // Which mark an empty slot shows from the next call on: 0 invites to fill it, 1 only says that it is empty.
    void SetEmptyKind(int kind) { m_iEmptyKind = kind; }
    // Shows the level that the item requires, in red if the character is below it.
    void SetEnableEquip(const Ref<MasterItem>& master, int charaLevel);

    // A slot that cannot be used carries a mark and takes no touches.
    bool EnableEquip() const;
    void SetEnableEquip(bool enable);
    void SetDisalbeEquipMark();

    Ref<InventoryInfo> Inventory() const { return m_sInventory; }
    EEquipPart PartKind() const { return m_ePart; }
    // The owner gives it its tap and long-press handlers.
    Handle<UILongTapButton> SelectButton() const { return m_sSelectButton; }

private:
    void ShowSkill(const Ref<ActiveSkill>& skill);

    Handle<UILongTapButton> m_sSelectButton;
    Handle<SceneObject> m_goDisableMark;
    ItemQualityFrame m_sFrame;
    Handle<SceneObject> m_goIcon;
    Handle<Picture> m_txItemPic;
    Handle<Picture> m_txSkillPic;
    Handle<SkillMark> m_sSpecialSkill;
    Handle<EquipWeaponElementInfo> m_sWeaponInfo;
    Handle<Label> m_sLevel;
    Handle<LimitBreakMark> m_sLimitbreak;
    Handle<SceneObject> m_goEquipLevelRoot;
    Handle<Label> m_sEquipLevel;
    Handle<SceneObject> m_goEmptyRoot;
    List<Handle<SceneObject>> m_agoEmptyMark;
    Handle<Sprite> m_sEmptyCategoryIcon;
    Handle<SceneObject> m_goEmpty;
    int m_iEmptyKind = 0;

    EEquipPart m_ePart{};
    Ref<InventoryInfo> m_sInventory;
};

// One stat as an icon and a number ("UI/Item/MiniParam").
class ItemDetailEquipmentMiniParam : public Component {
public:
    void Init(EParamKind kind, int value);

private:
    Handle<Sprite> m_sKindIcon;
    Handle<Label> m_sValue;
};
