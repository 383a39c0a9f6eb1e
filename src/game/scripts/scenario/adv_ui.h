// The windows that a scenario shows over the field: talk, log, choices, skip, background, filters, pictures and the
// emoticon mark, all one template whose root carries ADV::UIManager; and the scenario's own black curtain.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "game/core/util/ui_define.h"

// Declares the components that a scenario drives while it plays, gathered in UIManager, whose
// handles let the scenario code reach each window through one object. Several of them share a
// pattern: Init prepares the window, Bringin and Dismiss start its movement, and the caller then
// polls a query such as IsAnimEnd, IsPlay or IsFade before going on. Each window keeps its own
// state, for example the picked choice or the text of the log. ADVLoading stands apart, since it
// is reached through static calls on one registered instance.
class Button;
class Label;
class Picture;
class Typewriter;
class Tween;
class UITweenReset;
class PictureWindow;
class TutorialCommandArrow;
class Grid;
namespace Tutorial {
struct Data;
}

// Declared at global scope because UIManager names the curtain from inside ADV. Without this line
// the name would be unknown there, and a declaration inside the namespace would create a separate
// type, ADV::ADVLoading, unrelated to the class at the end.
class ADVLoading;

namespace ADV {

enum class EPosition { eLEFT, eCENTER, eRIGHT };
using EFeel = ::EFeel;
// eNONE doubles as the state of showing nothing: IsDisp in Emoticon and EmoticonMark is true for
// every other value, so a newly added kind counts as displayed at once.
enum class EEmoticon { eNONE, eEXCLAMATION, eQUESTION, eGRAD, eLIKE, eANGRY, eDISAPPOINTED, eWORRY };

class TalkWindow : public Component {
public:
    void Init();
    void Init(const std::string& name, int charaID, EFeel feel, EPosition pos);
    void SetAlign(EPosition align);
    void SetPos(int index);
    void Bringin();
    void Dismiss();
    void SetFinish();
    bool IsAnimEnd() const;
    bool IsBringin() const { return m_bBringin; }
    bool IsHide() const { return m_hide; }
    // Only records what IsHide returns; nothing moves or disappears through this call alone.
    void SetHide(bool hide) { m_hide = hide; }
    int CharaID() const { return m_iCharaID; }
    void SetContent(std::string content, bool end);
    void Tap();
    bool IsTextMove() const;
    void SetEmotion(int charaID, EFeel feel);
    // Keeps the current character and changes only the feeling, by passing on m_iCharaID, which is
    // 0 until something sets it.
    void SetEmotion(EFeel feel) { SetEmotion(m_iCharaID, feel); }
    void OnHide();

    List<Handle<SceneObject>> m_atrRoot;
    List<Handle<SceneObject>> m_atrWidRoot;
    Handle<SceneObject> m_goWindow;
    List<Handle<SceneObject>> m_agoNameRoot;
    List<Handle<Label>> m_asName;
    Handle<Label> m_sContent;
    Handle<Typewriter> m_sTypewriter;
    Handle<Picture> m_txFaceIcon;
    Handle<SceneObject> m_goNextIcon;
    Handle<UITweenReset> m_sAnim;

private:
    void ShowPortrait(int charaID, EFeel feel);

    Handle<Tween> m_sTapAnim;
    bool m_bBringin = false;
    EPosition m_eAlign = EPosition::eLEFT;
    int m_iCharaID = 0;
    EFeel m_eFeel = EFeel::eDEFAULT;
    bool m_hide = false;
};

class LogWindow : public Component {
public:
    void Init();
    bool ButtonActive() const;
    void SetButtonActive(bool active);
    void AddContent(const std::string& name, const std::string& content);
    void AddContent(const std::string& content);
    // Static, so it cannot read m_sNameColor or m_sLineColor by itself; the caller passes the
    // colour in.
    static std::string GetColorText(const std::string& text, const std::string& colour);
    void OnOpen();
    void OnClose();
    bool IsDisp() const;
    // Refers to the window's own string, so later changes to m_text show through it and it must
    // not outlive the window. Copy it to keep the log as it stands.
    const std::string& Text() const { return m_text; }

    Handle<SceneObject> m_goButtonRoot;
    Handle<SceneObject> m_goListObject;
    Handle<Label> m_sContent;
    std::string m_sNameColor = "#14605f";
    std::string m_sLineColor = "#c79a45";

private:
    std::string m_text;
};

class SelectItem : public Component {
public:
    void Init(int id, const std::string& content);
    void Bringin(float delay);
    void Dismiss();
    void OnClick();
    int ID() const { return m_iID; }
    std::string Content() const;

    Handle<Label> m_sContent;
    Handle<UITweenReset> m_sAnim;
    Handle<Button> m_sButton;

private:
    int m_iID = 0;
};

class SelectList : public Component {
public:
    void Init();
    bool RegistItem(int id, const std::string& content);
    void Bringin();
    void OnSelect(Handle<SelectItem> item);
    void Select(int id);
    void Dismiss();
    int SelectId() const { return m_iSelectId; }
    const std::string& SelectContent() const { return m_sSelectContent; }
    void Show(bool show);

    Handle<SceneObject> m_goItemPrefab;
    Handle<Grid> m_sGrid;

private:
    // Starts at -1, so that a choice with id 0 can be told from no choice at all.
    int m_iSelectId = -1;
    std::string m_sSelectContent;
    int m_iSelectNum = 0;
    // Starts as an empty list and not a null one, so it can be walked before the first item is
    // registered.
    List<Handle<SelectItem>> m_vsItemList = List<Handle<SelectItem>>::Empty();
};

class SkipButton : public Component {
public:
    void Init();
    void SetEnable(bool enable);
    void Bringin();
    void Dismiss();
    void SetSkip(bool skip);
    void OnSkip();
    // These queries read separate flags, so ask for each condition you depend on. At the start the
    // button is active, while skip, dialog and fade are off. m_bEnable has no query here.
    bool IsSkip() const { return m_bSkip; }
    bool IsDialog() const { return m_bDialog; }
    bool IsActive() const { return m_bButtonActive; }
    bool IsFade() const { return m_bFade; }

