/*
 * Feeds are summed and run through experience tables built from the target's formulas; gauges,
 * stars and stats then show the outcome. Init has to come first, since it stores the target and
 * builds the tables that SetFeed and GetRecommend read. SetFeed replaces the preview before it and
 * returns the price; an empty list restores the plain state. After a server result UpdateInfo
 * starts a routine that shows the gains while m_bPresenting is up, and OnDisable takes the texts
 * and that flag down again if the panel is switched off meanwhile.
 */
#include "game/alchemy/composite_info.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/base/format.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/progress_bar.h"
#include "engine/widgets/sprite.h"
#include "game/alchemy/composite_equip_lv_up.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_item.h"
#include "game/assets/master/master_skill.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/ui_define.h"
#include "game/equipment/equip_marks.h"
#include "game/equipment/equip_param_item.h"
#include "game/equipment/equip_skill_list.h"
#include "game/items/row/item_marks.h"
#include "game/items/sort/respire_filter.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(CompositeLimitbreakMarkIcon, Component, FIELDS(m_goFrame, m_goPrediction, m_goNow, m_sNow, m_sGetAnim))
COMPONENT(CompositeLimitbreakMark, UIListView, FIELDS(m_goPredictionMark))
COMPONENT(CompositeEquipParamList, UIListView)
COMPONENT(CompositeInfoBase, Component)
COMPONENT(CompositeEquipInfo, CompositeInfoBase,
          FIELDS(m_sLevel, m_sQuality, m_txPicture, m_sParam, m_sActiveSkill, m_sSpecialSkill, m_sJobList,
                 m_sLimitbreakMark, m_EquipLvUp, m_sQualityUpDir, m_sLevelUpDir))
COMPONENT(CompositeMaterialInfo, CompositeInfoBase,
          FIELDS(m_sSkillMark, m_txIcon, m_sNowQuality, m_sNextQuality, m_sNowEXP, m_sNextEXP, m_sNextEXPValue,
                 m_sLimitBreak, m_arrowObj, m_TxtQualityUp))

