// The characters of the field who start a scenario when the player talks to them, the rules by which each names the
// scenario it plays, and the talk button that floats over them.
#pragma once

#include <string>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "game/field/population/game_gimmick_npc_base.h"
#include "game/field/population/quest_placement.h"

struct QuestDetail;
class Game_Gimmick_Base;
class Sprite;
class UITweenReset;

namespace NPCTalk {

// "quest" + the quest's id in at least four digits + "_" + the step in two.
std::string QuestFile(int questDF, int step);
// The file of a quest's giver: its state and clears decide; without the tutorial rows for the plain talk gimmick.
// Empty for a quest that is neither on offer nor under way.
std::string QuestOrderFile(const Ref<QuestDetail>& quest, bool tutorialRows);
// What a giver says while the practice wood's lessons run, by the lesson under way; empty once they are over.
std::string LessonFile();
// The scenario of the quest's target, its "try the target" step; empty when there is none.
std::string QuestTargetFile(int questDF);

}  // namespace NPCTalk

// A character who always says the same; the practice wood's giver, whose file is the lessons' first, follows them.
class Game_Gimmick_NPCTalk : public Game_Gimmick_NPCBase {
public:
    void SetTalkFile(std::string strTalkFile) { m_strTalkFile = std::move(strTalkFile); }
    std::string GetTalkFile() const;

private:
    std::string m_strTalkFile;
};

// A quest giver.
class Game_Gimmick_NPCQuestion : public Game_Gimmick_NPCBase {
public:
    std::string GetTalkFile(const Ref<QuestDetail>& quest) const { return NPCTalk::QuestOrderFile(quest, true); }
    EGimmickKind GetKind() override { return EGimmickKind::eTALK_ORDER; }
};

// A character whom quests under way send the player to, or who says its own line at its spot without one.
class Game_Gimmick_NPCQuestTarget : public Game_Gimmick_NPCBase {
public:
    void SetDefault(int iDefNPCId, std::string strTalkFile);
    void SetQuest(Ref<QuestNPC> quest) { m_clsQuest = std::move(quest); }
    std::string GetTalkFile(bool bDeafault, int iQuestDF) const;
    List<int> GetQuestDFList() const;
    bool IsQuest() const { return static_cast<bool>(m_clsQuest); }
    int GetQuestID() const override;
    EGimmickKind GetKind() override { return IsQuest() ? EGimmickKind::eTALK_QUEST : EGimmickKind::eTALK; }
    // Whether the spot shows a character: a quest's, or its own when it has a file.
    bool IsShown() const { return IsQuest() || !m_strDefTalkFile.empty(); }

private:
    Ref<QuestNPC> m_clsQuest;
    int m_iDefNPCId = 0;
    std::string m_strDefTalkFile;
};

// A character that a scenario placed; touching it starts nothing.
class Game_Gimmick_NPCADV : public Game_Gimmick_NPCBase {
public:
    void Regist(int no) override;
    void Release() override;
    int Number() const { return m_iNo; }
    void OnHitPlayer(Handle<Game_Chara_MA_Player> player) override {}
    void OnExitPlayer(Handle<Game_Chara_MA_Player> player) override {}

private:
    int m_iNo = -1;
};

// The talk button over a character or a quest area.
class Game_UI_Talk : public Component {
public:
    enum class eMainStep { Wait, Disp };

    static constexpr const char* kTemplate = "Game/Field/Field_NPCButton";

    void Init(Handle<SceneObject> target, bool isQuest, int questID, Handle<Component> targetScr);
    void SetOffset(Vec3 offset) { m_offsetPos = offset; }
    void SetAnim();
    eMainStep Step() const { return m_mainStep; }
    // The button is wanted: the avatar is near enough and may move, and the character is there.
    bool IsWanted() const;

    Handle<Sprite> m_sTalkKindIcon;
    Handle<SceneObject> m_goMainQuestMark;
    Handle<UITweenReset> m_sAnim;
    Handle<SceneObject> m_targetChild;
    float m_visibleDistance = 10;

protected:
    void OnWake() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    // Not drawn while it would lie under the clock, a button or the round map, as the names over the field.
    void KeepOffTheHud();

    eMainStep m_mainStep = eMainStep::Wait;
    Handle<SceneObject> m_goTarget;
    Handle<Component> m_sTarget;
    Vec3 m_originalWorldPos{0};
    Vec3 m_offsetPos{0, 2, 0};
};
