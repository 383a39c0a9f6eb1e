// How a drawn result is staged: its presentation kind, and the effects, gems, swirls and rings that follow from it.
#pragma once

#include "engine/base/list.h"
#include "game/audiofx/sound_ids.h"
#include "game/messages/home/gacha_lot.h"

enum class EGachaResultKind {
    eNORMAL,
    eRARE,
    eHRARE,
    eSRARE,
    // The certain kinds look ordinary until their certain animation shows the true rarity.
    eCERTAIN_RARE,
    eCERTAIN_HRARE,
    eCERTAIN_SRARE,
};

namespace GachaDirUtil {

constexpr int kCertainSharePercent = 30;

inline bool IsCertain(EGachaResultKind kind) {
    return static_cast<int>(kind) > static_cast<int>(EGachaResultKind::eSRARE);
}

// A fresh draw: 30 % of the characters and of the S and MAX items get a certain presentation.
EGachaResultKind GetResultKind(const ShopGachaLot::LotResult& result);
// A draw that is only settled: never a certain one.
EGachaResultKind GetResultKindNonCertain(const ShopGachaLot::LotResult& result);
List<EGachaResultKind> GetResultKindList(const List<Ref<ShopGachaLot::LotResult>>& results, bool certain);

// 3 for a character, else the quality grade less 3; below 0 no effect shows.
int GetEffectKind(const ShopGachaLot::LotResult& result);
int GetUzuKind(EGachaResultKind kind);
// The swirl's sound, one for each swirl kind.
eSoundID GetUzuSound(int uzuKind);
int GetGemModel(EGachaResultKind kind);
// 2 with a character or an S or MAX item, else 1 with an A item, else 0.
int GetRingKind(const List<Ref<ShopGachaLot::LotResult>>& results);
// Exactly grade S: the results that play the longer entrance.
bool IsRare(const ShopGachaLot::LotResult& result);

}  // namespace GachaDirUtil
