// QuestStatusObject: a map object (a barrier, a bridge, a waiting character) that is shown or hidden by how far the
// player has come in some quests. QuestStatusObjectManager keeps every such object of the loaded scene and applies the
// player's quest states to all of them at once, behind the loading curtain.
#pragma once

#include "engine/scene/component.h"
#include "game/quests/quest_kinds.h"

struct QuestDetail;

NAMED_ENUM(eQuestMultiCondition, And, Or)

class QuestStatusObject : public Component {
public:
    enum class eConditionAction { Activate, Deactivate };

    // Whether the object's own active flag differs from what these quest states ask for.
    bool IsUpdateObject(const List<Ref<QuestDetail>>& list) const;
    void UpdateObject(const List<Ref<QuestDetail>>& list);

    bool m_bActiveChild = true;
    List<QuestCondition::ConditionQuest> m_clsConditionQuestList = List<QuestCondition::ConditionQuest>::Empty();
    eConditionAction m_eQuestAction = eConditionAction::Activate;
    eQuestMultiCondition m_eMultiConditionCheck = eQuestMultiCondition::And;

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    bool IsMet(const List<Ref<QuestDetail>>& list) const;
};

ENUM_NAMES(QuestStatusObject::eConditionAction, Activate, Deactivate)

class QuestStatusObjectManager : public Component {
public:
    static void Add(Handle<QuestStatusObject> object);
    static void Remove(Handle<QuestStatusObject> object);
    static bool IsExistUpdate();
    static bool IsExistUpdate(const List<Ref<QuestDetail>>& list);
    static void UpdateAll(bool bFadeIn);
    static void UpdateAll(List<Ref<QuestDetail>> list, bool bFadeIn);
    static bool IsEndUpdate();

    // What a test may look at.
    static int Count() { return s_sInstance ? s_sInstance->m_sObjectList.Count() : 0; }

protected:
    void OnWake() override;
    void OnDestroy() override;

private:
    Routine UpdateRoutine(List<Ref<QuestDetail>> list, bool bFadeIn);

    static inline Handle<QuestStatusObjectManager> s_sInstance;
    RoutineHandle m_sCoroutine;
    List<Handle<QuestStatusObject>> m_sObjectList = List<Handle<QuestStatusObject>>::Empty();
};
