// InformationManager: the ticker that slides one-line notices in and out, one after the other.
#pragma once

#include <optional>
#include <string>

#include "engine/base/math.h"
#include "game/core/boot/singleton_base.h"

class Game_UI_BA_Manager;
class Label;
class UITweenReset;

class InformationManager : public SingletonBase<InformationManager> {
public:
    enum class EStep { eWAIT, eBRINGIN, eDISP, eDISMISS };

    // The notices of a battle, such as a player who joined it, which are stale once the battle is over.
    static constexpr int kBattleGroup = 1;

    struct Data {
        std::string sContent;
        int iGroup = 0;
        float fHold = 0;  // seconds fully shown; 0 for the ticker's own time
    };

    // Queues a notice. It is dropped while a field shows its area title.
    void Init(std::string msg, int group = 0, float hold = 0);
    bool IsMove() const;
    // Without `all`, the notice on screen stays.
    void Clear(bool all);
    // A notice of the group that is already on screen runs to its end.
    void Clear(int group);
    void OnAnimEnd();

protected:
    void OnUpdate() override;

private:
    // A tutorial's window is open, or about to open.
    static bool LessonWindowOpen();
    void StepWait();
    void StepDisp();
    void Stop();
    void PlaceBand();
    float LiftOverQueue(const Game_UI_BA_Manager& battle, Vec3 at) const;
    // Where the band stands in the field, in its parent's units.
    std::optional<Vec3> OverTheFieldsGuide(Vec3 docked) const;

    Handle<SceneObject> m_goLabelRoot;
    Handle<Label> m_sLabel;
    Handle<UITweenReset> m_sAnim;
    float m_fWaitTime = 1;
    // The strip's band, and where it stands instead while a battle's HUD holds the top edge.
    Handle<SceneObject> m_goBand;
    Handle<SceneObject> m_goBattlePlace;

    Vec3 m_vShifted{0};
    // Room between the band and the queue of reservations under it.
    static constexpr float kQueueGap = 4;

    List<Data> m_vContentList;  // the head is the notice on screen
    EStep m_eStep = EStep::eWAIT;
    float m_fTimer = 0;
};
