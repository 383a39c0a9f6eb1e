/*
 * Drives what a scenario shows on screen: the talk window, log, choice list, skip button,
 * backgrounds, filters, item picture, emoticons and the black curtain. UIManager::Init puts these
 * pieces into their starting state, after which the scenario's orders fill them, bring them in,
 * dismiss them and ask whether their animation has ended. Dismissing mostly starts an animation,
 * and the object is switched off in its finish callback, so bringing a piece back has to clear or
 * outvote that callback. Skipping joins the skip button to ADVLoading: the skip flag is raised
 * only after the curtain has gone black or turns out not to be there.
 */
#include "game/scripts/scenario/adv_ui.h"

#include <fmt/format.h>

#include "engine/animation/tween.h"
#include "engine/base/log.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/typewriter.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/boot/system_menu_manager.h"
#include "game/core/util/ui_define.h"
#include "game/scripts/adv_manager.h"
#include "game/tutorial/tutorial_commands.h"
#include "game/ui/dialog_common.h"
#include "game/ui/picture_window.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

using namespace ADV;

COMPONENT(ADV::TalkWindow, Component,
          FIELDS(m_atrRoot, m_atrWidRoot, m_goWindow, m_agoNameRoot, m_asName, m_sContent, m_sTypewriter, m_txFaceIcon,
                 m_goNextIcon, m_sAnim),
          METHODS(OnHide))
COMPONENT(ADV::LogWindow, Component, FIELDS(m_goButtonRoot, m_goListObject, m_sContent, m_sNameColor, m_sLineColor),
          METHODS(OnOpen, OnClose))
COMPONENT(ADV::SelectItem, Component, FIELDS(m_sContent, m_sAnim, m_sButton), METHODS(OnClick))
COMPONENT(ADV::SelectList, Component, FIELDS(m_goItemPrefab, m_sGrid))
COMPONENT(ADV::SkipButton, Component, FIELDS(m_sButton, m_sAnim), METHODS(OnSkip))
COMPONENT(ADV::Background, Component, FIELDS(m_txPicture, m_sPlaceName, m_sPlaceName2, m_sAnim, m_sShakeAnim))
COMPONENT(ADV::BlackFilter, Component, FIELDS(m_sAnim))
COMPONENT(ADV::ItemPicWindow, Component, FIELDS(m_sAnim, m_txItemPic))
COMPONENT(ADV::Emoticon, Component)
COMPONENT(ADV::EmoticonMark, Component, FIELDS(m_goPrefab, m_atrRoot))
COMPONENT(ADV::UIManager, Component,
          FIELDS(m_sLog, m_sSkipButton, m_sTalk, m_sSelect, m_sBlackFilter, m_sBlackBackground, m_sPicture, m_sBG,
                 m_sEmoticon, m_goSepia, m_sItemPicWindow, m_txStill, m_goOverHeadRoot, m_sLoading))
COMPONENT(ADVLoading, Component, FIELDS(m_sBlackAnim))

namespace {

constexpr eSoundID kChosen = eSoundID::system_002;
constexpr eSoundID kWindowOut = eSoundID::system_003;
constexpr eSoundID kWindowIn = eSoundID::system_006;
constexpr eSoundID kEmoticon = eSoundID::field_053;
// Rows are added from the prefab until the list has this many; a template with more keeps them
// all.
constexpr int kLeastChoiceRows = 3;

// Callers test the result, since an empty list gives a default value, which for a handle is null.
template <class T>
T Clamped(const List<T>& list, int index) {
    // An index beyond what the template has takes its last entry.
    if (list.empty()) return T();
    // With three entries, index 7 gives entry 2 and index -1 gives entry 0. The empty list has to
    // be dealt with first, because std::clamp is undefined when its upper bound, here -1, lies
    // below its lower one.
    return list[std::clamp(index, 0, list.Count() - 1)];
}

}  // namespace

// --- TalkWindow