namespace {

constexpr int kMostValue = 100;
// The most feeds that GetRecommend proposes. ciSELECT_MAX of the dialog has the same value, so the
// two have to change together.
constexpr int kMostFeeds = 20;
constexpr double kEtherPerFeedLevel = 100.0;
constexpr const char* kNone = "---";
constexpr const char* kLevelUpColor = "[04FFC0FF]";
constexpr const char* kQualityUpColor = "[FFD800FF]";
constexpr const char* kPlain = "[-]";

using Row = CompositeEquipInfo::LevelInfo;
using Feeds = List<Ref<CompositeMaterial>>;

// How far a value stands within a row, from 0 to 1; 350 in a row from 300 to 400 gives 0.5. A row
// without width counts as full, which also avoids a division by zero.
float Progress(int value, const Row& row) {
    const int span = row.MAX - row.MIN;
    return span > 0 ? Math::Clamp01(static_cast<float>(value - row.MIN) / static_cast<float>(span)) : 1.0f;
}

const Row* RowOf(const std::vector<Row>& table, int lv) {
    const auto it = std::ranges::find(table, lv, &Row::LV);
    return it == table.end() ? nullptr : &*it;
}

// The upper bound is exclusive, so a value on a boundary belongs to the higher row: with rows 0 to
// 100 and 100 to 250, 100 is found in the second. Null if no row holds the value; callers then
// choose one themselves.
const Row* RowHolding(const std::vector<Row>& table, int value) {
    const auto it =
        std::ranges::find_if(table, [value](const Row& row) { return row.MIN <= value && value < row.MAX; });
    return it == table.end() ? nullptr : &*it;
}

// MIN is the total experience at which a level begins, MAX that at which the next one does. Levels
// under `start` can't be looked up. Without a formula, or with a start above 100, the table is
// empty, and callers have to allow for that.
std::vector<Row> TableOf(const Ref<Formula>& coef, int start) {
    std::vector<Row> table;
    if (!coef) return table;
    for (int v = std::max(0, start); v <= kMostValue; ++v)
        table.push_back({v, v == 1 ? 0 : coef->GetValue(v), coef->GetValue(v + 1)});
    return table;
}

void SetActive(const Handle<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const Handle<Label>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetValue(const Handle<ProgressBar>& bar, float value) {
    if (bar) bar->SetValue(value, Notify::No);
}

Ref<MasterItem> MasterOf(int df) {
    return MasterData::Item->Load(df);
}

}  // namespace

// Stars.

void CompositeLimitbreakMarkIcon::Init(bool enable) {
    SetActive(m_goFrame, !enable);
    SetActive(m_goNow, true);
    if (m_sNow) m_sNow->sprite = enable ? "Limit_Break_Mark_02" : "Limit_Break_Mark_01";
    SetActive(m_goPrediction, false);
}

void CompositeLimitbreakMarkIcon::Prediction() {
    SetActive(m_goPrediction, true);
    SetActive(m_goNow, false);
    if (m_goPrediction)
        if (const Handle<UITweenReset> blink = m_goPrediction->Get<UITweenReset>()) blink->ResetTweenForward();
}

void CompositeLimitbreakMarkIcon::Play(bool max) {
    SetActive(m_goPrediction, false);
    SetActive(m_goNow, true);
    if (m_sNow) m_sNow->sprite = max ? "Limit_Break_Mark_02" : "Limit_Break_Mark_01";
    if (m_sGetAnim) m_sGetAnim->ResetTweenForward();
}

void CompositeLimitbreakMark::Init(EQuality rank) {
    Clear();
    for (int i = 0; i < GameUtil::GetQualityStarNum(rank); ++i) GetObject()->Init(rank == EQuality::eMAX);
    Reposition();
    SetActive(m_goPredictionMark, false);
}

// Lays out the stars of the predicted grade, and those beyond the present number blink. With two
// stars now and three predicted below eMAX, two are steady and the third blinks. If eMAX is
// predicted they all blink, since the whole row changes its sprite.
void CompositeLimitbreakMark::PredictionMaterial(EQuality now, EQuality next) {
    Clear();
    const int owned = GameUtil::GetQualityStarNum(now), shown = GameUtil::GetQualityStarNum(next);
    for (int i = 0; i < shown; ++i) {
        const Handle<CompositeLimitbreakMarkIcon> star = GetObject();
        if (now == next)
            star->Init(now == EQuality::eMAX);
        else if (next == EQuality::eMAX || i >= owned)
            star->Prediction();
        else
            star->Init(false);
    }
    Reposition();
    SetActive(m_goPredictionMark, now != next);
}

// Works on the stars that the last PredictionMaterial laid out, as it neither clears nor adds any.
// Gained stars play their motion; on reaching eMAX the whole row does.
void CompositeLimitbreakMark::Play(EQuality now, EQuality next) {
    for (int i = 0; i < UseCount(); ++i) {
        if (next == EQuality::eMAX || i >= GameUtil::GetQualityStarNum(now))
            Get(i)->Play(next == EQuality::eMAX);
        else
            Get(i)->Init(false);
    }
    SetActive(m_goPredictionMark, false);
}

List<int> CompositeLimitbreakMark::States() const {
    List<int> states;
    for (int i = 0; i < UseCount(); ++i) {
        const Handle<CompositeLimitbreakMarkIcon> star = Get(i);
        const bool blinking = star->m_goPrediction && star->m_goPrediction->IsActive();
        states.Add(blinking ? 0 : star->m_sNow && star->m_sNow->sprite == "Limit_Break_Mark_02" ? 2 : 1);
    }
    return states;
}

// Stats.

void CompositeEquipParamList::Init(const Ref<EquipParam>& param) {
    Init(param, param);
}

// The two stat arrays are paired by index, so they need the same order and length. A stat of 0 or
// less at the current level gets no row. Without `up` the current values stand on both sides.
void CompositeEquipParamList::Init(const Ref<EquipParam>& param, const Ref<EquipParam>& up) {
    Clear();
    if (param) {
        const List<int> now = param->GetDispParamArray();
        const List<int> next = (up ? up : param)->GetDispParamArray();
        for (int kind = 0; kind < now.Count(); ++kind) {
            if (now[kind] <= 0) continue;
            const Handle<EquipmentParam> row = GetObject();
            row->InitKind(static_cast<EParamKind>(kind));
            row->SetValue(now[kind], next[kind], 0, 0);
        }
    }
    Reposition();
}

// The base.

void CompositeInfoBase::LevelUp::Init() const {
    SetActive(goNum, false);
    SetActive(goTxt, false);
}

// The handles are taken by value, so the routine keeps its own copies while it is suspended. It
// waits at least one frame, even without a clip, before it hides the texts.
Routine CompositeInfoBase::LevelUpDirection(LevelUp target) {
    SetActive(target.goTxt, true);
    SetActive(target.goNum, true);
    // The motion starts as the text is shown; the presentation ends in the first frame it no longer plays.
    do co_await NextFrame{};
    while (target.sAnim && target.sAnim->IsPlaying());
    target.Init();
}

// The forge panel's gauges.

void CompositeEquipInfo::EXP::CreateTable(const Formula& coef, int start) {
    vEXPTable = start > kMostValue ? std::vector<Row>{} : TableOf(MakeRef(coef), start);
}

// Draws the gauge for nowEXP plus addEXP and returns the row reached, from which callers derive
// stars, stats and whether more feeds would help. Take rows 10 (300 to 400), 11 (400 to 550) and
// 12 (from 550), with 350 now and a cap of 12. Adding 100 gives 450: row 11, the predicted bar at
// a third, 100 missing. Adding 500 stops at 550, in row 12.
CompositeEquipInfo::LevelInfo CompositeEquipInfo::EXP::SetEXP(int nowEXP, int addEXP, int nowLV, int maxLV) {
    if (vEXPTable.empty()) return {nowLV, nowEXP, nowEXP};
    // A cap that the table does not reach is read as the table's nearest end.
    const Row& cap = *RowOf(vEXPTable, std::clamp(maxLV, vEXPTable.front().LV, vEXPTable.back().LV));
    // Experience beyond the start of the cap's row is dropped, so the outcome can't pass the cap.
    const int r = std::min(nowEXP + addEXP, cap.MIN);
    const Row* held = RowHolding(vEXPTable, r);
    const Row result = held ? *held : vEXPTable.front();
    const Row* after = result.LV < cap.LV ? RowOf(vEXPTable, result.LV + 1) : nullptr;
    const Row next = after ? *after : result;

    SetNowLV(nowLV, maxLV);
    SetNextLV(false, nowLV, maxLV);
    SetValue(sNowEXP, Progress(nowEXP, result));
    if (nowEXP < r) {
        SetActive(goNextArrow, true);
        if (sNext) sNext->Object()->SetActive(true);
        SetNextLV(result.LV != nowLV, result.LV, maxLV);
        SetValue(sNextEXP, Progress(r, result));
        // After a level gain the present experience lies below the row shown, so the predicted bar
        // alone tells the progress.
        if (result.LV != nowLV) SetValue(sNowEXP, 0);
    } else {
        SetActive(goNextArrow, false);
        if (sNext) sNext->Object()->SetActive(false);
        SetValue(sNextEXP, 0);
    }
    if (result.LV < cap.LV) {
        SetText(sNextEXPValue, Format::Number(next.MIN - r, "N0"));
    } else {
        // At the cap one full bar remains: the present one if nothing was gained, the predicted
        // one if the feeds led there.
        SetValue(sNowEXP, r == nowEXP ? 1.0f : 0.0f);
        SetValue(sNextEXP, r == nowEXP ? 0.0f : 1.0f);
        SetText(sNextEXPValue, kNone);
        SetNextLV(addEXP > 0, result.LV, maxLV);
    }
    return result;
}

// A quality stands alone, a level with its cap. A raised level 12 of 40 becomes
// "[04FFC0FF]12/[-]40", the second tag keeping the cap out of the colour.
void CompositeEquipInfo::EXP::SetNextLV(bool lvup, int lv, int max) const {
    if (bQuality)
        SetText(sNext, fmt::format("{}{}", lvup ? kQualityUpColor : kPlain, lv));
    else
        SetText(sNext, fmt::format("{}{}/{}{}", lvup ? kLevelUpColor : kPlain, lv, kPlain, max));
}

void CompositeEquipInfo::EXP::SetNowLV(int now, int max) const {
    SetText(sNow, bQuality ? std::to_string(now) : fmt::format("{}/{}", now, max));
}

// The forge panel.

int CompositeEquipInfo::QualityLimit() const {
    // Without a limit kMostValue applies. A limit under the target's own quality is lifted to it,
    // so quality 60 with a limit of 50 yields 60 and counts as finished.
    const int limit = m_sTarget->LV_LIMIT_FORGE_QTY ? m_sTarget->LV_LIMIT_FORGE_QTY->MAX_LV : kMostValue;
    return std::clamp(limit, m_sTarget->QTY, kMostValue);
}

void CompositeEquipInfo::Init(Ref<CompositeTarget> info) {
    m_sTarget = std::move(info);
    m_sLevel.bQuality = false;
    m_sQuality.bQuality = true;
    // The tables come before SetFeed, which reads both. They begin at this target's present level
    // and quality, so they can't be kept for another target.
    m_sLevel.vEXPTable = TableOf(m_sTarget->EXP_COEF, m_sTarget->STT->LV);
    m_sQuality.vEXPTable = TableOf(m_sTarget->EXP_COEF_FORGE_QTY, m_sTarget->QTY);
    Object()->SetActive(true);
    SetFeed({});
    const Ref<ActiveSkill> trait = FindSkill(m_sTarget->TRT);
    if (m_sSpecialSkill) {
        m_sSpecialSkill->Object()->SetActive(trait != nullptr);
        m_sSpecialSkill->Init(trait);
    }
    const Ref<MasterItem> master = MasterOf(m_sTarget->DF);
    const bool weapon = master && master->CATEG == ECategory::eWEAPON;
    if (m_sJobList) {
        m_sJobList->Object()->SetActive(weapon);
        if (weapon) m_sJobList->Init(master->JOB);
    }
    if (m_txPicture) UIAssetBundleTexture::Regist(UIDefine::GetItemPicturePath(m_sTarget->DF), m_txPicture);
    InitLevel();
    InitQuality(true);
}

void CompositeEquipInfo::InitLevel() {
    const Ref<MasterItem> master = MasterOf(m_sTarget->DF);
    if (master && m_sParam) m_sParam->Init(master->GetParam(m_sTarget->STT->LV));
    if (master && m_sActiveSkill) m_sActiveSkill->Init(master->GetSkillList(master->GetSkill(m_sTarget->QTY)));
    m_sLevel.SetEXP(m_sTarget->STT->EXP, 0, m_sTarget->STT->LV, m_sTarget->STT->LVCAP);
}

// With `reset` false the stars are left alone, because OnUpdateInfo still needs the blinking ones
// of the last preview for Play.
void CompositeEquipInfo::InitQuality(bool reset) {
    const Row result = m_sQuality.SetEXP(m_sTarget->QTEXP, 0, m_sTarget->QTY, QualityLimit());
    if (reset && m_sLimitbreakMark)
        m_sLimitbreakMark->PredictionMaterial(GameUtil::GetQualityRank(m_sTarget->QTY),
                                              GameUtil::GetQualityRank(result.LV));
}

// The price rises with the feed's level, from 100 ether at level 1 to 10000 at level 100. A feed
// without a status is priced as level 1.
void CompositeEquipInfo::GetEXP(const CompositeMaterial& feed, int& exp, int& cost) const {
    exp = feed.EXP;
    const int level = feed.STT ? feed.STT->LV : 0;
    cost = Math::CeilToInt(std::clamp(level, 1, kMostValue) * kEtherPerFeedLevel);
}

// Each feed gives level experience, but only those of the target's own DF add to the quality. Of
// two feeds with 200 EXP and 50 QTEXP, one of them of the same DF, the level gets 400 and the
// quality 50. The caller passes the whole choice each time, not just what was added.
int CompositeEquipInfo::SetFeed(const List<Ref<CompositeMaterial>>& feeds) {
    int experience = 0, cost = 0, quality = 0;
    for (const Ref<CompositeMaterial>& feed : feeds) {
        int exp = 0, price = 0;
        GetEXP(*feed, exp, price);
        experience += exp;
        cost += price;
        if (feed->DF == m_sTarget->DF) quality += feed->QTEXP;
    }
    const Row qualityResult = m_sQuality.SetEXP(m_sTarget->QTEXP, quality, m_sTarget->QTY, QualityLimit());
    if (m_sLimitbreakMark)
        m_sLimitbreakMark->PredictionMaterial(GameUtil::GetQualityRank(m_sTarget->QTY),
                                              GameUtil::GetQualityRank(qualityResult.LV));
    const InventoryStatus& status = *m_sTarget->STT;
    const Row levelResult = m_sLevel.SetEXP(status.EXP, experience, status.LV, status.LVCAP);
    const Ref<MasterItem> master = MasterOf(m_sTarget->DF);
    if (master && m_sParam) m_sParam->Init(master->GetParam(status.LV), master->GetParam(levelResult.LV));
    m_bEnableAddEXP = levelResult.LV < status.LVCAP;
    m_bEnableAddLimitbreak = qualityResult.LV < QualityLimit();
    if (master && m_sActiveSkill) {
        // Skills follow the predicted quality, not the level. An empty choice sets the list anew,
        // while feeds pass the predicted skills to Diff.
        const auto skills = master->GetSkillList(master->GetSkill(qualityResult.LV));
        if (feeds.empty())
            m_sActiveSkill->Init(skills);
        else
            m_sActiveSkill->Diff(skills);
    }
    return cost;
}

// Takes feeds in order until the level cap is reached, the ether runs out or kMostFeeds are taken.
// Feeds of another DF come first, from high to low experience; those of the target's own DF
// follow, for when the others don't suffice.
List<Ref<CompositeMaterial>> CompositeEquipInfo::GetRecommend(const List<Ref<CompositeMaterial>>& feeds) const {
    const int df = m_sTarget->DF;
    Feeds candidates = RespireFilter::GetSortingItemList(
        df, ESortKind::eEXP, feeds.FindAll([df](const auto& f) { return f->HLD == 0 && f->DF != df; }), EOrder::eDESC);
    candidates.AddRange(feeds.FindAll([df](const auto& f) { return f->DF == df; }));
    const Row* cap = RowOf(m_sLevel.vEXPTable, m_sTarget->STT->LVCAP);
    Feeds taken = Feeds::Empty();
    if (!cap || m_sTarget->STT->EXP >= cap->MIN) return taken;
    const int ether = GameStateManager::Instance()->GetWealth(static_cast<int>(EWealthKind::eETHER));
    int cost = 0, experience = m_sTarget->STT->EXP;
    for (int i = 0; i < std::min(kMostFeeds, candidates.Count()); ++i) {
        int exp = 0, price = 0;
        GetEXP(*candidates[i], exp, price);
        cost += price;
        // The first feed that can't be paid ends the search, even if a cheaper one follows: with
        // 1000 ether and prices of 600, 500 and 100, just the first is taken.
        if (cost > ether) break;
        taken.Add(candidates[i]);
        experience += exp;
        if (experience >= cap->MIN) break;
    }
    return taken;
}

// Both refs move into the routine, whose frame keeps them alive while it waits.
void CompositeEquipInfo::UpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res) {
    StartRoutine(OnUpdateInfo(std::move(info), std::move(res)));
}

