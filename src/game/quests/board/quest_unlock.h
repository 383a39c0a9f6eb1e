// The titles that a locked main quest asks for: one row each, with the title's picture, a pip for every step the
// title needs and a mark once the player has reached it.
#pragma once

#include "engine/base/callback.h"
#include "game/assets/master/master_quest.h"
#include "game/ui/widgets/ui_list_view_base.h"

class Label;
class Picture;
class Sprite;
struct DegreeMissionInfo;

// One required title and the player's steps towards it.
class QuestUnlockCondition : public Component {
public:
    void Init(const Ref<MasterQuestInfo::UnlockTitle>& title, const List<Ref<DegreeMissionInfo>>& progress, bool next);
    // Shows `max` pips, the first `now` of them lit.
    void InitProgress(int now, int max);

    static constexpr Color kReachedPip = Color::FromRgb(0xff3c55);

protected:
    Handle<Picture> m_txFaceIcon;
    Handle<Picture> m_txDegreeIcon;
    Handle<SceneObject> m_goNextLine;
    Handle<Sprite> m_sProgressMark;
    Handle<SceneObject> m_goClearMark;
};

// A row of the detail pane's list: the title's name, what earns it and a button to the title's mission.
class QuestUnlockBar : public QuestUnlockCondition {
public:
    void Init(const Ref<MasterQuestInfo::UnlockTitle>& title, const List<Ref<DegreeMissionInfo>>& progress);
    // A row with fixed texts.
    void Init(std::string name, std::string desc);
    // The player's progress towards the title; null when there is none.
    const Ref<DegreeMissionInfo>& Info() const { return m_sProgress; }

    void OnDetail();

    // The suffix of the info line for a title kind.
    static std::string KindText(int typ);

private:
    Handle<Label> m_sInfo;
    Handle<Label> m_sName;
    Handle<Label> m_sDetail;
    Handle<SceneObject> m_goDetailButton;
    Ref<DegreeMissionInfo> m_sProgress;
};

class QuestUnlockConditionList : public UIListViewBase<QuestUnlockBar> {
public:
    void Init(const Ref<MasterQuestInfo>& master, const List<Ref<DegreeMissionInfo>>& progress);
    // The detail button of a row.
    void SetDetailEvent(Callback<Handle<QuestUnlockBar>> ev) { m_sOnDetail = std::move(ev); }
    void OnDetail(Handle<QuestUnlockBar> bar) {
        if (m_sOnDetail) m_sOnDetail(bar);
    }

private:
    Callback<Handle<QuestUnlockBar>> m_sOnDetail;
};