void TalkWindow::Init() {
    SetAlign(EPosition::eLEFT);
    SetPos(0);
    m_hide = false;
    m_bBringin = false;
    if (m_goWindow) m_goWindow->SetActive(false);
    Object()->SetActive(false);
}

// Loads the image only when the face or feeling differs from the stored pair, so it has to run
// before Init stores the new one. Ids below 1 load nothing and hide the portrait's parent.
void TalkWindow::ShowPortrait(int charaID, EFeel feel) {
    if (charaID >= 1 && (charaID != m_iCharaID || feel != m_eFeel) && m_txFaceIcon)
        UIAssetBundleTexture::Regist(UIDefine::GetCharaImagePath(charaID, feel), m_txFaceIcon, charaID != m_iCharaID);
    if (m_txFaceIcon && m_txFaceIcon->Object()->Parent()) m_txFaceIcon->Object()->Parent()->SetActive(charaID >= 1);
}

// Prepares the window for a new line: the name goes to every name label, as SetAlign picks which
// name root is visible, and the text starts empty without the next icon.
void TalkWindow::Init(const std::string& name, int charaID, EFeel feel, EPosition pos) {
    for (const Handle<Label>& label : m_asName)
        if (label) label->text = name;
    if (m_sContent) m_sContent->text = "";
    ShowPortrait(charaID, feel);
    SetAlign(pos);
    if (m_goNextIcon) m_goNextIcon->SetActive(false);
    m_iCharaID = charaID;
    m_eFeel = feel;
}

void TalkWindow::SetAlign(EPosition align) {
    const int index = static_cast<int>(align);
    const Handle<SceneObject> anchor = Clamped(m_atrWidRoot, index);
    if (m_goWindow && anchor) m_goWindow->SetParent(anchor, Keep::Local);
    // All sides are switched off before the chosen one is switched on, so the chosen one ends up
    // active even if anchors share a parent.
    for (int i = 0; i < m_atrWidRoot.Count(); ++i)
        if (m_atrWidRoot[i] && m_atrWidRoot[i]->Parent()) m_atrWidRoot[i]->Parent()->SetActive(false);
    if (anchor && anchor->Parent()) anchor->Parent()->SetActive(true);
    // Inside the loop the list holds at least one entry, so the clamp's upper bound cannot fall
    // below 0.
    for (int i = 0; i < m_agoNameRoot.Count(); ++i)
        if (m_agoNameRoot[i]) m_agoNameRoot[i]->SetActive(i == std::clamp(index, 0, m_agoNameRoot.Count() - 1));
    // Cleared first so that a side without a group 0 tween does not keep the tween of the side
    // before it.
    m_sTapAnim = nullptr;
    if (anchor && anchor->Parent())
        for (const Handle<Tween>& tween : anchor->Parent()->GetAll<Tween>())
            if (tween->group == 0) {
                m_sTapAnim = tween;
                break;
            }
    m_eAlign = align;
}

// Without any root the window stays where it is.
void TalkWindow::SetPos(int index) {
    if (const Handle<SceneObject> root = Clamped(m_atrRoot, index)) Object()->SetParent(root, Keep::Local);
}

void TalkWindow::Bringin() {
    Object()->SetActive(true);
    if (m_goWindow) m_goWindow->SetActive(true);
    // A window already in gets no second animation or sound, which lets consecutive lines of one
    // speaker follow without a break.
    if (m_bBringin) return;
    if (m_sAnim) m_sAnim->ResetTweenForward();
    m_bBringin = true;
    SystemSound::Play(kWindowIn);
}

void TalkWindow::Dismiss() {
    if (!m_bBringin) return;
    if (m_sAnim) m_sAnim->ResetTweenReverse();
    // The flag drops when closing starts, not when it ends; IsAnimEnd tells when the window is
    // really out.
    m_bBringin = false;
    SystemSound::Play(kWindowOut);
}

// Closing plays the animation in reverse, so its final state is the start of the tweens; for a
// window coming in it is their end.
void TalkWindow::SetFinish() {
    if (!m_sAnim) return;
    if (m_bBringin)
        m_sAnim->SetFinish(true);
    else
        m_sAnim->SetStart(true);
}

