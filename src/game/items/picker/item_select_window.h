// ItemSelectWindow: the picker in which the player chooses owned items, or kinds of item, out of what the caller hands
// in ("UI/Storage/Picker"). It shows one tile for each kind, or the items of one kind. A pick beyond the maximum drops
// the oldest one.
//
// The caller keeps the window and sets its detail root. The deciding button is the caller's too
// ("UI/Storage/PickerDecide"): it calls Dismiss, and the callback gets the selection once the window has closed.
#pragma once

#include "game/items/picker/item_select_page.h"
#include "game/ui/widgets/ui_wrap_list_base.h"

class AnimationController;

class ItemSelectWindow : public UIWrapListBase {
public:
    using Items = InventoryList::Items;
    enum class EState { eINVENTORY, eKIND };

    // At most one of these kinds, starting with `select`. A cancel reports the marked kinds too.
    void InitKind(int select, List<int> kind, Items list, Callback<List<int>> onExit);
    void InitKind(int select, const Items& list, Callback<List<int>> onExit);
    // Items of the kind of the first in `selection`, which must not be empty. A cancel reports `selection`.
    void Init(bool desc, Items list, const Items& selection, int selectMax, Callback<Items> onExit);
    // Items of one kind, starting with the `selectMin` of at least `minQuality` that the player will miss least. Those
    // below it are listed too, unpicked. A cancel reports none.
    void InitDelivery(bool desc, int material_id, int selectMin, int selectMax, const Items& inv,
                      Callback<Items> onExit, int minQuality = 0);
    // Carried items of an ESubCategory, fetched from the server. It selects into `selection`, if there is one.
    // A cancel reports what that held at first, or a null list.
    void Init(bool desc, Ref<Items> selection, int selectMax, int category, Callback<Items> onExit);

    void SetDetailRoot(Handle<SceneObject> root) { m_trItemDetailRoot = root; }
    int NeedNum() const { return m_iMinNum; }
    const Items& Selection() const { return *m_vSelectItemList; }
    // Of the first selected item; null without one.
    Ref<::MasterItem> MasterItem() const;
    bool IsClosing() const { return m_bClosing; }

    void Dismiss();
    void OnCloseButton();
    void OnBackButton() { ShowKinds(); }
    // The end of the way out.
    void OnClose();

    void OnSelectKind(Handle<ItemSelectPageKindItem> tile);
    void OnDetailItemKind(Handle<ItemSelectPageKindItem> tile);
    void InitItem(int index, Handle<SceneObject> target) override;

private:
    void Bringin();
    void BeginItems(bool desc, Items candidates, int selectMin, int selectMax, Callback<Items> onExit);
    void ShowKinds();
    void ShowItems(int df);
    void ShowPages(int entries, int have);
    void UpdateNeed(int selected);

    void OnSelectInventory(Handle<ItemBar> row);
    void OnDetailItem(Handle<ItemBar> row);

    Handle<AnimationController> m_sAnim;
    List<Handle<SceneObject>> m_agoArrow;
    Handle<Label> m_sNeedNum;
    Handle<Label> m_sHaveNum;
    Handle<Label> m_sItemName;
    Handle<Sprite> m_sItemNamePlate;
    Handle<Button> m_sBackButton;
    Handle<SceneObject> m_trItemDetailRoot;

    EState m_eState = EState::eKIND;
    bool m_bDesc = true;
    bool m_bInventoryOnly = false;   // there is no view of the kinds to go back to
    bool m_bSelectKindOnly = false;  // a tile selects its kind rather than opening it
    bool m_bClosing = false;
    int m_iMinNum = 0;
    int m_iMaxNum = 0;

    Items m_vInventoryList;  // the candidates
    Items m_vContentList;    // those of the kind that is open, in order
    List<int> m_viKind;
    List<int> m_viSelectKind;
    Ref<Items> m_vSelectItemList = MakeRef<Items>();
    Items m_vPrevSelectItemList;
    Callback<Items> m_sExitCallback;
    Callback<List<int>> m_sKindExitCallback;
};
