// FreeAlterManager: the co-op free alchemy screen ("UI/UI_FreeAlter/FreeAlter_Root"). A host picks three keywords and
// so opens a co-op synthesis in the room; every member, the host included, claims one of its five slots and puts one
// item of the slot's kind in; the host then executes it and draws the result, and every member's screen plays the
// synthesis and shows the item made. The game server keeps each item put in and, once the host makes the synthesis,
// uses them all up and gives the host the result.
#pragma once

#include "engine/base/ref.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"

class AlterExecuteMaterialSelect;
class AlterKeywordSelect;
class AnimationController;
class FreeAlterExecute;
class FreeAlterMaterialInfo;
class Game_UI_Status;
class ItemDetailWindow;
class ItemSelectWindow;
class MultiPlay_AlchemyData;

class FreeAlterManager : public Component {
public:
    enum class EState { eBRINGIN, eSELECT_KEYWORD, eWAIT, eSELECT_MATERIAL, eDISMISS };
    static constexpr const char* kPath = "UI/UI_FreeAlter/FreeAlter_Root";
    static constexpr const char* kCancelled = "錬金がキャンセルされました。※素材は手元に戻りました。";

    // Joins the co-op synthesis that the player `host` hosts, or, when there is none, starts the player's own.
    void Init(int host);
    // From the field: the screen of the common holder, while the field lets the player act; the player stands still
    // until it closes. False when it could not open.
    static bool Open(int host);
    bool IsActive() const { return Object()->IsActiveInHierarchy(); }
    EState State() const { return m_eState; }
    // A result item drawn from the third keyword's row: a uniform position of the whole row.
    static int DrawResultItem(int keyword3);

    void OnSelectMaterial(Handle<FreeAlterMaterialInfo> cell);
    void OnExecute();
    void OnDecideMaterial();
    void OnDetail(Ref<InventoryInfo> item);
    void OnCloseButton();
    void OnClose();

    Handle<AnimationController> m_sAnim;
    Handle<SceneObject> m_goPlayerStatusPrefab;
    Handle<SceneObject> m_trPlayerStatusRoot;
    Handle<FreeAlterExecute> m_sExecuteWindow;
    Handle<AlterKeywordSelect> m_sKeywordSelect;
    Handle<SceneObject> m_trDetailRoot;
    Handle<AlterExecuteMaterialSelect> m_sSelectDecide;
    Handle<SceneObject> m_trSelectWindowRoot;
    Handle<SceneObject> m_goSelectWindowPrefab;

protected:
    void OnUpdate() override;

private:
    void OnSelectKeyword();
    void DecideMaterial();
    void OnDecideMaterials(InventoryList::Items selection);
    void OnCloseConfirm(EButtonKind result);
    void Close();
    void NoticeCancelled();
    bool IsHost() const;
    Routine StartAlchemy();
    Routine SelectMaterial(int index);

    static inline Handle<FreeAlterManager> s_screen;

    Handle<ItemDetailWindow> m_sDetailWindow;
    Handle<Game_UI_Status> m_sPlayerStatus;
    Handle<ItemSelectWindow> m_sSelectWindow;
    int m_iRoomID = 0;
    int m_iSelectIndex = -1;
    EState m_eState = EState::eBRINGIN;
    Ref<MultiPlay_AlchemyData> m_sMultiplayData;
    RoutineHandle m_sSelecting;
    bool m_bMoveLocked = false;
    // A put or the synthesis is out with the server.
    bool m_bWaitServer = false;
};
