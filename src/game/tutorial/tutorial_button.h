// TutorialButton: a button that a tutorial step can ask for. While it is asked for it lies on the mask layer, the only
// one that takes touches then, and an arrow points at it.
#pragma once

#include <string>

#include "game/tutorial/tutorial_define.h"
#include "game/ui/widgets/ngui_click_button.h"

class TutorialButton : public NGUI_ClickButton {
public:
    // For all buttons: when a button step starts, and when any step has ended.
    static void UpdateMakeArrow();
    static void UpdateDestroyArrow();

    // What steps call a button that code has made. It answers to its object's name too.
    const std::string& DummyName() const { return m_strDummyName; }
    void SetDummyName(std::string name);

    // True takes up the step if it asks for this button; false drops the arrow and leaves the mask layer.
    void Init(bool bTutorial);
    // Whether the step asks for it, and with `bArrow` also for an arrow.
    bool IsTarget(bool bArrow) const;
    void MakeArrow();
    void DestroyArrow();
    void ChangeLayer(bool bMask);
    void SetIgnoreDecide(bool bIgnore) { m_bIgnoreDecide = bIgnore; }
    // Does nothing while there is no arrow.
    void SetArrowPanelDepth(int iDepth);

    void DecideButton() override;

protected:
    void AwakeSub() override;
    void OnEnable_Sub() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // Seconds between the checks that nothing has taken it off the mask layer.
    static constexpr float sr_fWaitChangeLayer = 1;
    static inline List<Handle<TutorialButton>> s_scrButtonList;

    std::string ButtonName() const;

    // Once that tutorial is done the component removes itself.
    eTutorialCondition m_eDestroyCondition = eTutorialCondition::None;
    // The side that its arrow comes from, where a screen's layout leaves the arrow no plain side of its own choice:
    // below is [0, -1]. None lets the arrow choose.
    Vec2 m_vArrowFrom{0};
    std::string m_strDummyName;

    Handle<SceneObject> m_goArrow;
    int m_iOrgLayer = 0;
    bool m_bMaskLayer = false;
    float m_fWaitChangeLayer = 0;
    bool m_bIgnoreDecide = false;
};