// Shows a level gain first and a grade gain after it, each until its motion ends. With neither,
// there is no wait and the flag is down again by the end of the same run.
Routine CompositeEquipInfo::OnUpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res) {
    m_bPresenting = true;
    const auto& before = *res->INFO->BF;
    const auto& after = *res->INFO->AF;
    const bool gradeUp = GameUtil::GetQualityRank(before.QTY) < GameUtil::GetQualityRank(after.QTY);
    m_sTarget = info;
    // The tables are still those of the old target. They begin lower and run to 100, so the new
    // level and quality are found in them too; Init rebuilds them at the end.
    InitLevel();
    InitQuality(!gradeUp);
    if (before.LV < after.LV) {
        SetText(m_sLevelUpDir.sBefore, std::to_string(before.LV));
        SetText(m_sLevelUpDir.sAfter, std::to_string(after.LV));
        const Ref<MasterItem> master = MasterOf(info->DF);
        if (m_EquipLvUp && master) {
            m_EquipLvUp->Init(master->GetParam(before.LV), master->GetParam(after.LV));
            m_EquipLvUp->Object()->SetActive(!m_EquipLvUp->Rows().empty());
        }
        co_await LevelUpDirection(m_sLevelUpDir);
        if (m_EquipLvUp) m_EquipLvUp->Object()->SetActive(false);
    }
    if (gradeUp) {
        SetText(m_sQualityUpDir.sBefore, std::to_string(before.LVCAP));
        SetText(m_sQualityUpDir.sAfter, std::to_string(after.LVCAP));
        if (m_sLimitbreakMark)
            m_sLimitbreakMark->Play(GameUtil::GetQualityRank(before.QTY), GameUtil::GetQualityRank(after.QTY));
        co_await LevelUpDirection(m_sQualityUpDir);
    }
    m_bPresenting = false;
    Init(info);
}

