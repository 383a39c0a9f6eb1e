/*
 * Holds a party member beside its model and battle data; DF and Name read the member on each call
 * and fall back to 0 and a placeholder name when there is none.
 */
#include "game/party/party_chara_data.h"

#include "game/battle/presentation/battle_chara_data.h"
#include "game/net/schema/make_chara_data.h"
#include "game/net/schema/party.h"

PartyCharaData::PartyCharaData(Ref<PartyMember> mem)
    : makeCharaData(MakeRef<MakeCharaData>()),
      battleCharaData(MakeRef<BattleCharaData>()),
      m_memberData(std::move(mem)) {}

PartyCharaData::PartyCharaData(Ref<MakeCharaData> make, Ref<BattleCharaData> battle)
    : makeCharaData(std::move(make)), battleCharaData(std::move(battle)) {}

int PartyCharaData::DF() const {
    return m_memberData ? m_memberData->DF : 0;
}

Text PartyCharaData::Name() const {
    return m_memberData ? m_memberData->NA : "ななしさん";
}
