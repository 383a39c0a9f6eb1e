// Menu_Title: the title scene's controller. Its step machine (menu_title.cpp) leads from the terms of use through the
// logins, the first character and the start-up download to the home or the field. The screen itself is in
// menu_title_screen.cpp.
#pragma once

#include <optional>
#include <string>

#include "game/assets/version_data.h"
#include "game/core/boot/menu_base.h"
#include "game/net/api/replies.h"
#include "game/net/schema/make_chara_data.h"
#include "game/ui/button_kind.h"
#include "game/ui/widgets/spawn_prefab_data.h"

class AssetDownloader;
class AudioClip;
class CharaSelectManager;
class DialogCommon;
class Grid;
class Label;
class TakeoverCodeExecWindow;
class TakeoverDialog;
class TextInput;
class TitleMenuWindow;

class Menu_Title : public Menu_Base {
public:
    enum class eMainStep {
        First_Init,
        First_Wait,
        FadeI_Init,
        FadeI_Wait,
        ConfirmTerm_Init,
        ConfirmTerm_Wait,
        ORVLogin_Send,
        ORVLogin_Wait,
        ServerInfo_Init,
        ServerInfo_Wait,
        ServerStatus_Init,
        ServerStatus_Wait,
        ControlWait_Init,
        ControlWait_Wait,
        AuthCheck_Wait,
        AuthCheck_End,
        UserCreate_Wait,
        UserCreate_End,
        UserLogin_Wait,
        UserLogin_End,
        CharaEdit_Init,
        CharaEdit_Wait,
        CharaEdit,
        CharaEdit_End,
        AssetCheck_Init,
        AssetCheck_Wait,
        AssetUpdate_Init,
        AssetUpdate_Confirm,
        AssetUpdate_Start,
        AssetUpdate_Wait,
        AssetLoad_Wait,
        TutorialSummary_Init,
        TutorialSummary_Wait,
        Dissemble_Init,
        Dissemble_Wait,
        FadeO_Init,
        FadeO_Wait,
        Tutorial_Field_Init,
        Tutorial_Field_Wait,
        End,
        Error
    };

    // The plate that shows the player's name, a letter to a label.
    struct UserName {
        Handle<SceneObject> goRoot;
        // A text takes the first labels of the list; the two digits that end their names give the reading order.
        List<Handle<Label>> vList;
        FIELDS(goRoot, vList)

        void Init(const std::string& name) const;
    };

    // Seconds without a tap after which the opening is shown.
    static constexpr float cfDISP_OPENING_WAIT_TIME = 300;

    static Handle<Menu_Title> GetInst() { return g_scrInst; }
    eMainStep MainStep() const { return m_eMainStep; }

    void OnContinue() { m_bSelection = true; }
    void OnNewGame();
    void OnChaceClear();
    void OnTakeOver();
    void OnTakeOverByCode();
    void OnMenu();

    // Loads the opening's bundle ahead of its scene.
    Routine LoadMovie();

protected:
    void OnWake() override;
    void OnDestroy() override;
    void MenuUpdate() override;

private:
    // Each gives the step that follows, which is its own while it waits.
    eMainStep RunStep();
    eMainStep First_Init();
    eMainStep ConfirmTerm_Init();
    eMainStep ORVLogin_Send();
    eMainStep ORVLogin_Wait();
    eMainStep ServerInfo_Init();
    eMainStep ServerStatus_Init();
    eMainStep ControlWait_Init();
    eMainStep ControlWait_Wait();
    eMainStep AuthCheck_End();
    eMainStep UserCreate_End();
    eMainStep UserLogin_End();
    eMainStep CharaEdit_Wait();
    eMainStep CharaEdit();
    eMainStep CharaEdit_End();
    eMainStep AssetCheck_Init();
    eMainStep AssetCheck_Wait();
    eMainStep AssetUpdate_Init();
    eMainStep AssetUpdate_Start();
    eMainStep AssetUpdate_Wait();
    eMainStep AssetLoad_Wait();
    eMainStep TutorialSummary_Init();
    eMainStep TutorialSummary_Wait();
    eMainStep Dissemble_Init();
    eMainStep InitNextScene();
    eMainStep Tutorial_Field_Init();
    eMainStep Tutorial_Field_Wait();
    eMainStep Error();

    // Shows the message, and goes on with `retry` when it has been read.
    eMainStep Fail(std::string message, eMainStep retry);
    eMainStep ShowDownloadCurtain();
    eMainStep BackToTitleScreen();
    void StartLoadingBundles();
    void SetChangeMenuRequest();

    // Replies and dialogs come between two passes, and set the step themselves. A fatal reply reaches none of them:
    // the machine then waits where it is, until the title is loaded anew.
    template <class T>
    void ReceiveAPI(Ref<T> res);
    void OnRefused();
    void OnTermsResult(EButtonKind result);
    void OnSalonInfo(Ref<SalonInfoResponse> res);
    void OnDownloadConfirm(EButtonKind result);
    void OnTutorialSummary(Ref<ResponseDataCommon> res);
    void OnHomeEnter(Ref<HomeEnterResponse> res);
    void OnCacheClearResult(EButtonKind result);

    static inline Handle<Menu_Title> g_scrInst;

    Handle<Label> m_sInfoLabel;
    Handle<Grid> m_sButtonGrid;
    Handle<SceneObject> m_goDebugNewGame;
    Handle<SceneObject> m_goLinkID;
    Handle<SceneObject> m_goTakeoverCode;
    // Invites the tap.
    Handle<SceneObject> m_goTitle;
    UserName m_sUserName;
    Handle<SceneObject> m_goContinueObj;
    Handle<Label> m_sUserID;
    Handle<Label> m_sClientVersion;
    Handle<Label> m_sGUID;
    Handle<Label> m_sXUniq;
    Handle<Label> m_sDecideName;
    Handle<Label> m_sServerURL;
    Handle<TextInput> m_sInput;
    SpawnPrefabData m_sCharaEdit;
    Handle<TitleMenuWindow> m_sMenu;
    Handle<SceneObject> m_goMenuButton;
    List<Ref<AudioClip>> m_vTitleCall;

    eMainStep m_eMainStep = eMainStep::First_Init;
    // The step whose request was refused, while the error step waits to lead back.
    std::optional<eMainStep> m_eRefusedStep;
    eSystemMenuKind m_eNextMenuKind = eSystemMenuKind::None;
    eRaceKind m_eRaceKind = eRaceKind::Human_Female;
    bool m_bSelection = false;
    bool m_bIsError = false;
    // The title screen stands without the server's info, which the tap asks for first.
    bool m_bServerUnasked = false;
    // The request of a step that waits for the end of its exchange has reached its callback.
    bool m_bAnswered = false;
    // The first character is made in this pass.
    bool m_bMakeChara = false;
    float m_fWaitTime = 0;

    Handle<CharaSelectManager> m_sEdit;
    Handle<AssetDownloader> m_sAssetDownloader;
    List<Ref<VersionData>> m_vNowVersion;
    // First what is downloaded, then what is loaded.
    List<Ref<VersionData>> m_vDownloadList;
    Handle<DialogCommon> m_sDownloadConfirm;
    Handle<TakeoverDialog> m_sTakeoverDiag;
    Handle<TakeoverCodeExecWindow> m_sTakeoverExecWnd;
};