// A routine that is cut short doesn't reach its own clean-up, so this keeps IsPresenting from
// staying true and the texts from showing at the next opening.
void CompositeEquipInfo::OnDisable() {
    if (m_EquipLvUp) m_EquipLvUp->Object()->SetActive(false);
    m_sLevelUpDir.Init();
    m_sQualityUpDir.Init();
    m_bPresenting = false;
}

// The material panel.

int CompositeMaterialInfo::QualityLimit() const {
    const int limit = m_sTarget->LV_LIMIT ? m_sTarget->LV_LIMIT->MAX_LV : kMostValue;
    return std::clamp(limit, m_sTarget->QTY, kMostValue);
}

void CompositeMaterialInfo::Init(Ref<CompositeTarget> info) {
    m_sTarget = std::move(info);
    m_vLevelTable = TableOf(m_sTarget->EXP_COEF, m_sTarget->QTY);
    Object()->SetActive(true);
    if (m_sSkillMark) m_sSkillMark->Init(FindSkill(m_sTarget->TRT));
    if (m_txIcon) UIAssetBundleTexture::Regist(UIDefine::GetItemPicturePath(m_sTarget->DF), m_txIcon);
    if (m_sLimitBreak) m_sLimitBreak->Init(GameUtil::GetQualityRank(m_sTarget->QTY));
    SetFeed({});
}

