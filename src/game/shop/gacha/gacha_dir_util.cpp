/*
 * Turns drawn results into the indices and kinds that the presentation runs on: the result kind,
 * and from it the swirl, its sound and the gem, while the card effect and the opening's ring come
 * from the result itself. The functions keep no state, but GetResultKind picks at random between
 * an ordinary and a certain kind.
 */
#include "game/shop/gacha/gacha_dir_util.h"

#include <map>

#include "game/core/rules/game_util.h"
#include "game/net/schema/make_chara_data.h"
#include "game/shop/gacha/probability_calclator.h"

namespace {

using enum EGachaResultKind;

// The weights are entered ordinary kind first: the order decides a pick at the boundary.
EGachaResultKind Certainly(EGachaResultKind ordinary, EGachaResultKind certain) {
    OrderedMap<EGachaResultKind, int> table = OrderedMap<EGachaResultKind, int>::Empty();
    // The two weights add up to 100; a share of 30, for instance, would enter 70 for the ordinary
    // kind and 30 for the certain one.
    table.Add(ordinary, 100 - GachaDirUtil::kCertainSharePercent);
    table.Add(certain, GachaDirUtil::kCertainSharePercent);
    return ProbabilityCalclator::DetermineFromDict(table);
}

const std::map<EQuality, EGachaResultKind> Quality_GachaResultMapForNonCertainItem{
    {EQuality::eNONE, eNORMAL}, {EQuality::eD, eNORMAL}, {EQuality::eC, eNORMAL},  {EQuality::eB, eNORMAL},
    {EQuality::eA, eRARE},      {EQuality::eS, eHRARE},  {EQuality::eMAX, eHRARE},
};

}  // namespace

// Two calls for the same result can differ, so a caller that needs the kind in several places must
// keep the first answer.
EGachaResultKind GachaDirUtil::GetResultKind(const ShopGachaLot::LotResult& result) {
    if (result.IsChara()) return Certainly(eSRARE, eCERTAIN_SRARE);
    const EQuality grade = GameUtil::GetQualityRank(result.QTY);
    if (grade < EQuality::eS) return grade == EQuality::eA ? eRARE : eNORMAL;
    return Certainly(eHRARE, eCERTAIN_HRARE);
}

EGachaResultKind GachaDirUtil::GetResultKindNonCertain(const ShopGachaLot::LotResult& result) {
    if (result.IsChara()) return eSRARE;
    const auto found = Quality_GachaResultMapForNonCertainItem.find(GameUtil::GetQualityRank(result.QTY));
    return found == Quality_GachaResultMapForNonCertainItem.end() ? eNORMAL : found->second;
}

List<EGachaResultKind> GachaDirUtil::GetResultKindList(const List<Ref<ShopGachaLot::LotResult>>& results,
                                                       bool certain) {
    List<EGachaResultKind> kinds = List<EGachaResultKind>::Empty();
    // A null result still takes a place, because GachaDir3D::Play looks kinds up by the index of
    // the result.
    for (const Ref<ShopGachaLot::LotResult>& result : results)
        kinds.Add(!result ? eNORMAL : certain ? GetResultKind(*result) : GetResultKindNonCertain(*result));
    return kinds;
}

int GachaDirUtil::GetEffectKind(const ShopGachaLot::LotResult& result) {
    if (result.IsChara()) return 3;
    // Grade eB is effect 0; a grade ranked below it goes negative, which the card's ShowOnly takes
    // as no effect.
    return static_cast<int>(GameUtil::GetQualityRank(result.QTY)) - static_cast<int>(EQuality::eB);
}

int GachaDirUtil::GetUzuKind(EGachaResultKind kind) {
    switch (kind) {
        case eRARE:
        case eCERTAIN_RARE: return 1;
        case eHRARE:
        case eSRARE:
        case eCERTAIN_HRARE:
        case eCERTAIN_SRARE: return 2;
        default: return 0;
    }
}

eSoundID GachaDirUtil::GetUzuSound(int uzuKind) {
    // Relies on the sounds for swirls 0, 1 and 2 following one another from menu_038 in the enum.
    return static_cast<eSoundID>(static_cast<int>(eSoundID::menu_038) + uzuKind);
}

int GachaDirUtil::GetGemModel(EGachaResultKind kind) {
    switch (kind) {
        case eRARE: return 1;
        case eHRARE: return 2;
        case eSRARE: return 3;
        // Certain kinds land here too, so the opening does not give them away: eCERTAIN_SRARE gets
        // gem 0, though its swirl is 2.
        default: return 0;
    }
}

int GachaDirUtil::GetRingKind(const List<Ref<ShopGachaLot::LotResult>>& results) {
    int ring = 0;
    for (const Ref<ShopGachaLot::LotResult>& result : results) {
        if (!result) continue;
        if (result->IsChara()) return 2;
        const EQuality grade = GameUtil::GetQualityRank(result->QTY);
        if (grade >= EQuality::eS) ring = 2;
        // The test on `ring` keeps a later eA from lowering the result: eS then eA stays at 2, eA
        // then eS rises from 1 to 2.
        if (grade == EQuality::eA && ring < 1) ring = 1;
    }
    return ring;
}

bool GachaDirUtil::IsRare(const ShopGachaLot::LotResult& result) {
    return GameUtil::GetQualityRank(result.QTY) == EQuality::eS;
}
