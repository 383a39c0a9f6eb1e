// TutorialWindow: the paged explanation that a tutorial opens. Each page has a title, a text, an optional catch phrase
// and a picture; in a window of several pages OK can be pressed once the last page has been seen.
#pragma once

#include "game/core/boot/singleton_base.h"
#include "game/tutorial/tutorial_data.h"
#include "game/ui/widgets/ngui_click_button.h"

class Button;
class Label;
class Picture;
class UITweenReset;

NAMED_ENUM(eTutorialWindowButton, OK, Next, Prev, EnumMax)

class TutorialWindow : public SingletonBase<TutorialWindow> {
public:
    enum class eLabel { Title, CatchPhrase, Detail, Page, EnumMax };
    using eButton = eTutorialWindowButton;

    // One WindowData step for each page. It shows after `fDelay` seconds.
    void Init(List<Ref<Tutorial::Data>> clsDataList, std::string strAssetName, float fDelay);
    bool IsEnd() const { return m_bEnd; }
    // From Init until it has closed, also while it still waits to show.
    bool IsUp() const { return !m_bEnd && Object()->IsActive(); }
    // Closes it at once, also while it is still waiting to show.
    void ForceEnd();
    void ClickedButton(eButton eKind);
    void SetLabel(eLabel eKind, const std::string& strText);
    int PageNow() const { return m_iPageNow; }

    void OnEndPageTween() { m_bEndPageTween = true; }
    void OnEndDismiss();

protected:
    void OnWake() override;
    void OnLateUpdate() override;

private:
    int PageMax() const { return m_clsDataList.Count() - 1; }
    Routine ShowAfter(float seconds);
    void InitPage();
    void SetPage(int iPage);
    Routine ChangePage(int iPage);
    void Dismiss();

    List<Ref<Tutorial::Data>> m_clsDataList;
    int m_iPageNow = 0;
    bool m_bReachedMaxPage = false;
    bool m_bUpdateBtnColor = false;
    bool m_bEndPageTween = true;
    bool m_bEnd = true;
    RoutineHandle m_sShow;

    Handle<Label> m_scrTitle;
    Handle<Label> m_scrCatch;
    Handle<Label> m_scrDetail;
    Handle<Label> m_scrPage;
    Handle<Picture> m_scrTexture;
    Handle<UITweenReset> m_scrRootTween;
    Handle<UITweenReset> m_scrPageTween;
    Handle<UITweenReset> m_scrCatchTween;
    Handle<SceneObject> m_goCatchPhrase;
    Handle<SceneObject> m_goPageButtonPrev;
    Handle<SceneObject> m_goPageButtonNext;
    Handle<SceneObject> m_goRoot;
    Handle<Button> m_scrCloseButton;
};

// One of the window's three buttons.
class TutorialWindowButton : public NGUI_ClickButton {
public:
    void DecideButton() override;

private:
    TutorialWindow::eButton m_eButton = TutorialWindow::eButton::EnumMax;
};