// The cost is the bare quality here; SetFeed applies ciCOST_RATE to the sum.
void CompositeMaterialInfo::GetEXP(const CompositeMaterial& feed, int& exp, int& cost) const {
    exp = feed.QTEXP;
    cost = feed.QTY;
}

// The price follows from the feeds' summed quality, the gain from their summed QTEXP. Feeds of
// quality 30 and 45 cost 75 times 1000, that is 75000, even if the target is at its limit and
// gains nothing.
int CompositeMaterialInfo::SetFeed(const List<Ref<CompositeMaterial>>& feeds) {
    int experience = 0, quality = 0;
    for (const Ref<CompositeMaterial>& feed : feeds) {
        experience += feed->QTEXP;
        quality += feed->QTY;
    }
    const int limit = QualityLimit();
    const int add = m_sTarget->QTY < limit ? experience : 0;
    const int r = m_sTarget->QTEXP + add;
    SetText(m_sNowQuality, std::to_string(m_sTarget->QTY));
    if (m_vLevelTable.empty()) return quality * ciCOST_RATE;

    const Row* now = RowOf(m_vLevelTable, m_sTarget->QTY);
    // The limit lies between the target's quality and 100, the range that the table covers, so
    // this row is found.
    const Row& cap = *RowOf(m_vLevelTable, limit);
    const Row* held = r >= cap.MIN ? &cap : RowHolding(m_vLevelTable, r);
    const Row result = held ? *held : m_vLevelTable.front();
    const Row* after = RowOf(m_vLevelTable, result.LV + 1);
    const Row next = after ? *after : result;

    if (m_sLimitBreak)
        m_sLimitBreak->PredictionMaterial(GameUtil::GetQualityRank(m_sTarget->QTY),
                                          GameUtil::GetQualityRank(result.LV));
    SetText(m_sNextEXPValue, Format::Number(next.MIN - r, "N0"));
    SetActive(m_arrowObj, add > 0);
    if (m_sNextQuality) m_sNextQuality->Object()->SetActive(add > 0);
    const std::string prefix = m_sTarget->QTY < result.LV ? kQualityUpColor : kPlain;
    SetText(m_sNextQuality, prefix + std::to_string(result.LV));
    SetValue(m_sNextEXP, Progress(r, result));
    const int span = result.MAX - result.MIN;
    // Measured against the width of the row reached, and used just while that is still the present
    // quality; a gain empties this bar.
    const float current = now && span > 0 ? static_cast<float>(m_sTarget->QTEXP - now->MIN) / span : 1.0f;
    SetValue(m_sNowEXP, result.LV > m_sTarget->QTY ? 0.0f : Math::Clamp01(current));
    if (result.LV >= limit) {
        SetValue(m_sNowEXP, add < 1 ? 1.0f : 0.0f);
        SetValue(m_sNextEXP, add < 1 ? 0.0f : 1.0f);
        SetText(m_sNextEXPValue, kNone);
        SetText(m_sNextQuality, prefix + std::to_string(limit));
    }
    m_bEnableAddEXP = m_bEnableAddLimitbreak = result.LV < limit;
    return quality * ciCOST_RATE;
}