bool TalkWindow::IsAnimEnd() const {
    // A hidden window or one without an animation counts as ended, so orders waiting on it are not
    // held up.
    return !Object()->IsActiveInHierarchy() || !m_sAnim || m_sAnim->IsAnimEnd();
}

void TalkWindow::SetContent(std::string content, bool end) {
    if (content.find_first_of(" \t\r\n\u3000") == std::string::npos) content += "\r\n";
    if (m_sContent) m_sContent->text = content;
    // The label's text has to be in place before the reveal is restarted or finished.
    if (m_sTypewriter) {
        if (end)
            m_sTypewriter->Finish();
        else
            m_sTypewriter->Restart();
    }
    // The next icon tells the player that the line is complete, so it stays off while the text is
    // still being revealed.
    if (m_goNextIcon) m_goNextIcon->SetActive(end);
}

// Serves both taps of a line: the one that completes the text and the one that ends it.
void TalkWindow::Tap() {
    if (m_sTypewriter) m_sTypewriter->Finish();
    if (m_sTapAnim) m_sTapAnim->Restart(true);
    if (m_goNextIcon) m_goNextIcon->SetActive(true);
}

bool TalkWindow::IsTextMove() const {
    // Without a typewriter nothing ever counts as moving, and the talk order goes straight on.
    return m_sTypewriter && m_sTypewriter->IsRevealing();
}

void TalkWindow::SetEmotion(int charaID, EFeel feel) {
    ShowPortrait(charaID, feel);
}

void TalkWindow::OnHide() {
    ADVManager::Instance()->HideWindow();
    m_hide = true;
}

// --- LogWindow

void LogWindow::Init() {
    if (m_goListObject) m_goListObject->SetActive(false);
    m_text.clear();
    if (m_sContent) m_sContent->text = "";
}

bool LogWindow::ButtonActive() const {
    return m_goButtonRoot && m_goButtonRoot->IsActive();
}

void LogWindow::SetButtonActive(bool active) {
    if (m_goButtonRoot) m_goButtonRoot->SetActive(active);
}

// Text "A" with the colour "#ff8800cc" becomes "[FF8800]A[-]".
std::string LogWindow::GetColorText(const std::string& text, const std::string& colour) {
    // "#rrggbb" or "#rrggbbaa"; the markup takes the colour without its alpha.
    std::string digits = colour.starts_with('#') ? colour.substr(1, 6) : colour.substr(0, 6);
    // std::toupper is undefined for negative values other than EOF, hence the cast to unsigned
    // char first.
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "[" + digits + "]" + text + "[-]";
}

void LogWindow::AddContent(const std::string& name, const std::string& content) {
    AddContent(GetColorText(name, m_sNameColor) + "\r\n" + content);
}

void LogWindow::AddContent(const std::string& content) {
    std::string entry = content;
    // The rule of 25 strokes goes before every entry but the first, so the log neither opens nor
    // ends with one.
    if (!m_text.empty()) {
        std::string line;
        for (int i = 0; i < 25; ++i) line += "━";
        entry = GetColorText(line, m_sLineColor) + "\r\n\r\n" + entry;
    }
    m_text += "\r\n" + entry + "\r\n";
    // The label gets the whole accumulated log each time, not just the new entry.
    if (m_sContent) m_sContent->text = m_text;
}

void LogWindow::OnOpen() {
    if (m_goListObject) m_goListObject->SetActive(true);
    SystemSound::Play(kWindowIn);
}

void LogWindow::OnClose() {
    if (m_goListObject) m_goListObject->SetActive(false);
    SystemSound::Play(kWindowOut);
}

bool LogWindow::IsDisp() const {
    return m_goListObject && m_goListObject->IsActiveInHierarchy();
}

// --- SelectList

void SelectItem::Init(int id, const std::string& content) {
    m_iID = id;
    // Id 2 names the row "002"; with three digits, sorting by name matches sorting by id up to
    // 999.
    Object()->SetName(fmt::format("{:03}", id));
    if (m_sContent) m_sContent->text = content;
    Object()->SetActive(true);
}

