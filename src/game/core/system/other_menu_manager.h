// OtherMenuManager: the home's list of everything that is not a main feature. Its template is "UI/UI_OtherMenu".
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AllAssetDownloadManager;
class AnimationController;
class Button;
class CharaEditManager;
class Grid;
class ImportantListManager;
class Label;
class PlayerDetailManager;
class Sprite;
class UITweenReset;
struct FriendList;

// One entry's button.
class OtherMenuItem : public Component {
public:
    // The button comes in after `delay` seconds.
    void Init(std::string icon, std::string name, Callback<> setEvent, float delay);
    // Hidden for 0.
    void SetBadge(int num);

private:
    Handle<Label> m_sName;
    Handle<Label> m_sBadge;
    Handle<Button> m_sButton;
    Handle<UITweenReset> m_sAnim;
    Handle<Sprite> m_sIcon;
};

class OtherMenuManager : public Component {
public:
    enum class EMenuKind {
        eIMPORTANT,
        ePLAYER_INFO,
        eCHARA_EDIT,
        eFRIEND,
        eHOWTO,
        eTWITTER,
        eTITLE,
        eCACHE_CLEAR,
        eDOWNLOAD,
        eCONTACT_US,
        eLINK_ID,
        eTERMS_OF_SERVICE,
        ePRIVACY_POLICY,
        eEND
    };

    // Opens the menu. `onEditEvent` is told, when the avatar editor closes, whether anything was changed.
    void Init(Callback<bool> onEditEvent);
    void OnSelectMenu(EMenuKind kind);
    void OnClose();
    void OnCloseEnd();

protected:
    void OnDestroy() override;

private:
    // Builds the buttons, once: an entry that is unlocked later shows in the next menu.
    void Create();
    void SetFriendBadge(const Ref<FriendList>& friends);

    void OpenImportantList();
    void OpenProfile();
    void OpenCharaEdit();
    void OpenFriends();
    void OpenDownload();
    // The player is told when no browser could take the address.
    void OpenInBrowser(const std::string& url);
    void OnTitleResult(EButtonKind result);
    void OnCacheClearResult(EButtonKind result);

    Handle<AnimationController> m_sAnim;
    Handle<Grid> m_sGrid;
    Handle<SceneObject> m_goPrefab;
    SpawnPrefabData m_sFriendList;
    Handle<AllAssetDownloadManager> m_sDownloadWindow;
    Handle<ImportantListManager> m_sImportantList;
    Handle<CharaEditManager> m_sCharaEdit;
    Handle<PlayerDetailManager> m_sPlayerDetail;
    Ref<FriendList> m_sFriendInfo;
    Handle<OtherMenuItem> m_sFriendButton;
    Callback<bool> m_sOnEditEvent;
    bool m_bCreate = false;
};
