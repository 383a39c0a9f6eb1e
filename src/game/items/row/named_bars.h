// Rows that carry a name: a character reward ("UI/Item/CharaBar") and a piece of equipment ("UI/Item_Bar_Equipment").
#pragma once

#include "game/items/row/item_marks.h"

class LimitBreakMark;
enum class EEquipPart;

class ItemBarChara : public Component {
public:
    void Init(int charaDF);
    int CharaDF() const { return m_iCharaDF; }

private:
    Handle<Picture> m_txFaceIcon;
    Handle<Label> m_sName;
    // 0 until Init has run.
    int m_iCharaDF = 0;
};

class ItemBarEquip : public Component {
public:
    static Handle<ItemBarEquip> Create(Handle<SceneObject> root);

    // Takes plain values where there is no inventory entry, and hides the wearer's badge.
    void Init(int df, int lv, int quality, int trt);
    // `item` must not be null; a missing status block shows as level 0.
    void Init(const Ref<InventoryInfo>& item);
    // An empty slot.
    void InitNone(EEquipPart part);
    // Shows the name and the state widgets, or the "---" label in their place.
    void SetExist(bool sw);
    // Toggles the mark's object only; its grade stays as Init set it.
    void SetDispLimitBreak(bool shown);

private:
    Handle<Label> m_sName;
    Handle<Label> m_sNameQualityNone;
    Handle<Sprite> m_sCategoryIcon;
    Handle<Label> m_sLevel;
    ItemEquipMark m_sEquipMark;
    Handle<LimitBreakMark> m_sLimitBreak;
    Handle<Sprite> m_sBackground;
    Handle<SceneObject> m_goSpecialSkill;
    Handle<SceneObject> m_goStateRoot;
};
