// QuestAcheiveManager: presents, one after the other, the quests that replies changed: the clear stamp of each cleared
// quest, the start banner of each started one and the offer of a challenge quest; then it refreshes the home's
// locations or the field's spawners, the quest guide and the queued notices. Its routines run on the system object,
// so a scene change does not cut them off.
#pragma once

#include "engine/scene/component.h"

struct QuestDetail;

class QuestAcheiveManager {
public:
    enum class ePerform { Start, StartChapter, StartChallenge, Clear, ClearChapter };

    static void Regist(Ref<QuestDetail> quest);
    static void Regist(int iDF, int iSTT, int iSTP);
    // Starts presenting what is registered, unless a presentation runs.
    static void Init();
    static bool IsEnd() { return m_bEndExec; }
    static void ResetExec();
    static void StopUnlockPerform();
    // Nothing registered or presenting, and the next run's switches at their defaults, as when the game starts.
    static void Reset();
    // A quest that has just come on offer: its new-quest telop shows once the run that follows has ended. One that is
    // offered as a challenge has its own prompt instead.
    static void RegistUnlock(Ref<QuestDetail> quest);
    static bool IsUnlockPerforming() { return static_cast<bool>(m_cUnlockPerform); }

    // For the next run: whether it refreshes the field's quests, whether it shows the queued notices, and which
    // quests get no start banner or challenge offer.
    static void AutoUpdateQuest(bool bAutoUpdate) { m_bAutoUpdateQuest = bAutoUpdate; }
    static void AutoDispPop(bool bDisp) { m_bAutoDispPop = bDisp; }
    static void AddIgnoreStartDF(int iDF) { m_iIgnoreStartList.Add(iDF); }

    // What a test may look at.
    static const List<Ref<QuestDetail>>& Queue() { return m_clsQuestList; }
    static const List<int>& IgnoreList() { return m_iIgnoreStartList; }
    static bool IsAutoUpdateQuest() { return m_bAutoUpdateQuest; }
    // Whether clearing this quest finishes its main chapter, unless the next chapter starts in the same run.
    static bool IsAchieveMain(const struct MasterQuestInfo& clsMaster, const List<Ref<QuestDetail>>& clsStartList);

private:
    static Routine Exec();
    static Routine QuestPerform();
    static Routine QuestAchievePerform();
    static Routine QuestStartPerform(List<Ref<QuestDetail>> startList);
    static Routine ChallengeQuestPerform();
    static Routine DispPerform(ePerform eKind, Ref<QuestDetail> clsDetail);
    static Routine UpdateSpawner();
    static Routine UnlockTutorial();
    // The new-quest telop of each orderable quest of the list, one after the other.
    static Routine QuestUnlockPerform(List<Ref<QuestDetail>> clsQuestList);
    static void ReleasePerformObj(ePerform eKind);

    static inline List<Ref<QuestDetail>> m_clsQuestList;
    static inline bool m_bEndExec = true;
    static inline bool m_bAutoUpdateQuest = true;
    static inline bool m_bAutoDispPop = true;
    static inline List<int> m_iIgnoreStartList;
    static inline bool m_bFoundAchieve = false;
    static inline bool m_bPerforming = false;
    static inline bool m_bWaitTalk = false;
    static inline Ref<QuestDetail> m_sTalked;
    static inline Handle<class QuestAcheiveClearStart> m_clsClearStart;
    static inline Handle<class QuestMainTitle> m_clsMainTitle;
    static inline Handle<class QuestTelop> m_clsTelop;
    static inline RoutineHandle m_cUnlockPerform;
    static inline List<Ref<QuestDetail>> m_clsStartList;
    static inline List<Ref<QuestDetail>> m_clsUnlockList;
};