std::string SelectItem::Content() const {
    return m_sContent ? std::string(m_sContent->text) : std::string();
}

void SelectItem::Bringin(float delay) {
    if (m_sButton) m_sButton->interactable = true;
    if (!m_sAnim) return;
    m_sAnim->FindTweener();
    // The delay is set before the tweens are restarted, so that it applies to this run.
    for (const Handle<Tween>& tween : m_sAnim->Tweens()) tween->delay = delay;
    m_sAnim->ResetTweenForward();
}

void SelectItem::Dismiss() {
    // A row on its way out must not take another click.
    if (m_sButton) m_sButton->interactable = false;
    if (!m_sAnim) return;
    m_sAnim->FindTweener();
    // The stagger from Bringin is removed, so all rows leave together.
    for (const Handle<Tween>& tween : m_sAnim->Tweens()) tween->delay = 0;
    m_sAnim->ResetTweenReverse();
}

void SelectItem::OnClick() {
    if (const Handle<SelectList> list = GetInParents<SelectList>(Inactive::Include)) list->OnSelect(this);
}

void SelectList::Init() {
    // The rows are collected once and reused for later choices; those in the template come first,
    // then copies of the prefab.
    if (m_vsItemList.empty()) {
        m_vsItemList = GetAllInChildren<SelectItem>(Inactive::Include);
        const Handle<SceneObject> parent = m_sGrid ? m_sGrid->Object() : Object();
        while (m_goItemPrefab && m_vsItemList.Count() < kLeastChoiceRows) {
            const Handle<SceneObject> row = Instantiate(m_goItemPrefab, parent);
            if (const Handle<SelectItem> item = row ? row->Get<SelectItem>() : nullptr)
                m_vsItemList.Add(item);
            else
                break;
        }
    }
    for (const Handle<SelectItem>& item : m_vsItemList)
        if (item) item->Object()->SetActive(false);
    m_iSelectNum = 0;
    // -1 stands for no choice yet; the selection order waits as long as the id is negative.
    m_iSelectId = -1;
    m_sSelectContent.clear();
}

// Takes the rows in order and answers false when none is left; that text then gets no row.
bool SelectList::RegistItem(int id, const std::string& content) {
    if (m_iSelectNum >= m_vsItemList.Count()) return false;
    m_vsItemList[m_iSelectNum++]->Init(id, content);
    return true;
}

void SelectList::Show(bool show) {
    Object()->SetActive(show);
}

void SelectList::Bringin() {
    Object()->SetActive(true);
    if (m_sGrid) m_sGrid->RequestLayOut();
    // Each row starts 0.1 seconds after the one above it, so the third begins at 0.2.
    for (int i = 0; i < m_iSelectNum; ++i) m_vsItemList[i]->Bringin(0.1f * static_cast<float>(i));
    SystemSound::Play(kWindowIn);
}

void SelectList::OnSelect(Handle<SelectItem> item) {
    // Only the first click counts; a second row pressed while the list closes changes nothing.
    if (m_iSelectId >= 0) return;
    m_iSelectId = item->ID();
    m_sSelectContent = item->Content();
    SystemSound::Play(kChosen);
    Dismiss();
}

// Chooses without a click, as skipping does, so the sound for a chosen row is not played.
void SelectList::Select(int id) {
    m_iSelectId = id;
    Dismiss();
}

void SelectList::Dismiss() {
    for (int i = 0; i < m_iSelectNum; ++i) m_vsItemList[i]->Dismiss();
    SystemSound::Play(kWindowOut);
}

// --- SkipButton

void SkipButton::Init() {
    SetEnable(false);
    m_bButtonActive = Object()->IsActiveInHierarchy();
}

// m_bEnable says whether the button may appear, m_bButtonActive whether it is showing. Enabling
// shows nothing until Bringin; disabling hides it at once, without animation.
void SkipButton::SetEnable(bool enable) {
    m_bEnable = enable;
    if (enable) return;
    Object()->SetActive(false);
    m_bButtonActive = false;
}

