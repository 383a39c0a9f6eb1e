// GetDegreePerform: the plate of a newly obtained title, brought in by an animation that hides it when it ends.
#pragma once

#include "game/core/boot/singleton_base.h"

class DegreeIcon;
class UITweenReset;
struct MasterDegreeInfo;

class GetDegreePerform : public SingletonBase<GetDegreePerform> {
public:
    void SetDegree(const Ref<MasterDegreeInfo>& row);
    void OnEndTween();

protected:
    void OnWake() override;

private:
    Handle<DegreeIcon> m_scrIcon;
    Handle<UITweenReset> m_scrTween;
    Handle<SceneObject> m_trIconRoot;
    bool m_bShowing = false;
};
