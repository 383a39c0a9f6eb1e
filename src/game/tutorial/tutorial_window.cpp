/*
 * Shows the pages of a window step and lets the player leaf through and close them. Init takes the
 * pages and starts a routine that waits for the delay and the pictures before InitPage opens the
 * window. Clicks then reach ClickedButton, which turns the page or dismisses the window, and the
 * tweens' finish callbacks complete both. m_bEnd is raised only when the window has closed or was
 * forced to.
 */
#include "game/tutorial/tutorial_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "game/assets/asset_bundle_manager.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/util/util.h"
#include "game/ui/connecting_icon.h"
#include "game/ui/system_sound.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(TutorialWindow, Component,
          FIELDS(m_scrTitle, m_scrCatch, m_scrDetail, m_scrPage, m_scrTexture, m_scrRootTween, m_scrPageTween,
                 m_scrCatchTween, m_goCatchPhrase, m_goPageButtonPrev, m_goPageButtonNext, m_goRoot, m_scrCloseButton),
          METHODS(OnEndPageTween, OnEndDismiss))
COMPONENT(TutorialWindowButton, NGUI_ClickButton, FIELDS(m_eButton))

namespace {

constexpr const char* kTextureFolder = "Tutorial/_Texture/";
// Longer than the connecting indicator stays after the last wait that asked for it.
constexpr float kSignSeconds = 1;

}  // namespace

void TutorialWindow::OnWake() {
    SingletonBase::OnWake();
    Object()->SetActive(false);
}

void TutorialWindow::Init(List<Ref<Tutorial::Data>> clsDataList, std::string, float fDelay) {
    m_bEnd = false;
    m_clsDataList = std::move(clsDataList);
    m_bReachedMaxPage = false;
    m_bUpdateBtnColor = false;
    // A forced end in the middle of a page turn leaves this false, and the page buttons would then
    // be ignored.
    m_bEndPageTween = true;
    Object()->SetActive(true);
    // The object is active but its root hidden, so the routine can run through the delay and the
    // download with nothing on the screen.
    m_goRoot->SetActive(false);
    // An earlier routine that is still waiting would open the window a second time.
    StopRoutine(m_sShow);
    m_sShow = StartRoutine(ShowAfter(fDelay));
}

Routine TutorialWindow::ShowAfter(float seconds) {
    if (seconds > 0) co_await WaitSeconds{seconds};
    // The pages' pictures come first, so that the wait for their download shows before the window does, never over it.
    std::vector<std::string> pictures;
    for (const Ref<Tutorial::Data>& page : m_clsDataList) {
        const std::string picture = page ? page->GetParam(static_cast<int>(Tutorial::Data::eWindowData::Texture)) : "";
        if (picture.empty()) continue;
        pictures.push_back(kTextureFolder + picture);
        if (!AssetBundleManager::IsExistObjectRefs(pictures.back())) AssetBundleManager::Load(pictures.back());
    }
    // Noted before the wait, while it can still tell whether a picture was missing. If none was,
    // the moment for the sign is skipped.
    const bool waited =
        std::ranges::any_of(pictures, [](const std::string& path) { return !AssetBundleManager::IsLoad(path); });
    // A picture that cannot be had is given up once its load has gone.
    co_await WaitUntil{[pictures] {
        // Also true for an empty list, so a window of text alone waits for no download.
        return std::ranges::all_of(pictures, [](const std::string& path) {
            return AssetBundleManager::IsLoad(path) || !AssetBundleManager::IsExistObjectRefs(path);
        });
    }};
    // The download's sign stays a moment after it.
    for (float left = kSignSeconds; waited && ConnectingIcon::IsDisp() && left > 0; left -= Time::UnscaledDelta())
        co_await NextFrame{};
    InitPage();
}

void TutorialWindow::ForceEnd() {
    StopAllRoutines();
    // Dismiss turns the buttons off until its tween ends, and a forced end may come before that.
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
    m_bEnd = true;
}

void TutorialWindow::InitPage() {
    // Filled in before the root appears, so that the texts of the last window do not show.
    SetPage(0);
    m_goRoot->SetActive(true);
    // A dismissal cut short by ForceEnd leaves its callback on this tween, and the opening would
    // then end by closing the window.
    m_scrRootTween->ResetOnFinish();
    m_scrRootTween->ResetTweenForward();
    SystemSound::Play(SystemSound::kOpen);
}

void TutorialWindow::SetLabel(eLabel eKind, const std::string& strText) {
    // The order has to follow eLabel, whose values index this array.
    const Handle<Label> labels[] = {m_scrTitle, m_scrCatch, m_scrDetail, m_scrPage};
    const int index = static_cast<int>(eKind);
    if (index < 0 || index >= static_cast<int>(eLabel::EnumMax) || !labels[index]) return;
    labels[index]->text = strText;
}