// The same choice in order as on the forge panel, but priced by quality and aimed at the quality
// limit. Feeds with HLD set are left out.
List<Ref<CompositeMaterial>> CompositeMaterialInfo::GetRecommend(const List<Ref<CompositeMaterial>>& feeds) const {
    Feeds taken = Feeds::Empty();
    const int limit = QualityLimit();
    const Row* goal = RowOf(m_vLevelTable, limit);
    if (m_sTarget->QTY >= limit || !goal) return taken;
    const Feeds candidates = RespireFilter::GetSortingItemList(
        m_sTarget->DF, ESortKind::eEXP, feeds.FindAll([](const auto& f) { return f->HLD == 0; }), EOrder::eDESC);
    const int ether = GameStateManager::Instance()->GetWealth(static_cast<int>(EWealthKind::eETHER));
    int quality = 0, experience = m_sTarget->QTEXP;
    for (int i = 0; i < std::min(kMostFeeds, candidates.Count()); ++i) {
        quality += candidates[i]->QTY;
        // Multiplied in 64 bits, so that the price can't overflow before it is compared.
        if (static_cast<int64_t>(quality) * ciCOST_RATE > ether) break;
        taken.Add(candidates[i]);
        experience += candidates[i]->QTEXP;
        if (experience >= goal->MIN) break;
    }
    return taken;
}