void SkipButton::Bringin() {
    if (m_bButtonActive || !m_bEnable) return;
    Object()->SetActive(true);
    if (m_sButton) m_sButton->interactable = true;
    // A button brought in starts with skipping off, which also asks for any curtain still up to be
    // lifted.
    SetSkip(false);
    if (m_sAnim) m_sAnim->ResetTweenForward();
    m_bButtonActive = true;
}

void SkipButton::Dismiss() {
    if (!m_bButtonActive || !m_bEnable) return;
    if (m_sButton) m_sButton->interactable = false;
    if (m_sAnim && Object()->IsActiveInHierarchy()) {
        m_sAnim->SetOnFinish({this, [this] {
                                  // Bringin leaves this callback in place, so it also runs after
                                  // the button has come back in; the check then keeps it from
                                  // hiding the button.
                                  if (!m_bButtonActive) SetEnable(false);
                              }});
        m_sAnim->ResetTweenReverse();
    } else {
        Object()->SetActive(false);
    }
    m_bButtonActive = false;
}

// Without the menu manager there is no fade and the flag changes immediately.
void SkipButton::SetSkip(bool skip) {
    if (skip) Dismiss();
    // The fades run on the persistent manager, so that they outlive the button's object.
    const Handle<System_MenuManager> menu = System_MenuManager::GetInst();
    if (menu)
        menu->StartRoutine(skip ? ChangeSkipOn() : ChangeSkipOff());
    else
        m_bSkip = skip;
}

// The flag rises only behind the black curtain, so the player does not see the orders being rushed
// through. Without a curtain IsEnd is true and the wait ends at once.
Routine SkipButton::ChangeSkipOn() {
    m_bFade = true;
    if (!ADVLoading::IsBlackOut()) ADVLoading::Enable(0.5f);
    co_await WaitUntil{[] { return ADVLoading::IsBlackOut() || ADVLoading::IsEnd(); }};
    m_bSkip = true;
    m_bFade = false;
}

Routine SkipButton::ChangeSkipOff() {
    // Skipping stops before the curtain lifts, so what appears behind it already runs at normal
    // pace. m_bFade blocks presses until the curtain is gone.
    m_bSkip = false;
    m_bFade = true;
    if (!ADVLoading::IsEnd()) ADVLoading::Disable(0.5f);
    co_await WaitUntil{[] { return ADVLoading::IsEnd(); }};
    m_bFade = false;
}

void SkipButton::OnSkip() {
    if (m_bFade || m_bDialog) return;
    // A press while skipping ends it without asking.
    if (m_bSkip) return SetSkip(false);
    // Held until the dialog is answered, either way, so that further presses do not open a second
    // one.
    m_bDialog = true;
    DialogCommon::CreateYesNODialog(
        "このシナリオをスキップしますか？\n\n※スキップをすると、\nLOGを読み返すことができません。",
        {this, [this](EButtonKind answer) {
             m_bDialog = false;
             if (answer == EButtonKind::eDECIDE) SetSkip(true);
         }});
}

// --- Background

std::string Background::GetImagePath(int picID) {
    // The number is padded to four digits: 12 gives "ADV/ADV_Texture/ADV_BG_Texture_0012".
    return fmt::format("ADV/ADV_Texture/ADV_BG_Texture_{:04}", picID);
}

void Background::Init() {
    Object()->SetActive(false);
}

void Background::SetName(const std::string& main, const std::string& sub) {
    if (m_sPlaceName) m_sPlaceName->text = main;
    if (m_sPlaceName2) m_sPlaceName2->text = sub;
}

void Background::SetPicture(int picID) {
    if (m_txPicture) UIAssetBundleTexture::Regist(GetImagePath(picID), m_txPicture, true);
}

