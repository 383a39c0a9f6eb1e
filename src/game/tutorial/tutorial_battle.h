// The scripted battles of the field tutorial: canned start data and results in place of the server's.
//
//   content/builtin/Tutorial/Battle/TutorialBattle_1_Res.yaml     the BattleStart, as JSON
//   ..._Common                                                     the party's inventory, in a common block
//   ..._Spec                                                       {PT: [stats of each member]}
//   ..._Result                                                     the BattleFinish
#pragma once

#include "engine/base/fields.h"
#include "engine/base/list.h"
#include "engine/base/ref.h"

class MultiPlay_CharaData;
struct BattleFinish;
struct BattleStart;
struct CharaSpec;
struct ResponseDataCommon;

class TutorialBattle {
public:
    // Battle 1000 is the developer's dummy: battle 1 without the stat overrides.
    static constexpr int kDummyBattle = 1000;

    struct SpecList {
        List<Ref<CharaSpec>> PT;
        FIELDS(PT)
    };

    // Which scripted battle the tutorial is at, or 0 for the server's own.
    static int Number();
    // The scripted battle that was started last and has not been finished, or 0. Its steps change the flags that
    // Number reads, so the finish asks this one.
    static int Running() { return s_iRunning; }
    static void SetRunning(int num) { s_iRunning = num; }

    // False when the data cannot make a battle: no start record, no party, no inventory, or overrides that do not
    // match the party.
    bool Init(int num);

    // The canned party takes the place of the player's own in the player's member records for the battle; these keep
    // the records as they were, and give them back once the battle has been left.
    static void KeepParty(const MultiPlay_CharaData& player);
    static void RestoreParty();

    Ref<BattleStart> res;
    Ref<ResponseDataCommon> common;
    Ref<SpecList> spec;

private:
    static inline int s_iRunning = 0;
};

class TutorialBattleResult {
public:
    // False for a number that has no result, or a missing asset.
    bool Init(int num);

    Ref<BattleFinish> res;
};
