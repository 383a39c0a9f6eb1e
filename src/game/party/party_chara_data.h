// PartyCharaData: one party member together with its model description and its battle presentation.
#pragma once

#include "engine/base/ref.h"
#include "engine/base/text.h"

struct BattleCharaData;
struct MakeCharaData;
struct PartyMember;

struct PartyCharaData {
    // With new, empty data.
    explicit PartyCharaData(Ref<PartyMember> mem);
    // Without a member.
    PartyCharaData(Ref<MakeCharaData> make, Ref<BattleCharaData> battle);

    int DF() const;
    Text Name() const;

    Ref<MakeCharaData> makeCharaData;
    Ref<BattleCharaData> battleCharaData;
    Ref<PartyMember> m_memberData;
};
