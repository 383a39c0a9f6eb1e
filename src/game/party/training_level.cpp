/*
 * Shows where a character's experience stands inside its level and previews what chosen potions
 * would add. Init stores the status and loads the experience table that Prediction and
 * GetRecommend read, so it has to come first. Prediction sums the potions with GetEXP, finds the
 * table row that the total falls in and redraws both bars from it, stopping at the level cap.
 * GetRecommend picks potions from the same figures without touching the display.
 */
#include "game/party/training_level.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/toggle.h"
#include "game/assets/master/master_chara.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/items/sort/sort_util.h"
#include "game/net/schema/chara.h"

COMPONENT(TrainingLevel, Component,
          FIELDS(m_sNow, m_sNext, m_sNextEXP, m_goNextArrow, m_sNowLevelCap, m_sNextLevelCap, m_sNowValue,
                 m_sNextValue))

namespace {

constexpr int kMostPotions = 20;
constexpr const char* kNone = "---";
constexpr const char* kRise = "[04FFC0FF]";

// The filled share of one level: with MIN 100 and MAX 300, experience 150 gives 50 / 200 = 0.25. A
// row without a span counts as full, which also avoids dividing by zero.
float Progress(int64_t x, const EXPTable& row) {
    const float done = static_cast<float>(x - row.MIN), span = static_cast<float>(row.MAX - row.MIN);
    return span > 0 ? done / span : 1.0f;
}

void Set(const Handle<ProgressBar>& bar, float value) {
    if (bar) bar->SetValue(std::clamp(value, 0.0f, 1.0f), Notify::No);
}

}  // namespace

// The value of the first skill of the set that the potion's quality reaches.
int TrainingLevel::GetEXP(const InventoryInfo& feed) {
    const Ref<MasterItem> row = MasterData::Item->Find(feed.DF);
    const auto skills = row ? row->GetSkill(feed.QTY) : nullptr;
    return skills && !skills->SKILL.empty() ? skills->SKILL[0]->VAL : 0;
}

Ref<EXPTable> TrainingLevel::RowOfLevel(int lv) const {
    return m_vEXPTable.Find([lv](const Ref<EXPTable>& row) { return row->LV == lv; });
}

Ref<EXPTable> TrainingLevel::RowOfExperience(int64_t x) const {
    // MAX is exclusive: with rows 0-100 and 100-300, experience 100 belongs to the second.
    return m_vEXPTable.Find([x](const Ref<EXPTable>& row) { return row->MIN <= x && x < row->MAX; });
}

void TrainingLevel::ShowPrediction(bool shown) const {
    m_sNextLevelCap->Object()->SetActive(shown);
    m_sNext->Object()->SetActive(shown);
    m_goNextArrow->SetActive(shown);
}

void TrainingLevel::Init(int df, Ref<CharaStatus> stat) {
    m_sStatus = std::move(stat);
    m_iNextLv = m_sStatus->LV;
    m_vEXPTable = MasterChara::GetEXPTable(df);
    const Ref<EXPTable> row = RowOfLevel(m_sStatus->LV);
    m_sNowLevelCap->text = "/" + std::to_string(m_sStatus->LVCAP);
    m_sNextLevelCap->text = m_sNowLevelCap->text;
    m_sNow->text = std::to_string(m_sStatus->LV);
    Set(m_sNowValue, row ? Progress(m_sStatus->EXP, *row) : 0);
    m_sNextEXP->text = row ? std::to_string(row->MAX - m_sStatus->EXP) : kNone;
    ShowPrediction(false);
    Set(m_sNextValue, 0);
    m_sNextValue->Object()->SetActive(false);
    // At the cap, or without a table row, this overrides the values set above: a full bar and no
    // remaining amount.
    if (!row || row->LV >= m_sStatus->LVCAP) {
        Set(m_sNowValue, 1);
        Set(m_sNextValue, 0);
        m_sNextEXP->text = kNone;
    }
}

void TrainingLevel::Prediction(const InventoryList::Items& feeds) {
    if (!m_sStatus) return;
    const CharaStatus& status = *m_sStatus;
    int sum = 0;
    for (const Ref<InventoryInfo>& feed : feeds) sum += GetEXP(*feed);
    if (status.LV == status.LVCAP) {
        m_iNextLv = status.LV;
        sum = 0;
    }
    const int x = status.EXP + sum;
    const Ref<EXPTable> current = RowOfLevel(status.LV);
    Ref<EXPTable> result = RowOfExperience(x);
    // No row holds the total, for instance past the table's last MAX. The present level's row
    // stands in, and rest may then be zero or less, hence the check before it is printed.
    if (!result) {
        Log::Problem("結果のレベルテーブルが見つからない ");
        result = current;
    }
    if (!result) return;
    const int64_t rest = result->MAX - x;
    m_sNextValue->Object()->SetActive(true);
    Set(m_sNextValue, Progress(x, *result));
    // Within one level both bars share a scale: in a row 100-300 with experience 150, potions
    // worth 60 give 0.25 and 0.55, with 90 left. Once the level changes, the first bar is emptied,
    // because the second is measured in the new row.
    if (result->LV == status.LV) {
        m_sNextEXP->text = rest > 0 ? std::to_string(rest) : kNone;
        Set(m_sNowValue, current ? Progress(status.EXP, *current) : 0);
        ShowPrediction(false);
    } else {
        m_sNextEXP->text = std::to_string(rest);
        Set(m_sNowValue, 0);
        ShowPrediction(true);
    }
    m_sNext->text = (result->LV != status.LV ? kRise : "") + std::to_string(result->LV);
    m_sNextLevelCap->text = "/" + std::to_string(status.LVCAP);
    m_iNextLv = result->LV;
    // The preview stops at the cap: with a cap of 40 and experience reaching the row of level 42,
    // the label and NextLv give 40.
    if (result->LV >= status.LVCAP) {
        m_iNextLv = status.LVCAP;
        Set(m_sNowValue, 1);
        Set(m_sNextValue, 0);
        m_sNext->text = (status.LVCAP != status.LV ? kRise : "") + std::to_string(status.LVCAP);
        m_sNextEXP->text = kNone;
    }
}

InventoryList::Items TrainingLevel::GetRecommend(const InventoryList::Items& feeds) const {
    InventoryList::Items taken = InventoryList::Items::Empty();
    if (!m_sStatus || m_sStatus->LV >= m_sStatus->LVCAP) return taken;
    InventoryList::Items sorted = SortUtil::GetSortingItemList(ESortKind::ePOTION, feeds, EOrder::eDESC);
    sorted.RemoveAll([](const Ref<InventoryInfo>& item) { return item->HLD > 0; });
    const Ref<EXPTable> cap = RowOfLevel(m_sStatus->LVCAP);
    const int64_t target = cap ? cap->MIN : 0;
    int64_t x = m_sStatus->EXP;
    for (int i = 0; i < std::min(kMostPotions, sorted.Count()); ++i) {
        taken.Add(sorted[i]);
        x += GetEXP(*sorted[i]);
        // Checked after adding, so the potion that crosses the target is included: from 900
        // towards 1000, potions of 60 give 960, then 1020, and two are taken.
        if (x >= target) break;
    }
    return taken;
}