void TutorialWindow::SetPage(int iPage) {
    // A page out of range or null is ignored and the current one stays.
    if (iPage < 0 || iPage > PageMax() || !m_clsDataList[iPage]) return;
    const Tutorial::Data& page = *m_clsDataList[iPage];
    using enum Tutorial::Data::eWindowData;
    SetLabel(eLabel::Title, page.GetParam(static_cast<int>(Title)));
    SetLabel(eLabel::Detail, page.GetParam(static_cast<int>(Detail)));
    SetLabel(eLabel::CatchPhrase, page.GetParam(static_cast<int>(CatchPhrase)));
    // PageMax is the last index, not the count: the first of three pages has index 0 and PageMax
    // 2, and reads "1/3".
    SetLabel(eLabel::Page, fmt::format("{}/{}", iPage + 1, PageMax() + 1));

    const std::string picture = page.GetParam(static_cast<int>(Texture));
    m_scrTexture->Object()->SetActive(!picture.empty());
    if (!picture.empty()) UIAssetBundleTexture::Regist(kTextureFolder + picture, m_scrTexture, true);

    const bool catchPhrase = !page.GetParam(static_cast<int>(CatchPhrase)).empty();
    m_scrCatchTween->SetEnabled(catchPhrase);
    m_goCatchPhrase->SetActive(catchPhrase);
    if (catchPhrase) m_scrCatchTween->ResetTweenForward();

    // Several pages are to be read to the end before the window can be closed.
    if (PageMax() > 0 && !m_bReachedMaxPage) {
        // Holds once reached: of three pages, the first two keep the button locked, the third
        // frees it, and turning back does not lock it again.
        m_bReachedMaxPage = iPage == PageMax();
        m_scrCloseButton->interactable = m_bReachedMaxPage;
    }
    m_bUpdateBtnColor = true;
    m_goPageButtonPrev->SetActive(iPage > 0);
    m_goPageButtonNext->SetActive(iPage < PageMax());
    m_iPageNow = iPage;
}

// Repeats every frame from the first page on, since only Init lowers the flag.
void TutorialWindow::OnLateUpdate() {
    if (PageMax() > 0 && m_bUpdateBtnColor) m_scrCloseButton->SnapLook();
}

void TutorialWindow::ClickedButton(eButton eKind) {
    const int pages = PageMax() + 1;
    switch (eKind) {
        case eButton::OK:
            SystemSound::Play(SystemSound::kDecide);
            Dismiss();
            return;
        case eButton::Prev:
        case eButton::Next:
            if (!m_bEndPageTween) return;
            // Going back adds PageMax instead of subtracting 1, which keeps the sum from turning
            // negative: with three pages, back from index 2 is (2 + 2) % 3 = 1.
            StartRoutine(ChangePage((m_iPageNow + (eKind == eButton::Next ? 1 : PageMax())) % pages));
            SystemSound::Play(eSoundID::menu_016);
            return;
        default: return;
    }
}

// Plays the page tween backwards, changes the contents when that has finished, and plays it
// forwards again.
Routine TutorialWindow::ChangePage(int iPage) {
    m_goCatchPhrase->SetActive(false);
    // Lowered before the tween starts, so that its finish cannot be overwritten; until then
    // further page clicks are dropped.
    m_bEndPageTween = false;
    m_scrPageTween->SetOnFinish({this, &TutorialWindow::OnEndPageTween});
    m_scrPageTween->ResetTweenReverse();
    co_await WaitUntil{[this] { return m_bEndPageTween; }};
    // The forward tween must not report as the end of a page turn.
    m_scrPageTween->ResetOnFinish();
    SetPage(iPage);
    m_scrPageTween->ResetTweenForward();
}

void TutorialWindow::Dismiss() {
    m_scrRootTween->SetOnFinish({this, &TutorialWindow::OnEndDismiss});
    m_scrRootTween->ResetTweenReverse();
    SystemSound::Play(SystemSound::kClose);
    // Off while the window closes, so that a second click cannot start the dismissal again.
    Util::SetEnableButton(Object(), false);
}

void TutorialWindow::OnEndDismiss() {
    m_scrRootTween->ResetOnFinish();
    Util::SetEnableButton(Object(), true);
    Object()->SetActive(false);
    m_bEnd = true;
}

void TutorialWindowButton::DecideButton() {
    NGUI_ClickButton::DecideButton();
    // A click with no window in existence goes no further than the base class.
    if (TutorialWindow::IsExist()) TutorialWindow::Instance()->ClickedButton(m_eButton);
}