    Handle<Button> m_sButton;
    Handle<UITweenReset> m_sAnim;

private:
    Routine ChangeSkipOn();
    Routine ChangeSkipOff();

    bool m_bSkip = false;
    bool m_bEnable = true;
    bool m_bFade = false;
    bool m_bDialog = false;
    bool m_bButtonActive = true;
};

class Background : public Component {
public:
    static std::string GetImagePath(int picID);
    void Init();
    void SetName(const std::string& main, const std::string& sub);
    void SetPicture(int picID);
    void Bringin();
    void Dismiss();
    void SetFinish();
    bool IsAnimEnd() const;
    void SetShake(float time, int count);
    void StopShake();

    Handle<Picture> m_txPicture;
    Handle<Label> m_sPlaceName;
    Handle<Label> m_sPlaceName2;
    Handle<UITweenReset> m_sAnim;
    Handle<UITweenReset> m_sShakeAnim;

private:
    // Takes no arguments, so the time and count given to SetShake can reach it only through
    // members such as the two below.
    Routine ShakePicture();

    float m_fShakeTime = 0;
    int m_iShakeCount = 0;
};

class BlackFilter : public Component {
public:
    void Init();
    void Enable(bool on);
    void Hide();
    int Requests() const { return m_iDispRequest; }
    void OnAnimEnd();

    Handle<UITweenReset> m_sAnim;

private:
    // A count and not a flag, so more than one request can be outstanding; it starts with none.
    int m_iDispRequest = 0;
};

class ItemPicWindow : public Component {
public:
    void Init(int itemID);
    void Bringin();
    void Dismiss();
    bool IsPlay() const;
    void Skip();
    void OnAnimEnd();

    Handle<UITweenReset> m_sAnim;
    Handle<Picture> m_txItemPic;
};

class Emoticon : public Component {
public:
    void Init();
    void Play(EEmoticon kind);
    bool IsAnimEnd() const { return m_bAnimEnd; }
    bool IsDisp() const { return m_eKind != EEmoticon::eNONE; }
    // Leaves m_eKind alone. After eLIKE has played, IsAnimEnd and IsDisp are therefore both true:
    // the end of the animation does not by itself mean that nothing is displayed.
    void OnAnimEnd() { m_bAnimEnd = true; }

private:
    List<Handle<SceneObject>> m_vgoEmoticon = nullptr;
    EEmoticon m_eKind = EEmoticon::eNONE;
    // Starts true, so a caller that waits for the end of an emoticon that was never played is not
    // held up.
    bool m_bAnimEnd = true;
};

class EmoticonMark : public Component {
public:
    void Init();
    void Play(EEmoticon kind, int posIndex);
    bool IsAnimEnd() const;
    bool IsDisp() const { return m_eKind != EEmoticon::eNONE; }
    EEmoticon Kind() const { return m_eKind; }

    Handle<SceneObject> m_goPrefab;
    List<Handle<SceneObject>> m_atrRoot;

private:
    Handle<Emoticon> m_sEmoticon;
    // Kept apart from the kind inside Emoticon, so IsDisp and Kind answer without touching
    // m_sEmoticon, even when that handle is empty.
    EEmoticon m_eKind = EEmoticon::eNONE;
    int m_iPosIndex = 0;
};

class UIManager : public Component {
public:
    void Init();
    void SetArrow(const Ref<Tutorial::Data>& data);
    bool IsStillActive() const;

    Handle<LogWindow> m_sLog;
    Handle<SkipButton> m_sSkipButton;
    Handle<TalkWindow> m_sTalk;
    Handle<SelectList> m_sSelect;
    Handle<BlackFilter> m_sBlackFilter;
    // A second instance of the same class as m_sBlackFilter. Each has its own request count, so a
    // request made to one is not counted by the other.
    Handle<BlackFilter> m_sBlackBackground;
    Handle<PictureWindow> m_sPicture;
    Handle<Background> m_sBG;
    Handle<EmoticonMark> m_sEmoticon;
    Handle<SceneObject> m_goSepia;
    Handle<ItemPicWindow> m_sItemPicWindow;
    Handle<Picture> m_txStill;
    Handle<SceneObject> m_goOverHeadRoot;
    Handle<ADVLoading> m_sLoading;
};

}  // namespace ADV

// The scenario's black curtain, which covers the screen while skipping starts and ends.
class ADVLoading : public Component {
public:
    enum class EStep { eNONE, eIN, eANIM_IN, eWAIT, eOUT };

    // The curtain of the scenario windows, whose object starts inactive.
    static void Register(Handle<ADVLoading> curtain);
    static void Enable(float duration);
    static void Disable(float duration);
    // Not shown.
    static bool IsEnd();
    static bool IsBlackOut();

    Handle<UITweenReset> m_sBlackAnim;

protected:
    void OnWake() override;
    void OnUpdate() override;

private:
    // The instance that the static calls share, since they have no object of their own. Being
    // inline, it is defined here once for every source file that includes this header.
    static inline Handle<ADVLoading> s_instance;
    EStep m_eStep = EStep::eNONE;
    bool m_bExitReq = false;
    float m_fDuration = 0.5f;
};