void CompositeMaterialInfo::UpdateInfo(Ref<CompositeTarget> info, Ref<RespireResult> res) {
    // Init runs before the routine, so the panel already shows the new values when the text of a
    // grade gain appears.
    Init(std::move(info));
    StartRoutine(OnUpdateInfo(std::move(res)));
}

Routine CompositeMaterialInfo::OnUpdateInfo(Ref<RespireResult> res) {
    m_bPresenting = true;
    SetActive(m_arrowObj, false);
    if (m_sNextQuality) m_sNextQuality->Object()->SetActive(false);
    if (GameUtil::GetQualityRank(res->INFO->BF->QTY) < GameUtil::GetQualityRank(res->INFO->AF->QTY)) {
        SetActive(m_TxtQualityUp, true);
        // Shown for as long as the motion under the text plays.
        const Handle<ClipPlayer> motion =
            m_TxtQualityUp ? m_TxtQualityUp->GetInChildren<ClipPlayer>(Inactive::Include) : nullptr;
        do co_await NextFrame{};
        while (motion && motion->IsPlaying());
        SetActive(m_TxtQualityUp, false);
    }
    // This extra frame keeps IsPresenting true for at least a frame even without a grade gain, so
    // that a caller polling it can see the presentation begin and end.
    co_await NextFrame{};
    m_bPresenting = false;
}

void CompositeMaterialInfo::OnDisable() {
    SetActive(m_TxtQualityUp, false);
    m_bPresenting = false;
}
