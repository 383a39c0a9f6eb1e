// PartyItemListItem: one slot of the party's battle items.
#pragma once

#include <string>

#include "game/items/item_kinds.h"
#include "game/items/row/item_bar.h"

class Button;
struct PartyItemData;

class PartyItemListItem : public Component {
public:
    // Whether the item could be made now; eNONE without an item or a recipe.
    enum class EAlterState { eNONE, eENABLE, eDISABLE };

    // The automatic slots count from 1: attack, recovery, support. Any other kind gives eNONE or an empty text.
    static constexpr int kAutoKinds = 3;
    static ECategory GetCategory(int kind);
    static std::string GetCategoryIcon(int kind);
    static std::string GetCategoryName(int kind);

    // `data` is null for an empty slot.
    void InitManual(int no, Ref<PartyItemData> data, int have, EAlterState state, ItemBarEvent detailEvent);
    void InitAuto(int kind, Ref<PartyItemData> data, int have, EAlterState state, ItemBarEvent detailEvent);

    int NO() const { return m_iNO; }
    int ItemID() const { return m_iItemID; }
    Ref<PartyItemData> Data() const { return m_sData; }
    int Count() const;

private:
    void Init(Ref<PartyItemData> data, int have, EAlterState state, ItemBarEvent detailEvent);

    Handle<SceneObject> m_goNone;
    Handle<SceneObject> m_trItemBarRoot;
    Handle<Label> m_sItemName;
    Handle<Label> m_sHaveCount;
    Handle<Button> m_sAlterButton;
    Handle<SceneObject> m_goEnableAlterMark;
    Handle<Button> m_sSelectButton;
    Handle<SceneObject> m_trManualInfoRoot;
    Handle<Label> m_sIndex;
    Handle<SceneObject> m_trAutoInfoRoot;
    Handle<Sprite> m_sCategoryIcon;
    Handle<Label> m_sCategoryName;

    Handle<ItemBar> m_sDetail;
    Ref<PartyItemData> m_sData;
    int m_iNO = 0;
    int m_iItemID = 0;
};
