// The tables of what lasts over the turns of a battle: ailments, buffs and debuffs, and zones.
#pragma once

#include "game/assets/master/master_data.h"
#include "game/assets/master/master_list_base.h"
#include "game/battle/engine/battle_kinds.h"

// Wraps a single id in an object. The lists of AbnormalState whose names end in J are made of
// these, beside the plain int lists.
struct IdBean {
    int id = 0;
    FIELDS(id)
};

// The id alone decides the class of a state, as the checks at the end show, so a new row must take
// its id from the right range.
struct AbnormalState : MasterRecordIdBase {
    Text name;
    int turn = 0;
    List<int> effectlist = List<int>::Empty();
    List<int> strongStatelist = List<int>::Empty();
    List<int> weakStatelist = List<int>::Empty();
    bool naturalheal = false;
    Text icon;
    Text telop;  // {0} is the member's name
    // A compound state grants between skillLow and skillHigh states drawn from stateList.
    int skillLow = 0;
    int skillHigh = 0;
    List<int> stateList = List<int>::Empty();
    // Unlike the int lists above, the J lists are not set to Empty here.
    Rows<IdBean> effectListJ;
    Rows<IdBean> familyStateListJ;
    Rows<IdBean> stateListJ;
    DERIVED_FIELDS(MasterRecordIdBase, name, turn, effectlist, strongStatelist, weakStatelist, naturalheal, icon, telop,
                   skillLow, skillHigh, stateList, effectListJ, familyStateListJ, stateListJ)

    bool IsAbnormalState() const { return id < static_cast<int>(EAbnormalState::eALL); }
    // Both ends belong to the range, so 3000 is still a buff and 3001 is the first debuff.
    bool IsBuff() const { return id >= 2001 && id <= 3000; }
    bool IsDebuff() const { return id >= 3001 && id <= 4000; }
};

struct MasterAbnormalState : MasterListBase<AbnormalState> {
    // The ailments alone.
    Rows<AbnormalState> AbnormalStateList() const {
        // The list is built anew by each call, but its entries are the table's own rows.
        return m_vList.FindAll([](const Ref<AbnormalState>& state) { return state->IsAbnormalState(); });
    }
};

struct AbnormalStateEffect : MasterRecordIdBase {
    Text name;
    int group = 0;
    // The field list below uses the same spelling, so both must be renamed together.
    EAbnormalStateTarget trarget{};
    float value = 0;
    DERIVED_FIELDS(MasterRecordIdBase, name, group, trarget, value)
};

struct MasterAbnormalStateEffect : MasterListBase<AbnormalStateEffect> {};

// A zone has no GetMapKey, which the keyed tables need, so zones are kept in a plain list and
// found by walking it.
struct Zone {
    int id = 0;
    Text name;
    List<int> effectlist = List<int>::Empty();
    Text effect;
    List<int> strongZonelist = List<int>::Empty();
    List<int> weakZonelist = List<int>::Empty();
    FIELDS(id, name, effectlist, effect, strongZonelist, weakZonelist)
};

struct MasterZone : MasterPlainList<Zone> {
    Ref<Zone> Find(int id) const { return FindBy(&Zone::id, id); }
};

struct ZoneEffect {
    int id = 0;
    Text name;
    EZoneEffect effect{};
    float value = 0;
    int element = 0;
    FIELDS(id, name, effect, value, element)
};

struct MasterZoneEffect : MasterPlainList<ZoneEffect> {
    Ref<ZoneEffect> Find(int id) const { return FindBy(&ZoneEffect::id, id); }
};
