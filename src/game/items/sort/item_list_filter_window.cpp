/*
 * Offers a list of sub-categories, of which one is selected, and reports the selection when the
 * window has gone. ItemListFilterWindow::Init refills the list and starts the tween in; a change
 * or a cancel starts the same tween backwards, and OnClose, called at the end of either direction,
 * uses m_bBringin to tell them apart. FiltersWindow is separate: it leaves the entries to
 * SortWindow and just remembers the ID of the last one tapped.
 */
#include "game/items/sort/item_list_filter_window.h"

#include <map>

#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/toggle.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(ItemListFilterItem, Component, FIELDS(m_sToggle, m_sName, m_sCategoryIcon))
COMPONENT(ItemListFilterButton, Component, FIELDS(m_sCategoryIcon, m_sTitle))
COMPONENT(ItemListFilterWindow, UIListView, FIELDS(m_sAnim), METHODS(OnChange, OnCancel, OnClose))
COMPONENT(FiltersWindow, SortWindow, METHODS(OnSelect))

namespace {

// Doubles as the category of the "全部" entry and as the answer when nothing is selected.
constexpr int kAll = 0;

// clang-format off
const std::map<int, std::string> svSUBCATEGORY_NAME{
    {0, "全部"}, {1001, "石"}, {1002, "結晶"}, {1003, "土"}, {1004, "砂"},
    {1005, "液体"}, {1006, "ゼラチン"}, {1007, "気体"}, {1008, "葉"}, {1009, "花"},
    {1010, "枝"}, {1011, "根っこ"}, {1012, "竹"}, {1013, "タマゴ"}, {1014, "キノコ"},
    {1015, "羽毛"}, {1016, "蟲"}, {1017, "魚"}, {1018, "ウロコ"}, {1019, "肉"},
    {1020, "うに"}, {1021, "木の実"}, {1022, "果実"}, {1023, "野菜"}, {1024, "貝"},
    {1025, "毛皮"}, {1074, "ツメ"}, {1027, "糸"}, {1028, "コア"}, {1029, "骨"},
    {1030, "鉄くず"}, {1031, "カス"}, {1032, "神秘"}, {1033, "貴金属"}, {1034, "中間食材"},
    {1035, "攻撃アイテム"}, {1036, "ご飯"}, {1037, "布地"}, {1038, "インゴット"}, {1039, "薬品"},
    {1040, "各キャラのオートマタ"}, {1041, "通常爆弾"}, {1042, "成長爆弾"}, {1043, "凍結爆弾"}, {1044, "ピッケル"},
    {1045, "虫あみ"}, {1046, "つりざお"}, {1047, "摘み取り軍手"}, {1048, "風爆弾"}, {1049, "回復"},
    {1050, "バフ"}, {1051, "特殊"}, {2001, "剣"}, {2002, "両手槌"}, {2003, "長槍"},
    {2004, "弓"}, {2005, "魔法の杖"}, {2006, "双剣"}, {2007, "大剣"}, {2008, "魔導書"},
    {2009, "メイス"}, {2010, "ナックル"}, {2011, "銃"}, {2012, "盾"}, {3001, "頭"},
    {3002, "体"}, {4001, "顔"}, {4002, "背中"}, {4003, "その他"}, {5001, "課金"},
    {6001, "エメラルドのかけら"}, {6002, "プリムローズ"}, {6003, "妖精のランタン"}, {6004, "銀のコイン"}, {6005, "耳栓"},
    {6006, "限界石"},
};
// clang-format on

struct SubCategories {
    // `first` and `last` are both offered. A kind without a row in kOffered gets the "全部" entry
    // alone.
    ECategory kind;
    int first;
    int last;
};
constexpr SubCategories kOffered[] = {
    {ECategory::eMATERIAL, 1001, 1097}, {ECategory::eWEAPON, 2001, 2011}, {ECategory::eACCESSORY, 4001, 4003}};

// Shared by the list entries and the button, so that both show a category alike. The entry for all
// has a name but its icon is hidden.
void ShowCategory(int category, Handle<Label> name, Handle<Sprite> icon) {
    name->text = ItemListFilterDefine::GetSubcategoryName(static_cast<ESubCategory>(category));
    icon->Object()->SetActive(category != kAll);
    icon->sprite = UIDefine::GetCategoryIconName(category);
}

}  // namespace

std::string ItemListFilterDefine::GetSubcategoryName(ESubCategory category) {
    const auto found = svSUBCATEGORY_NAME.find(static_cast<int>(category));
    return found == svSUBCATEGORY_NAME.end() ? "" : found->second;
}

void ItemListFilterItem::Init(int category, bool select) {
    m_iCategory = category;
    ShowCategory(category, m_sName, m_sCategoryIcon);
    m_sToggle->SetValue(select);
}

bool ItemListFilterItem::IsSelect() const {
    return m_sToggle->Value();
}

void ItemListFilterButton::Init(int subcategory) {
    ShowCategory(subcategory, m_sTitle, m_sCategoryIcon);
}

// Can be called again for another kind, since Clear comes before the new entries. The entry equal
// to defaultCategory starts selected; if none is equal, none does.
void ItemListFilterWindow::Init(ECategory kind, int defaultCategory, Callback<int> callback) {
    Clear();
    m_sCallback = std::move(callback);
    Regist(kAll, defaultCategory);
    for (const SubCategories& offered : kOffered)
        if (offered.kind == kind)
            for (int category = offered.first; category <= offered.last; ++category) Regist(category, defaultCategory);

    // Set before the tween starts, so that its end is taken for the way in and OnClose leaves the
    // window open.
    m_bBringin = true;
    m_sAnim->ResetTweenForward();
    Reposition();
    m_sScroll->ResetPosition();
    // Undoes the disabling that PlayOut did at the previous closing.
    Util::SetEnableButton(Object(), true);
    SystemSound::Play(SystemSound::kOpen);
}

void ItemListFilterWindow::Regist(int category, int defaultCategory) {
    GetObject()->Init(category, category == defaultCategory);
}

void ItemListFilterWindow::OnChange() {
    SystemSound::Play(SystemSound::kPress);
    PlayOut();
}

// Differs from OnChange only in its sound: the callback still gets whichever entry is selected.
void ItemListFilterWindow::OnCancel() {
    SystemSound::Play(SystemSound::kClose);
    PlayOut();
}

void ItemListFilterWindow::PlayOut() {
    m_bBringin = false;  // the way in may have been cut short
    // Keeps further taps from restarting the tween while the window is on its way out.
    Util::SetEnableButton(Object(), false);
    m_sAnim->ResetTweenReverse();
}

// After an opening the flag is true, so the first call clears it and returns. After PlayOut it is
// false, so the call hides the window and reports the selection.
void ItemListFilterWindow::OnClose() {
    if (std::exchange(m_bBringin, false)) return;
    // The list can hold inactive entries, and one of those must not count even if its toggle is
    // on.
    const Handle<ItemListFilterItem> selected = m_vObjectList.Find(
        [](Handle<ItemListFilterItem> entry) { return entry->Object()->IsActive() && entry->IsSelect(); });
    Object()->SetActive(false);
    m_sCallback(selected ? selected->Category() : kAll);
}

// The entries are set up before the selection is applied to them.
void FiltersWindow::Init(int select, const List<SortItemInfo>& info, Callback<int> onSelect) {
    Setup(info);
    Init(select);
    m_sOnSelect = std::move(onSelect);
}

void FiltersWindow::Init(int select) {
    // Makes Select() right even if the player taps nothing.
    m_iSelect = select;
    SortWindow::Init(select);
}
