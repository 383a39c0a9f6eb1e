/*
 * Shows or hides scene objects by the player's quest states. An object registers with the manager
 * as it wakes and applies the current states to itself at once; it stays registered while hidden,
 * until it is destroyed, so a later update can show it again. For later changes a caller asks
 * IsExistUpdate whether any object is out of step, starts UpdateAll, and polls IsEndUpdate while
 * the routine works behind the curtain.
 */
#include "game/quests/field/quest_status_object.h"

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "game/core/state/game_state_manager.h"
#include "game/net/schema/quest.h"
#include "game/ui/loading_manager.h"

COMPONENT(QuestStatusObject, Component,
          FIELDS(m_bActiveChild, m_clsConditionQuestList, m_eQuestAction, m_eMultiConditionCheck))
COMPONENT(QuestStatusObjectManager, Component)

namespace {

// The curtain falls and lifts in this long around an update with fade-in.
constexpr float kFadeSec = 0.5f;

// Hands out the live list, not a copy; UpdateAll takes its list by value and so makes its own.
const List<Ref<QuestDetail>>& StatusList() {
    return GameStateManager::Instance()->sQuestStatusList;
}

// A quest that is not in the list counts as Impossible, so a condition that asks for Impossible
// holds for it.
EQuestSTT StateOf(const List<Ref<QuestDetail>>& list, int df) {
    const Ref<QuestDetail> quest = list.Find([df](const Ref<QuestDetail>& entry) { return entry && entry->DF == df; });
    return quest ? static_cast<EQuestSTT>(quest->STT) : EQuestSTT::Impossible;
}

}  // namespace

// With one of two conditions holding, Or is met and And is not. And is tested as "no condition
// fails", so an empty condition list is met under And and unmet under Or.
bool QuestStatusObject::IsMet(const List<Ref<QuestDetail>>& list) const {
    const auto holds = [&](const QuestCondition::ConditionQuest& condition) {
        return StateOf(list, condition.iDF) == condition.eSTT;
    };
    if (m_eMultiConditionCheck == eQuestMultiCondition::Or) return m_clsConditionQuestList.Exists(holds);
    return !m_clsConditionQuestList.Exists([&](const auto& condition) { return !holds(condition); });
}

bool QuestStatusObject::IsUpdateObject(const List<Ref<QuestDetail>>& list) const {
    const bool met = IsMet(list);
    // Met with Activate or unmet with Deactivate means shown; the two mixed cases mean hidden.
    const bool shown = met == (m_eQuestAction == eConditionAction::Activate);
    return Object()->IsActive() != shown;
}

void QuestStatusObject::UpdateObject(const List<Ref<QuestDetail>>& list) {
    if (!IsUpdateObject(list)) return;
    // The check above has found the flag wrong, so its opposite is the state wanted.
    const bool active = !Object()->IsActive();
    Log::Warning("SetActive {}\n{}", active ? "True" : "False", Object()->Name());
    Object()->SetActive(active);
}

void QuestStatusObject::OnWake() {
    QuestStatusObjectManager::Add(Handle<QuestStatusObject>(this));
    UpdateObject(StatusList());
}

void QuestStatusObject::OnDestroy() {
    QuestStatusObjectManager::Remove(Handle<QuestStatusObject>(this));
}

void QuestStatusObjectManager::OnWake() {
    s_sInstance = Handle<QuestStatusObjectManager>(this);
}

void QuestStatusObjectManager::OnDestroy() {
    m_sObjectList.Clear();
}

// Without a manager the object is not listed: it keeps the state it set on waking, and later
// updates pass it by.
void QuestStatusObjectManager::Add(Handle<QuestStatusObject> object) {
    if (!s_sInstance || !object) return;
    if (!s_sInstance->m_sObjectList.Contains(object)) s_sInstance->m_sObjectList.Add(object);
}

void QuestStatusObjectManager::Remove(Handle<QuestStatusObject> object) {
    if (!s_sInstance) return;
    s_sInstance->m_sObjectList.RemoveAll([&](const Handle<QuestStatusObject>& entry) { return entry == object; });
}

bool QuestStatusObjectManager::IsExistUpdate() {
    return IsExistUpdate(StatusList());
}

bool QuestStatusObjectManager::IsExistUpdate(const List<Ref<QuestDetail>>& list) {
    if (!s_sInstance) return false;
    return s_sInstance->m_sObjectList.Exists(
        [&](const Handle<QuestStatusObject>& object) { return object && object->IsUpdateObject(list); });
}

void QuestStatusObjectManager::UpdateAll(bool bFadeIn) {
    UpdateAll(StatusList(), bFadeIn);
}

// A new call drops the update still under way. The list is taken by value because the routine runs
// on over later frames, when a caller's list may be gone.
void QuestStatusObjectManager::UpdateAll(List<Ref<QuestDetail>> list, bool bFadeIn) {
    if (!s_sInstance) return;
    Component::StopRoutine(s_sInstance->m_sCoroutine);
    s_sInstance->m_sCoroutine = nullptr;
    s_sInstance->m_sCoroutine = s_sInstance->StartRoutine(s_sInstance->UpdateRoutine(std::move(list), bFadeIn));
}

// Also true without a manager, so a wait on it ends where UpdateAll had nothing to start.
bool QuestStatusObjectManager::IsEndUpdate() {
    return !s_sInstance || !s_sInstance->m_sCoroutine;
}

Routine QuestStatusObjectManager::UpdateRoutine(List<Ref<QuestDetail>> list, bool bFadeIn) {
    // A curtain that is already down is taken over as it is.
    if (!LoadingManager::IsBlackOut()) {
        LoadingManager::Enable(kFadeSec);
        while (!LoadingManager::IsBlackOut()) co_await NextFrame{};
    }
    // Objects may hide or destroy each other; the walk goes over a copy.
    for (const Handle<QuestStatusObject>& object : List<Handle<QuestStatusObject>>(m_sObjectList))
        if (object) object->UpdateObject(list);
    // Without bFadeIn the curtain is left down when the routine ends.
    if (bFadeIn) {
        LoadingManager::Disable(kFadeSec);
        while (!LoadingManager::IsEnd()) co_await NextFrame{};
    }
    // Cleared last, so IsEndUpdate turns true only once a requested lift of the curtain is over.
    m_sCoroutine = nullptr;
}
