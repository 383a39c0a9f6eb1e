/*
 * Answers questions about enemies from their table: stats at a level, model measures, names and
 * image paths, and the score rules of advent battles. Stats build on the character curves, with
 * experience and elements added. Model lookups go from kind number to kind name to model, and fall
 * back to fixed values when that chain breaks.
 */
#include "game/assets/master/master_enemy.h"

#include "game/core/util/ui_define.h"
#include "game/tutorial/tutorial_manager.h"

namespace {

constexpr Vec3 kDefaultHitPosition{0, 0.5f, 0.5f};

}  // namespace

Ref<CharaSpec> EnemyParam::GetParam(int lv) const {
    if (!SPEC) return nullptr;
    // The character curves know nothing of EXP, so it is filled in here; without a curve it keeps
    // the CharaSpec default.
    const Ref<CharaSpec> param = SPEC->GetParam(lv);
    if (SPEC->EXP) param->EXP = SPEC->EXP->GetValue(lv);
    // Shared, not copied: a change to the result's elements would change this table row.
    if (ELM) param->ELM = ELM;
    return param;
}

Ref<CharaSpec> EnemyInfo::GetParam(int lv) const {
    return sParam ? sParam->GetParam(lv) : nullptr;
}

EElement EnemyInfo::GetWeakElement() const {
    return sParam && sParam->ELM ? sParam->ELM->GetWeakElement() : EElement::eNONE;
}

float EnemyInfo::GetViewRadius() const {
    return Tutorial::IsDone(eTutorial::Main12_QuestClear) ? fViewRadius : 0;
}

std::string EnemyInfo::GetTexPath() const {
    return UIDefine::GetEnemeyImagePath(static_cast<int>(eKind), iCategory);
}

std::string EnemyInfo::GetIconPath() const {
    return UIDefine::GetEnemeyIconPath(static_cast<int>(eKind), iCategory);
}

Ref<EnemyInfo> MasterEnemy::Find(int eKind, int iCategory) const {
    return m_vList.Find(
        [&](const Ref<EnemyInfo>& row) { return row->eKind == eEnemyKind{eKind} && row->iCategory == iCategory; });
}

bool MasterEnemy::IsExistKind(int eKind) const {
    return m_vList.Exists([&](const Ref<EnemyInfo>& row) { return row->eKind == eEnemyKind{eKind}; });
}

std::string MasterEnemy::GetKindName(int eKind) const {
    const Ref<EnemyKindInfo> kind = FindKind(eKind);
    return kind ? kind->strName : "不明";
}

Vec3 MasterEnemy::GetHitPosition(int enemyKind, int enemySubId) const {
    const Ref<EnemyModelInfo> model = FindModel(enemyKind, enemySubId);
    // The radius goes into z, so the point lies in front of the enemy's centre line, not on it.
    return model ? Vec3(0, model->fHitHigh, model->fHitRadius) : kDefaultHitPosition;
}

float MasterEnemy::GetEffectSize(int enemyKind, int enemySubId) const {
    const Ref<EnemyModelInfo> model = FindModel(enemyKind, enemySubId);
    return model ? model->fEffectSize : 1;
}

Ref<EnemyKindInfo> MasterEnemy::FindKind(int eKind) const {
    return KindList.Find([&](const Ref<EnemyKindInfo>& kind) { return kind->iKind == eKind; });
}

// The variant's own model, or else the first of its kind.
Ref<EnemyModelInfo> MasterEnemy::FindModel(int enemyKind, int enemySubId) const {
    const Ref<EnemyKindInfo> kind = FindKind(enemyKind);
    if (!kind) return nullptr;
    // Models are tied to kinds by name, not number. If the names in the two lists differ, the kind
    // has no model and the callers use their defaults.
    const auto models =
        ModelList.FindAll([&](const Ref<EnemyModelInfo>& model) { return model->sName == kind->strName; });
    const auto variant = models.Find([&](const Ref<EnemyModelInfo>& model) { return model->iCategory == enemySubId; });
    // With models of category 1 and 2 in that order, sub id 2 gets the second and sub id 7 the
    // first.
    return variant ? variant : models.At(0);
}

Rows<AdventBattleScore> MasterAdventBattle::FindAdventBattleScore(int id, int df, EBattleScoreKind kind) const {
    for (const Ref<AdventEvent>& event : RankingList) {
        if (event->ID != id) continue;
        const Ref<AdventBattle> battle =
            event->EnemyList.Find([&](const Ref<AdventBattle>& entry) { return entry->DF == df; });
        // The search goes on, so a later event with the same ID can still supply the battle.
        if (!battle) continue;
        // The first battle found settles the answer, even if it has no score of the wanted kind.
        return battle->ScoreList.FindAll([&](const Ref<AdventBattleScore>& score) {
            return kind == EBattleScoreKind::eNONE || score->eKind == kind;
        });
    }
    return nullptr;
}