void Background::Bringin() {
    Object()->SetActive(true);
    if (!m_sAnim) return;
    // Dismiss leaves a callback that switches the object off; if kept, it would hide the picture
    // at the end of its entrance.
    m_sAnim->ResetOnFinish();
    m_sAnim->m_tweenGroup = 20;
    m_sAnim->ResetTweenForward();
}

void Background::Dismiss() {
    if (!Object()->IsActiveInHierarchy()) return;
    if (!m_sAnim) return Object()->SetActive(false);
    // Leaving has its own tween group, 21, and so is played forward like the entrance in group 20.
    m_sAnim->m_tweenGroup = 21;
    m_sAnim->SetOnFinish({this, [this] { Object()->SetActive(false); }});
    m_sAnim->ResetTweenForward();
}

void Background::SetFinish() {
    if (m_sAnim) m_sAnim->SetFinish(true);
}

// Both the fade and the shake must have ended, so a waiting order also waits for the shake.
bool Background::IsAnimEnd() const {
    return (!m_sAnim || m_sAnim->IsAnimEnd()) && (!m_sShakeAnim || m_sShakeAnim->IsAnimEnd());
}

void Background::SetShake(float time, int count) {
    // Stops the timer of an earlier shake, which would otherwise cut the new one short.
    StopAllRoutines();
    m_fShakeTime = time;
    m_iShakeCount = count;
    StartRoutine(ShakePicture());
    if (!m_sShakeAnim) return;
    m_sShakeAnim->ResetTweenForward();
    for (const Handle<Tween>& tween : m_sShakeAnim->Tweens()) tween->style = TweenStyle::Loop;
}

Routine Background::ShakePicture() {
    float elapsed = 0;
    while (elapsed < m_fShakeTime) {
        co_await NextFrame{};
        elapsed += Time::Delta();
    }
    StopShake();
}

void Background::StopShake() {
    StopAllRoutines();
    // Switching the style back to Once, rather than stopping the tween, lets the current swing run
    // out.
    if (m_sShakeAnim)
        for (const Handle<Tween>& tween : m_sShakeAnim->Tweens()) tween->style = TweenStyle::Once;
}

// --- BlackFilter

void BlackFilter::Init() {
    m_iDispRequest = 0;
    Hide();
}

void BlackFilter::Hide() {
    Object()->SetActive(false);
}

// Requests are counted because several users can hold the filter open. After two calls with true,
// the first false leaves the count at 1 and the filter up; the second brings it to 0 and starts
// the fade out.
void BlackFilter::Enable(bool on) {
    if (on) {
        ++m_iDispRequest;
        Object()->SetActive(true);
        if (m_sAnim) {
            m_sAnim->ResetOnFinish();
            m_sAnim->TweenForward();
        }
        return;
    }
    // Closing a filter that is not open is ignored, so the count cannot go negative and swallow a
    // later request.
    if (!Object()->IsActive()) return;
    if (--m_iDispRequest > 0) return;
    m_iDispRequest = 0;
    if (!m_sAnim) return OnAnimEnd();
    m_sAnim->SetOnFinish({this, &BlackFilter::OnAnimEnd});
    m_sAnim->TweenReverse();
}

void BlackFilter::OnAnimEnd() {
    // If the filter was requested again during the fade out, the count is above 0 and the object
    // stays on.
    if (m_iDispRequest <= 0) Object()->SetActive(false);
}

// --- ItemPicWindow

void ItemPicWindow::Init(int itemID) {
    if (m_txItemPic) UIAssetBundleTexture::Regist(UIDefine::GetADVItemPicturePath(itemID), m_txItemPic, true);
}

void ItemPicWindow::Bringin() {
    Object()->SetActive(true);
    if (!m_sAnim) return;
    m_sAnim->ResetOnFinish();
    m_sAnim->ResetTweenForward();
}

void ItemPicWindow::Dismiss() {
    if (!m_sAnim) return OnAnimEnd();
    m_sAnim->SetOnFinish({this, &ItemPicWindow::OnAnimEnd});
    m_sAnim->ResetTweenReverse();
}

