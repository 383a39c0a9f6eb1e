// ItemDetailWindow: the popup that shows an item or an enemy as a card, optionally beside how the item is obtained or
// what it is used for. It reports when it has closed, and destroys itself.
#pragma once

#include "engine/scene/component.h"
#include "game/messages/party/alchemy.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class Button;
class ItemDetailAlterList;
class ItemDetailBase;
class ItemDetailEnemy;
class ItemDetailEquipment;
class ItemDetailHowtoGet;
class UITweenReset;
struct EnemyInfo;
struct FairyItemInfo;
struct MasterItem;

class ItemDetailWindow : public Component {
public:
    // What the fairy brought meanwhile, the item's HLD, and the recipe that the player wants to make, or 0.
    using CloseEvent = Callback<Ref<InventoryList>, int, int>;
    using SimpleCloseEvent = Callback<>;

    static Handle<ItemDetailWindow> Create(Handle<SceneObject> root);

    // An owned item, which the player may lock: that changes HLD of this very record.
    void Init(Ref<InventoryInfo> item, CloseEvent callback, bool alter = false);
    // The same beside the recipes that use it, if there are any.
    void InitAlterList(Ref<InventoryInfo> inv, CloseEvent callback);
    void InitHowto(int df, Ref<FairyItemInfo> item, CloseEvent callback);
    void InitRecipe(int recipeID);
    void Init(int df, int lv, int quality, int trt);
    void Init(int df);
    void InitSample(Ref<InventoryInfo> item);
    void InitSample(int itemDF);
    // Without a close button, and not brought in: the result screens show it in their own time.
    void InitAlterResult(Ref<InventoryInfo> item);
    virtual void Init(const Ref<AlchemyConfirm::Item>& expectation);
    void Init(const Ref<EnemyInfo>& enemy, SimpleCloseEvent onClose);

    // Every form calls it, so it comes after the form.
    void InitEvent(CloseEvent onCloseEvent, SimpleCloseEvent onSimpleClose);

    // These show one card and hide the others.
    Handle<ItemDetailBase> GetWindow(const Ref<MasterItem>& master);
    Handle<ItemDetailBase> GetWindow(ECategory category);
    Handle<ItemDetailEnemy> GetEnemyWindow();

    void Bringin();
    void Dismiss();
    // Reports, once, and destroys the popup. An owner that is switched off may call it early.
    void OnExit();

protected:
    void OnDisable() override { m_sFairyPickWindow.ReleaseInstance(); }

private:
    enum class Lock { Hidden, Shown };
    enum class Side { None, Howto, Recipes };

    void Activate(Handle<ItemDetailBase> card);
    Handle<ItemDetailBase> CardFor(int df);
    void ShowRecord(Ref<InventoryInfo> item, Lock lock);
    void ShowValues(int df, int lv, int quality, int trt);
    // Places the filled card and what goes with it.
    void Arrange(Side side);
    void Open(Side side, CloseEvent callback = nullptr);

    void OnAlter();
    void OnGotoAlter(int recipeID);
    void OnFairy();
    void OnExitFairyWindow(Ref<InventoryList> add);

    SpawnPrefabData m_sFairyPickWindow;
    // Where a card stands alone, and where beside a list.
    List<Handle<SceneObject>> m_atrItemRoot;
    Handle<Button> m_sAlterButton;
    Handle<ItemDetailBase> m_sItemInfo;
    Handle<ItemDetailEquipment> m_sEquipInfo;
    Handle<ItemDetailEnemy> m_sEnemyInfo;
    Handle<ItemDetailHowtoGet> m_sHowto;
    Handle<ItemDetailAlterList> m_sAlterList;
    // Fades the dimmer and the lists along with the card.
    Handle<UITweenReset> m_sSurround;

    Handle<ItemDetailBase> m_sActiveWindow;
    CloseEvent m_sOnCloseEvent;
    SimpleCloseEvent m_sOnSimpleClose;
    Ref<InventoryList> m_sInventoryList;
    int m_iGotoAlter = 0;
};
