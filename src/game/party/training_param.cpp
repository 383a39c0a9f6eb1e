/*
 * Keeps two sets of stats, the base and the next, and shows a row for each stat above 0 in the
 * base. Init stores both sets and builds the rows. Apply then counts those same rows from base to
 * next, so it relies on an earlier Init.
 */
#include "game/party/training_param.h"

#include "engine/base/time.h"
#include "engine/scene/component_type.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/ui_define.h"
#include "game/net/schema/chara.h"

COMPONENT(TrainingParam, UIListView)

namespace {

Ref<CharaSpec> StatsOf(const Ref<CharaDetail>& chara) {
    return chara ? MakeRef(GameUtil::GetCharaParamRow(chara)) : nullptr;
}

}  // namespace

void TrainingParam::Init(const Ref<CharaDetail>& param) {
    Init(StatsOf(param));
}

void TrainingParam::Init(Ref<CharaSpec> param) {
    Init(param, param);
}

void TrainingParam::Init(const Ref<CharaDetail>& param, Ref<CharaSpec> up) {
    Init(StatsOf(param), std::move(up));
}

void TrainingParam::Init(Ref<CharaSpec> param, Ref<CharaSpec> up) {
    // A count still running would go on writing to rows that are cleared and rebuilt here.
    StopAllRoutines();
    Clear();
    m_sBaseParam = param;
    m_sNextParam = up ? up : param;
    for (const int kind : ShownKinds()) {
        const Handle<EquipmentParam> row = GetObject();
        row->InitKind(static_cast<EParamKind>(kind));
        row->SetValue(m_sBaseParam->GetDispParamArray()[kind], m_sNextParam->GetDispParamArray()[kind], 0, 0);
    }
    Reposition();
}

void TrainingParam::Apply() {
    StartRoutine(ApplyParam());
}

Routine TrainingParam::ApplyParam() {
    for (float t = Time::Delta(); t <= 1; t += Time::Delta()) {
        ShowBetween(t);
        co_await NextFrame{};
    }
    // The loop can stop short of 1, or be skipped by a frame longer than a second; this sets the
    // exact end.
    ShowBetween(1);
}

List<int> TrainingParam::ShownKinds() const {
    const List<int> values = m_sBaseParam ? m_sBaseParam->GetDispParamArray() : nullptr;
    List<int> kinds;
    for (int kind = 0; kind < values.Count(); ++kind)
        if (values[kind] > 0) kinds.Add(kind);
    return kinds;
}

void TrainingParam::ShowBetween(float t) {
    int row = 0;
    for (const int kind : ShownKinds()) {
        const int from = m_sBaseParam->GetDispParamArray()[kind], to = m_sNextParam->GetDispParamArray()[kind];
        // Rows follow the order of ShownKinds, as in Init. From 10 to 15 at t = 0.5 gives 12.5,
        // shown as 13.
        Get(row++)->SetValue(t < 1 ? Math::CeilToInt(Math::Lerp<float>(from, to, t)) : to, 0);
    }
}