void ItemPicWindow::OnAnimEnd() {
    // Only the end of a reverse run, or a window without an animation, switches the object off;
    // the end of the entrance leaves it showing.
    if (!m_sAnim || !m_sAnim->IsForward()) Object()->SetActive(false);
}

bool ItemPicWindow::IsPlay() const {
    return Object()->IsActiveInHierarchy() && m_sAnim && !m_sAnim->IsAnimEnd();
}

void ItemPicWindow::Skip() {
    if (m_sAnim) m_sAnim->SetFinish(true);
}

// --- Emoticons

void Emoticon::Init() {
    // A null list means the children were not collected yet, which differs from a template that
    // has none.
    if (!m_vgoEmoticon.IsNull()) return;
    m_vgoEmoticon = Object()->Children();
}

void Emoticon::Play(EEmoticon kind) {
    Init();
    Object()->SetActive(true);
    m_eKind = kind;
    if (kind == EEmoticon::eNONE) {
        for (const Handle<SceneObject>& child : m_vgoEmoticon)
            if (child) child->SetActive(false);
        m_bAnimEnd = true;
        return;
    }
    // The first child belongs to kind 1, so kind 3 shows child 2.
    const int index = static_cast<int>(kind) - 1;
    for (int i = 0; i < m_vgoEmoticon.Count(); ++i) m_vgoEmoticon[i]->SetActive(i == index);
    // Ended is the default, so a mark that is absent or has no tween does not hold up an order
    // waiting for it; only a started tween sets it to false.
    m_bAnimEnd = true;
    if (index >= m_vgoEmoticon.Count()) {
        Log::Problem(fmt::format("the emoticon template has no mark {}", static_cast<int>(kind)));
        return;
    }
    if (const Handle<UITweenReset> tween = m_vgoEmoticon[index]->Get<UITweenReset>()) {
        m_bAnimEnd = false;
        tween->m_tweenGroup = 1;
        tween->SetOnFinish({this, &Emoticon::OnAnimEnd});
        tween->ResetTweenForward();
    }
    SystemSound::Play(kEmoticon);
}

void EmoticonMark::Init() {
    m_eKind = EEmoticon::eNONE;
    // The copy is made once and kept for later scenarios, while the current kind is reset every
    // time.
    if (m_sEmoticon || !m_goPrefab) return;
    const Handle<SceneObject> anchor = Clamped(m_atrRoot, 0);
    const Handle<SceneObject> copy = Instantiate(m_goPrefab, anchor ? anchor : Object());
    m_sEmoticon = copy ? copy->GetOrAdd<Emoticon>() : nullptr;
    if (!m_sEmoticon) return;
    // The copy takes over the layer of the object it hangs under, children included.
    copy->SetLayerRecursively((anchor ? anchor : Object())->Layer());
    m_sEmoticon->Init();
    copy->SetActive(false);
}

// The same kind at the same anchor is ignored with a warning; at another anchor it is moved and
// played again. Kind 3 at anchor 0 followed by kind 3 at anchor 1 therefore plays twice.
void EmoticonMark::Play(EEmoticon kind, int posIndex) {
    if (!m_sEmoticon) return;
    if (kind == m_eKind) {
        if (posIndex == m_iPosIndex) {
            Log::Warning("同じエモーションが設定された {}", static_cast<int>(kind));
            return;
        }
        if (kind == EEmoticon::eNONE) return;
    }
    // A negative position keeps the current anchor, which is how a mark is cleared in place.
    if (kind != EEmoticon::eNONE && posIndex >= 0) {
        if (const Handle<SceneObject> anchor = Clamped(m_atrRoot, posIndex))
            m_sEmoticon->Object()->SetParent(anchor, Keep::Local);
        m_iPosIndex = posIndex;
    }
    m_eKind = kind;
    m_sEmoticon->Play(kind);
}

bool EmoticonMark::IsAnimEnd() const {
    return !m_sEmoticon || m_sEmoticon->IsAnimEnd();
}

// --- UIManager

