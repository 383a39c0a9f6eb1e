/*
 * Keeps a row of mark icons that shows a grade and animates the marks just gained. Init redraws
 * the row for a grade and remembers it; Play redraws it for the next grade and then animates as
 * many icons as the grade rose, so Init must have set the starting grade before.
 */
#include "game/party/training_limitbreak_mark.h"

#include "engine/animation/clip_player.h"
#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/core/rules/game_util.h"
#include "game/core/util/util.h"
#include "game/ui/system_sound.h"

COMPONENT(TrainingLimitbreakMarkIcon, Component, FIELDS(m_sGetAnim, m_goNow))
COMPONENT(TrainingLimitbreakMark, Component, FIELDS(m_sSmallGrid, m_goSmallPrefab))

namespace {

constexpr int kMaxMarks = 6;

}  // namespace

void TrainingLimitbreakMarkIcon::Init(bool enable) {
    m_goNow->SetActive(enable);
    if (!m_sGetAnim) return;
    // A gain that is cut short must not leave its pose behind.
    for (const Ref<ClipState>& state : m_sGetAnim->States())
        if (state->IsPlaying()) m_sGetAnim->Sample(state->name, state->Length());
    m_sGetAnim->SetEnabled(false);
}

void TrainingLimitbreakMarkIcon::Play() {
    m_goNow->SetActive(true);
    if (!m_sGetAnim) return;
    m_sGetAnim->SetEnabled(true);
    m_sGetAnim->Stop();
    m_sGetAnim->Play();
}

void TrainingLimitbreakMark::Init(int now) {
    m_iNow = now;
    Create(now, m_vSmallList, m_goSmallPrefab, m_sSmallGrid);
}

void TrainingLimitbreakMark::Play(int next) {
    // Taken before Init, which overwrites m_iNow; afterwards the difference would be 0 and nothing
    // would animate.
    const int gained = next - m_iNow;
    Init(next);
    if (Play(gained, m_vSmallList)) SystemSound::Play(eSoundID::menu_032);
}

void TrainingLimitbreakMark::Create(int num, Icons& list, Handle<SceneObject> prefab, Handle<Grid> grid) {
    // Icons are made once and kept: going from 5 to 2 hides three of them. Grade 8 still gives six
    // icons, but their sprites are chosen with the full 8.
    while (list.Count() < std::min(num, kMaxMarks))
        list.Add(Util::InstantiateInChildren<TrainingLimitbreakMarkIcon>(prefab, grid->Object(), false, false, true));
    for (int i = 0; i < list.Count(); ++i) {
        const bool lit = i < num;
        list[i]->Init(lit);
        list[i]->Object()->SetActive(lit);
        if (lit) list[i]->Get<Sprite>()->sprite = GameUtil::GetLimitBreakSpriteName(num, i);
    }
    grid->LayOut();
    grid->RequestLayOut();
}

bool TrainingLimitbreakMark::Play(int count, const Icons& list) {
    int played = 0;
    // Hidden icons at the end of the list are skipped: with six icons and three shown, a gain of 1
    // animates the third.
    for (int i = list.Count() - 1; i >= 0 && played < count; --i) {
        if (!list[i]->Object()->IsActive()) continue;
        list[i]->Play();
        ++played;
    }
    return played > 0;
}
