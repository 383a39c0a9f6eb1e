// The components that carry out a tutorial's steps. The manager adds one to its own object for a step, and destroys it
// when it makes the next. These act within the tutorial itself.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/scene/component.h"
#include "game/tutorial/tutorial_data.h"

enum class EButtonKind;
class TutorialArrow;

class TutorialCommandBase : public Component {
public:
    virtual void Exec(const Ref<Tutorial::Data>& clsData) {}
    virtual bool IsEnd() { return true; }
    virtual void OnDialogCommon(EButtonKind eResult) { m_bDialogEnd = true; }

protected:
    // An OK dialog, titled unless the title is empty; m_bDialogEnd holds once it is closed.
    void MakeDialog(std::string strTitle, std::string strMessage, std::string strButtonName);

    bool m_bDialogEnd = true;
};

class TutorialCommandADV : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override;
    void OnADVErrorDialog(EButtonKind eResult);

private:
    bool m_bReturnTitleDialog = false;
};

class TutorialCommandPopup : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bDialogEnd; }
};

class TutorialCommandWait : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bWaitEnd; }

private:
    Routine WaitTime(float seconds);

    bool m_bWaitEnd = false;
};

class TutorialCommandWaitTouch : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_fTouchTime > m_fNeedTouchTime; }

protected:
    void OnUpdate() override;

private:
    float m_fTouchTime = 0;
    float m_fNeedTouchTime = 0.5f;
};

class TutorialCommandWaitApproach : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bApproach; }

protected:
    void OnUpdate() override;

private:
    bool m_bApproach = false;
    eExecKind m_eKind = eExecKind::WaitApproachObject;
    Handle<SceneObject> m_goWaitObj;
    float m_fPlayerDist = 1;
    std::string m_strObjName;
    Vec3 m_v3Target{};
};

class TutorialCommandArrow : public TutorialCommandBase {
public:
    static constexpr float kRetrySeconds = 0.2f;
    // An arrow whose object has not appeared by then is given up, so that the run goes on.
    static constexpr float kGiveUpSeconds = 10;

    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bEnd; }
    // Also those of earlier runs.
    static void AllArrowDestroy();
    bool MakeArrow(const std::string& strRootName);

protected:
    void OnUpdate() override;

private:
    static inline List<Handle<TutorialArrow>> s_scrArrowList;

    bool m_bEnd = false;
    std::string m_strRootName;
    float m_fWaitTime = 0;
    float m_fTotalWait = 0;
};

class TutorialCommandClickButton : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
};

class TutorialCommandSkipSelect : public TutorialCommandBase {
public:
    void Exec(const Ref<Tutorial::Data>& clsData) override;
    bool IsEnd() override { return m_bEnd; }
    void OnDialogEnd(EButtonKind eReslut);

private:
    bool m_bEnd = false;
};
