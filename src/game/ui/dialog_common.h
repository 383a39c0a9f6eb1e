// DialogCommon: the game's modal message dialog. The callback gets the pressed button once, after the dialog has
// closed and before its handle goes empty.
#pragma once

#include <string>

#include "engine/base/ref.h"
#include "game/net/schema/inventory.h"
#include "game/ui/button_kind.h"
#include "game/ui/dialog_base.h"

class DialogButton;
class Grid;
class Label;
class UITweenReset;
struct PopupInfo;

class DialogCommon : public DialogBase {
public:
    using Result = Callback<EButtonKind>;

    // False keeps the closed dialog, deactivated.
    bool m_bDestroy = true;

    static Handle<DialogCommon> CreateOKDialog(std::string content, Result callback = nullptr);
    static Handle<DialogCommon> CreateYesNODialog(std::string content, Result callback);
    static Handle<DialogCommon> CreateYesNODialog(std::string subject, std::string content, Result callback);
    // Without the close button.
    static Handle<DialogCommon> CreateForceYesNODialog(std::string content, Result callback);
    static Handle<DialogCommon> CreateForceYesNODialog(std::string subject, std::string content, Result callback);
    // Without buttons.
    static Handle<DialogCommon> CreateDialog(std::string content, Result callback);
    static Handle<DialogCommon> CreateDialog(std::string subject, std::string content, Result callback);
    // A popup from the server; none for a null one.
    static Handle<DialogCommon> CreateDialog(Ref<PopupInfo> data, Result callback);
    static Handle<DialogCommon> CreateCapacityOverDialog(Ref<InventoryList::Info> info, Result callback);

    // Whether any common dialog is open.
    static bool IsDisp() { return siDispCount > 0; }

    void Init(std::string content, std::string button, Result callback);
    void InitYesNo(std::string content, bool enableCancel, Result callback);
    void InitYesNo(std::string subject, std::string content, bool enableCancel, Result callback);
    void InitSimple(std::string content, Result callback);
    void InitSimple(std::string subject, std::string content, Result callback);

    void SetSubject(std::string subject);
    void SetContent(std::string content);
    void SetButton(std::string name, EButtonKind type);
    void SetButton(std::string name, EButtonKind type, std::string name2, EButtonKind type2);
    // Lets a tutorial point at the buttons of that kind; the dialog then leaves the tutorial's mask alone.
    void SetTutorial(EButtonKind needClick);

    void Bringin() override;
    void Dismiss() override;
    void OnDecide(Handle<DialogButton> button);
    void OnAnimationEnd();

protected:
    void OnEnable() override { ++siDispCount; }
    void OnStart() override;
    void OnDisable() override { --siDispCount; }

private:
    static Handle<DialogCommon> Create();

    void Begin(bool titled, Result callback);
    void InitUntitled(std::string content, Result callback);
    void InitTitled(std::string subject, std::string content, Result callback);
    void SetYesNo(bool enableCancel);
    void ShowButtons(int count);
    void DrawCloseButton(bool drawn);
    void OnCloseButton();

    static inline int siDispCount = 0;

    Handle<SceneObject> m_goTitleRoot;
    Handle<Label> m_sSubject;
    Handle<Label> m_sSubjectContent;
    Handle<Label> m_sLabel;
    Handle<Grid> m_sButtonRoot;
    List<Handle<DialogButton>> m_asButton;
    Handle<SceneObject> m_goCloseButton;
    Handle<UITweenReset> m_sAnim;

    bool m_bBringin = false;
    EButtonKind m_eResult = EButtonKind::eNORMAL;
    bool m_bCheckTutorialMask = true;
    Result m_sCallback;
};
