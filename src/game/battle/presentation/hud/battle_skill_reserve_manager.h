// The reservation queue: every pending skill and item reservation of the battle, of every player, in the order the
// engine carries them out (skills, then items), with a mark on the one that comes next.
#pragma once

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "game/ui/ui_base.h"

class MultiPlay_BattleData;
class MultiPlay_BattleCharaData;
class MultiPlay_BattleMemberData;
class Grid;

class BattleSkillReserveItem : public UIBase {
public:
    void Init(Ref<MultiPlay_BattleData> battle, Ref<MultiPlay_BattleMemberData> memberData, int skillListNo,
              int interruptIndex);
    void Init(Ref<MultiPlay_BattleData> battle, Ref<MultiPlay_BattleCharaData> charaData, int df, int itemListId);
    void Delete();
    void OnFinished();
    int GetMemberUniqueID() const;
    int GetCharaID() const;
    int GetSkillIndex() const { return m_skillIndex; }
    int GetInterruptIndex() const { return m_interruptIndex; }
    bool IsSkill() const { return isSkill; }
    // An item reservation that nobody of its party can use, taken back at once: hidden until the driver removes it.
    bool IsWithdrawn() const { return m_withdrawn; }
    // Carried out or taken back, sliding away: it keeps its row until it has gone.
    bool IsLeaving() const { return m_leaving; }
    Handle<SceneObject> NextMark() const { return nextObj; }

private:
    Ref<MultiPlay_BattleData> m_battleData;
    Ref<MultiPlay_BattleMemberData> m_memberData;
    Ref<MultiPlay_BattleCharaData> m_charaData;
    Handle<SceneObject> nextObj;
    bool isSkill = false;
    int m_skillIndex = 0;
    int m_interruptIndex = 0;
    bool m_withdrawn = false;
    bool m_leaving = false;
};

class BattleSkillReserveManager : public Component {
public:
    static constexpr const char* kEntry = "Game/UI/BattleArea/Skill_Rec_Info";
    static constexpr int kItemNames = 1000;
    // The rows that the room between the tactics and the skill gauges holds at the template's spacing.
    static constexpr int kRoomyRows = 4;
    // The rows shown at most, closed up into that room; those after them wait out of sight until the ones before are
    // carried out, where more rows closed up further covered each other's icons and names.
    static constexpr int kShownRows = 5;

    int SkillCount = 0;
    int ItemCount = 0;

    void Init();
    void AddReserveSkill(Ref<MultiPlay_BattleMemberData> memberData, int skillListNo, int interruptIndex);
    void AddReserveItem(Ref<MultiPlay_BattleCharaData> charaData, int df, int itemListId);
    void CancelReserveSkill(Ref<MultiPlay_BattleMemberData> memberData, int skillIndex, int interruptIndex);
    void CancelReserveItem(Ref<MultiPlay_BattleCharaData> charaData);
    void DeleteReserve();
    void DeleteAllReserve();
    void NextMarkUpdate();
    const List<Handle<SceneObject>>& Entries() const { return ReserveUiList; }
    // Lays the rows out again, as when an entry that slid away has gone.
    void Relay();

private:
    Handle<SceneObject> MakeEntry(int name);
    void Remove(int index);

    Ref<MultiPlay_BattleData> m_battleData;
    List<Handle<SceneObject>> ReserveUiList = List<Handle<SceneObject>>::Empty();
    int count = 0;
    float m_rowHeight = 0;  // the template's
};
