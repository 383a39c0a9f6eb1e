// The skill gauges: a row for each party member the local player owns, with its face and two skill slots whose SP
// fills over the battle's time. A full slot reserves its skill with a tap, through a room call; the tactics may reserve
// by themselves; and on the client that owns the battle the enemies' SP grows by the same rule.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/list.h"
#include "engine/base/math.h"
#include "engine/base/ref.h"
#include "engine/scene/routine.h"
#include "game/ui/ui_base.h"

class MultiPlay_BattleData;
class MultiPlay_BattleCharaData;
class MultiPlay_BattleMemberData;
class MultiPlay_CharaMemberData;
class MultiPlay_EnemyMemberData;
class ProgressBar;
class Picture;
class Grid;
class UITweenReset;
struct ActiveSkill;
struct BattleCharaData;

class BattleSkillGaugeListItem : public UIBase {
public:
    enum class ESkillGaugeStep { Accept, ReserveWait, Reserve, CancelWait, WaitMoment };
    static constexpr int kPendingLimit = 4;
    static constexpr const char* kBalloon = "Game/UI/BattleArea/BA_Item_Info_Wid_Tween";

    // The parts of the skill button.
    struct SkillObject {
        Handle<SceneObject> mainObj;
        Handle<SceneObject> noneObj;
        Handle<SceneObject> maxObj;
        Handle<SceneObject> efcTap;
        Handle<SceneObject> gaugeRec;
        Handle<Picture> color;
    };

    void Init(Ref<MultiPlay_BattleMemberData> memberData, int index);
    // `places` counts the changes of the records' places as the manager saw them this frame; 0 looks everything up.
    void UpdateMe(uint64_t places = 0);
    void DidTapSkill(bool autoTap);
    void OnTap() { DidTapSkill(false); }
    void DidTapSkillOut(int memberID, int index);
    void ChangeStep(ESkillGaugeStep step, int memberID, int index);
    ESkillGaugeStep GetStep() const { return m_step; }
    Ref<MultiPlay_BattleMemberData> GetMember() const { return m_memberData; }
    const Ref<ActiveSkill>& Skill() const { return m_skill; }
    int Index() const { return m_index; }
    void SPChange(int memberID);
    Routine Accept();
    Routine WaitMoment();
    void DidLongTapSkill();
    void ClearLongTapSkill();
    void OnOutFinished();
    std::string GetSkillText() const;
    static std::string GetSkillText(const ActiveSkill& skill);
    const SkillObject& Parts() const { return skillObj; }
    Handle<SceneObject> Balloon() const { return m_longTapObj; }

    // Set up in the template.
    Handle<ProgressBar> m_slider;
    Handle<SceneObject> m_button;
    Handle<SceneObject> m_longTapParentObj;
    Color m_defaultColor = Color::White();
    Color m_grayColor = Color::FromRgb(0x7a7a7a);

private:
    // What the update reads of the member through lookups: the records that hold its SP, whether it stands, is
    // petrified or barred from skills. Kept while no record's other values, no record's place and no state table
    // changed; the SP are floats, which the records do not count, and are read from the kept record each time.
    struct Looked {
        int64_t records = -1;
        uint64_t places = 0;
        std::shared_ptr<void> states, effects;
        Ref<MultiPlay_CharaMemberData> chara;
        Ref<MultiPlay_EnemyMemberData> enemy;
        bool active = false;
        bool stone = false;
        bool banned = false;
    };
    const Looked& LookUp();

    float& ShownSP();
    float ShownMax() const;
    float RecordSP();
    float& TakenSP();
    float& PlusSP();
    void ShowGrey();
    void SyncWithRecord();
    void GainSP();
    bool HeldByLesson() const;
    void UseByTactics();
    bool FollowCurrentBattle();
    void ShowStep();

    ESkillGaugeStep m_step = ESkillGaugeStep::Accept;
    Ref<MultiPlay_BattleData> m_battleData;
    Ref<MultiPlay_BattleMemberData> m_memberData;
    Ref<MultiPlay_BattleCharaData> m_charaData;
    Ref<BattleCharaData> m_battleCharaData;
    int m_index = 0;
    Ref<ActiveSkill> m_skill;
    int m_beforeTurn = 0;
    float m_spAddRate = 1;
    float m_SP0 = 0, m_SP1 = 0;
    float m_plusSP0 = 0, m_plusSP1 = 0;
    bool m_plusSPFlag = true;
    SkillObject skillObj;
    Handle<SceneObject> m_longTapObj;
    Handle<UITweenReset> m_longTapOuttweens;
    Looked m_looked;
    // The manager's count during an update, else 0.
    uint64_t m_places = 0;
};

// The SP of one enemy, grown on the client that owns the battle.
class BattleSkillGaugeListItemEnemy {
public:
    void Init(Ref<MultiPlay_BattleMemberData> member);
    void UpdateMe(float delta);

private:
    Ref<MultiPlay_BattleData> m_battleData;
    Ref<MultiPlay_BattleMemberData> m_memberData;
    List<Ref<ActiveSkill>> m_skillList = List<Ref<ActiveSkill>>::Empty();
    int m_beforeTurn = 0;
    float m_spAddRate = 1;
};

class BattleSkillGaugeManager : public Component {
public:
    using ESkillGaugeStep = BattleSkillGaugeListItem::ESkillGaugeStep;

    // The HUD's gauges; empty outside a battle.
    static Handle<BattleSkillGaugeManager> GetInst();
    // Each skill gauge of that member refreshes, on the battle HUD.
    static void SPChange(int memberID);
    void SPChangeAll(int memberID);

    void AddSkillGauge(Ref<MultiPlay_BattleMemberData> memberData);
    void AddSkillGaugeEnemy(Ref<MultiPlay_BattleMemberData> member);
    void ClearSkillGauge(bool flag);
    void ClearSkillGauge();
    void DidTapSkill(int memberID, int skillListID);
    void ChangeStep(ESkillGaugeStep step, int memberID, int skillListID);
    // The first slot, in creation order, whose reservation is recorded.
    Handle<BattleSkillGaugeListItem> GetReserveSkill() const;
    const List<Handle<SceneObject>>& Rows() const { return GaugeArray; }
    const List<Handle<BattleSkillGaugeListItem>>& Items() const { return GaugeItemArray; }

    Handle<SceneObject> m_gaugePrefab;

protected:
    void OnUpdate() override;

private:
    // The records' places in the last frame, and how often they changed.
    std::vector<intptr_t> m_places, m_lastPlaces;
    uint64_t m_placesChanges = 1;

    Handle<Grid> SkillGaugeRoot;
    List<Handle<SceneObject>> GaugeArray = List<Handle<SceneObject>>::Empty();
    List<Handle<BattleSkillGaugeListItem>> GaugeItemArray = List<Handle<BattleSkillGaugeListItem>>::Empty();
    List<Ref<BattleSkillGaugeListItemEnemy>> GaugeItemEnemyList = List<Ref<BattleSkillGaugeListItemEnemy>>::Empty();
};
