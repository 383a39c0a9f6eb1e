// GuideManager: short notices that pop up one at a time over the game screen. The queue shows each for a moment,
// then the next; a quest that is ordered or achieved, a recipe that is unlocked and any other feature's text.
#pragma once

#include <string>

#include "game/audiofx/sound_ids.h"
#include "game/core/boot/singleton_base.h"

class Label;
class UITweenReset;
struct MasterQuestInfo;

// One notice on screen: it slides in, stays m_fWaitTime, slides out.
class GuideInfo : public Component {
public:
    enum class EStep { eWAIT, eBRINGIN, eDISP, eDISMISS, eEND };

    virtual void Init(std::string text, bool multi);
    void OnAnimEnd();
    bool IsEnd() const { return m_eStep == EStep::eEND; }

protected:
    void OnUpdate() override;

private:
    float m_fWaitTime = 1;
    Handle<UITweenReset> m_sAnim;
    Handle<Label> m_sTitle;
    Handle<SceneObject> m_goMultiRoot;
    EStep m_eStep = EStep::eWAIT;
    float m_fTimer = 0;
};

class GuideManager : public SingletonBase<GuideManager> {
public:
    static constexpr const char* scGET_RECIPE_WORD = "新しいレシピが解放されました";

    void Init(std::string msg, eSoundID sound);
    // "『name』を受注しました！"
    void Init(const Ref<MasterQuestInfo>& detail);
    // The recipe notice, spoken by that character.
    void InitRecipe(int leader);
    // Notices are queued or on screen.
    bool IsMove() const;

protected:
    void OnUpdate() override;

private:
    struct Guide {
        std::string mes;
        eSoundID se = static_cast<eSoundID>(-1);
        int voice = 0;
    };
    enum class EStep { eWAIT, eDISP };

    void Queue(Guide guide);

    Handle<SceneObject> m_goPrefab;
    List<Handle<SceneObject>> m_atrRoot;
    EStep m_eStep = EStep::eWAIT;
    std::vector<Guide> m_vContentList;
    Handle<GuideInfo> m_sInfo;
};
