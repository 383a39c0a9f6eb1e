/*
 * Fills favourite slots with a numbered default name and an empty set.
 */
#include "game/messages/party/party_equipment.h"

// Slot 3 is named "セット3"; CHARA_DF stays 0.
EquipFavoSlot::EquipFavoSlot(int no) : FAV_NAME("セット" + std::to_string(no)), NO(no) {}

EquipFavoInfo::EquipFavoInfo(int no) : EquipFavoSlot(no), FAV_EQUIP(MakeRef<EquipData>()) {}

EquipFavoSubInfo::EquipFavoSubInfo(int no) : EquipFavoSlot(no), FAV_SUB(List<Ref<SubEquip>>::Empty()) {}