void UIManager::Init() {
    // Registers the curtain directly, without relying on its OnWake having run.
    if (m_sLoading) ADVLoading::Register(m_sLoading);
    if (m_sLog) m_sLog->Init();
    if (m_sTalk) m_sTalk->Init();
    if (m_sSelect) m_sSelect->Init();
    if (m_sSkipButton) m_sSkipButton->Init();
    // Each scenario starts with its filters shut, whatever the last one left open.
    if (m_sBlackFilter) m_sBlackFilter->Init();
    if (m_sBlackBackground) m_sBlackBackground->Init();
    if (m_sPicture) m_sPicture->Init();
    if (m_sBG) m_sBG->Init();
    if (m_sEmoticon) m_sEmoticon->Init();
    if (m_goSepia) m_goSepia->SetActive(false);
    if (m_sItemPicWindow) m_sItemPicWindow->Object()->SetActive(false);
    // The still is shown and hidden through its parent object, the same one IsStillActive looks
    // at.
    if (m_txStill && m_txStill->Object()->Parent()) m_txStill->Object()->Parent()->SetActive(false);
}

void UIManager::SetArrow(const Ref<Tutorial::Data>& data) {
    const Handle<TutorialCommandArrow> arrow = Object()->GetOrAdd<TutorialCommandArrow>();
    arrow->Exec(data);
}

bool UIManager::IsStillActive() const {
    return m_txStill && m_txStill->Object()->Parent() && m_txStill->Object()->Parent()->IsActiveInHierarchy();
}

// --- ADVLoading

void ADVLoading::Register(Handle<ADVLoading> curtain) {
    // The static calls all act on this one curtain. While there is none, Enable and Disable do
    // nothing, IsEnd is true and IsBlackOut false.
    s_instance = curtain;
}

void ADVLoading::OnWake() {
    s_instance = this;
}

void ADVLoading::Enable(float duration) {
    if (!s_instance) return;
    s_instance->m_fDuration = duration;
    s_instance->Object()->SetActive(true);
    s_instance->m_eStep = EStep::eIN;
    // Drops a request left by an earlier Disable, which would otherwise lift the new curtain as
    // soon as it is black.
    s_instance->m_bExitReq = false;
}

void ADVLoading::Disable(float duration) {
    // Only leaves a request, which is taken up in eWAIT: a curtain still closing goes fully black
    // before it opens again.
    if (s_instance) s_instance->m_bExitReq = true;
}

bool ADVLoading::IsEnd() {
    return !s_instance || !s_instance->Object()->IsActiveInHierarchy();
}

bool ADVLoading::IsBlackOut() {
    return s_instance && s_instance->m_eStep == EStep::eWAIT;
}

// Takes at most one step per update: eIN starts the fade, eANIM_IN waits for it, eWAIT holds the
// black until asked to leave, eOUT waits for the reverse fade.
void ADVLoading::OnUpdate() {
    switch (m_eStep) {
        case EStep::eIN:
            if (m_sBlackAnim) {
                m_sBlackAnim->FindTweener();
                // Set on every tween before the restart, so that the fade runs with the duration
                // passed to Enable.
                for (const Handle<Tween>& tween : m_sBlackAnim->Tweens()) tween->duration = m_fDuration;
                m_sBlackAnim->ResetTweenForward();
            }
            m_eStep = EStep::eANIM_IN;
            break;
        case EStep::eANIM_IN:
            if (!m_sBlackAnim || m_sBlackAnim->IsAnimEnd()) m_eStep = EStep::eWAIT;
            break;
        case EStep::eWAIT:
            if (!m_bExitReq) break;
            if (m_sBlackAnim) m_sBlackAnim->ResetTweenReverse();
            m_eStep = EStep::eOUT;
            break;
        case EStep::eOUT:
            if (m_sBlackAnim && !m_sBlackAnim->IsAnimEnd()) break;
            m_eStep = EStep::eNONE;
            // Switching the object off is what makes IsEnd true, so it comes only after the
            // reverse fade has finished.
            Object()->SetActive(false);
            break;
        case EStep::eNONE: break;
    }
}
