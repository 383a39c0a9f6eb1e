// Choosers of one filter: ItemListFilterWindow for a sub-category ("UI/Item/ItemListFilterWindow"), and FiltersWindow
// for any list of entries.
#pragma once

#include "game/items/item_kinds.h"
#include "game/items/sort/sort_filter_window.h"

class UITweenReset;

namespace ItemListFilterDefine {

// Empty for a sub-category without a name.
std::string GetSubcategoryName(ESubCategory category);

}  // namespace ItemListFilterDefine

class ItemListFilterItem : public Component {
public:
    void Init(int category, bool select);
    int Category() const { return m_iCategory; }
    bool IsSelect() const;

private:
    Handle<Toggle> m_sToggle;
    Handle<Label> m_sName;
    Handle<Sprite> m_sCategoryIcon;
    int m_iCategory = 0;
};

// The face of the button that opens the window.
class ItemListFilterButton : public Component {
public:
    void Init(int subcategory);

private:
    Handle<Sprite> m_sCategoryIcon;
    Handle<Label> m_sTitle;
};

class ItemListFilterWindow : public UIListViewBase<ItemListFilterItem> {
public:
    // `callback` hears the selected sub-category, 0 for all, however the window was closed.
    void Init(ECategory kind, int defaultCategory, Callback<int> callback);
    void Regist(int category, int defaultCategory);

private:
    void OnChange();
    void OnCancel();
    void PlayOut();
    // The tween has ended, in either direction.
    void OnClose();

    Handle<UITweenReset> m_sAnim;
    bool m_bBringin = true;
    Callback<int> m_sCallback;
};

class FiltersWindow : public SortWindow {
public:
    void Init(int select, const List<SortItemInfo>& info, Callback<int> onSelect);
    void Init(int select);
    // A tap only changes this; the owner reads it when it needs the choice.
    int Select() const { return m_iSelect; }

private:
    void OnSelect(Handle<SortWindowItem> item) { m_iSelect = item->ID(); }

    int m_iSelect = 0;
    Callback<int> m_sOnSelect;
};
