/*
 * Keeps one equipment set in three forms: named slots with numbered accessory records, a flat
 * array in EEquipPart order, and a flat map of keys and values. Get and Set reach a single slot
 * through Slot, which first fills in missing accessory records. The array and map forms work on
 * the records as they are. Accessories are matched by their NO and not by their place in AC.
 */
#include "game/net/schema/equipment.h"

#include <string>

#include "engine/base/copy.h"

namespace {

constexpr int kAccessorySlots = 3;
constexpr int kFirstAccessoryPart = static_cast<int>(EEquipPart::eACC1);

Ref<EquipData::Accessory> FindAccessory(const EquipData& set, int no) {
    return set.AC.Find([no](const auto& accessory) { return accessory && accessory->NO == no; });
}

// Null for an unknown part or a missing accessory.
int64_t* Slot(EquipData& set, EEquipPart part) {
    set.InitAccessory();
    switch (part) {
        case EEquipPart::eWEAPON: return &set.WR;
        case EEquipPart::eSHILED: return &set.WL;
        case EEquipPart::eHELM: return &set.HD;
        case EEquipPart::eARMOR: return &set.BD;
        case EEquipPart::eACC1:
        case EEquipPart::eACC2:
        case EEquipPart::eACC3: {
            // Accessory numbers start at 1 and eACC1 is 4, so eACC2 gives 5 - 4 + 1 = 2.
            const auto accessory = FindAccessory(set, static_cast<int>(part) - kFirstAccessoryPart + 1);
            return accessory ? &accessory->ID : nullptr;
        }
        default: return nullptr;
    }
}

}  // namespace

int64_t EquipData::Get(EEquipPart part) {
    const int64_t* slot = Slot(*this, part);
    return slot ? *slot : 0;
}

void EquipData::Set(EEquipPart part, int64_t id) {
    if (int64_t* slot = Slot(*this, part)) *slot = id;
}

void EquipData::InitAccessory() {
    if (AC.Count() >= kAccessorySlots) return;
    // A set that holds only number 2 ends up in the order 2, 1, 3.
    for (int no = 1; no <= kAccessorySlots; ++no)
        if (!FindAccessory(*this, no)) AC.Add(MakeRef(Accessory{.NO = no}));
}

List<int64_t> EquipData::GetArray() const {
    List<int64_t> ids{WR, WL, HD, BD, 0, 0, 0};
    for (const Ref<Accessory>& accessory : AC)
        if (accessory && accessory->ID > 0 && accessory->NO >= 1 && accessory->NO <= kAccessorySlots)
            ids[kFirstAccessoryPart + accessory->NO - 1] = accessory->ID;
    return ids;
}

void EquipData::SetArray(List<int64_t> ids) {
    if (ids.IsNull()) ids = List<int64_t>::Filled(static_cast<int>(EEquipPart::eNUM));
    WR = ids[0];
    WL = ids[1];
    HD = ids[2];
    BD = ids[3];
    AC.Clear();
    // The count is read before the record is added, so ids[4] gets number 1. With just four ids AC
    // stays empty until Get or Set fills it.
    for (int i = kFirstAccessoryPart; i < ids.Count(); ++i) AC.Add(MakeRef(Accessory{AC.Count() + 1, ids[i]}));
}

Ref<EquipData> EquipData::Clone() const {
    return MakeRef(*this);
}

Ref<EquipData> EquipData::DeepCopy() const {
    return MakeRef(::DeepCopy(*this));
}

ValueMap EquipData::ToDictionary(const Ref<EquipData>& data) {
    if (!data) return {};
    ValueMap map{{"HD", data->HD}, {"WR", data->WR}, {"WL", data->WL}, {"BD", data->BD}};
    for (int position = 0; const Ref<Accessory>& accessory : data->AC) {
        if (!accessory) continue;
        // The suffix counts only the records written, so a null record leaves no gap.
        // FromDictionary stops at the first missing suffix and would lose everything after one.
        const std::string suffix = std::to_string(position++);
        map["AC_NO" + suffix] = accessory->NO;
        map["AC_ID" + suffix] = accessory->ID;
    }
    map["HD_V"] = data->HD_V;
    map["SD_V"] = data->SD_V;
    return map;
}

Ref<EquipData> EquipData::FromDictionary(const ValueMap& map) {
    if (map.IsNull()) return nullptr;
    // The map comes from another player: a value that does not convert counts as absent.
    const auto data = MakeRef<EquipData>();
    data->HD = map.At("HD").ToLong().value_or(0);
    data->WR = map.At("WR").ToLong().value_or(0);
    data->WL = map.At("WL").ToLong().value_or(0);
    data->BD = map.At("BD").ToLong().value_or(0);
    for (;;) {
        // The number of records read so far is also the next suffix.
        const std::string suffix = std::to_string(data->AC.Count());
        const std::optional<int> no = map.At("AC_NO" + suffix).ToInt();
        const std::optional<int64_t> id = map.At("AC_ID" + suffix).ToLong();
        if (!no || !id) break;
        data->AC.Add(MakeRef(Accessory{*no, *id}));
    }
    // Falls back to the default of 1, so a map without the switch leaves the part shown.
    data->HD_V = map.At("HD_V").ToInt().value_or(data->HD_V);
    data->SD_V = map.At("SD_V").ToInt().value_or(data->SD_V);
    return data;
}
