// TrainingLevel: a character's level and level cap with a bar of the experience within the level, and, while potions
// are chosen, the level that they would reach with a second bar and an arrow between the two.
#pragma once

#include "engine/scene/component.h"
#include "game/net/schema/inventory.h"

class Label;
class ProgressBar;
struct CharaStatus;
struct EXPTable;

class TrainingLevel : public Component {
public:
    void Init(int df, Ref<CharaStatus> stat);
    // Null or empty shows the state without a gain.
    void Prediction(const InventoryList::Items& feeds);
    int NextLv() const { return m_iNextLv; }
    static int GetEXP(const InventoryInfo& feed);
    // The strongest potions that are not favourites, until the cap's level begins, at most 20.
    InventoryList::Items GetRecommend(const InventoryList::Items& feeds) const;

    Handle<Label> m_sNow;
    Handle<Label> m_sNext;
    Handle<Label> m_sNextEXP;
    Handle<SceneObject> m_goNextArrow;
    Handle<Label> m_sNowLevelCap;
    Handle<Label> m_sNextLevelCap;
    Handle<ProgressBar> m_sNowValue;
    Handle<ProgressBar> m_sNextValue;

private:
    Ref<EXPTable> RowOfLevel(int lv) const;
    Ref<EXPTable> RowOfExperience(int64_t x) const;
    void ShowPrediction(bool shown) const;

    List<Ref<EXPTable>> m_vEXPTable;
    Ref<CharaStatus> m_sStatus;
    int m_iNextLv = 0;
};
