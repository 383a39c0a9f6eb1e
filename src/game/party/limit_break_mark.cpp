/*
 * Fills a row of star sprites from either an item quality or a character's star count. Both entry
 * points build a list of sprite names and pass it to Show, which prepares the row on first use,
 * reuses the stars already there and lays the grid out again.
 */
#include "game/party/limit_break_mark.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/grid.h"
#include "engine/widgets/sprite.h"
#include "game/core/rules/game_util.h"
#include "game/core/state/game_state_manager.h"
#include "game/core/util/util.h"
#include "game/net/schema/make_chara_data.h"

COMPONENT(LimitBreakMark, Component)

namespace {

constexpr int kLevelsPerGrade = 10;

}  // namespace

void LimitBreakMark::Init() {
    if (m_bInit) return;
    m_goMark = Object()->Child(0);
    m_sGrid = GetInChildren<Grid>(Inactive::Include);
    m_goMark->SetActive(false);
    m_bInit = true;
}

void LimitBreakMark::Init(EQuality rank) {
    const char* sprite = rank == EQuality::eMAX ? "Limit_Break_Mark_02" : "Limit_Break_Mark_01";
    Show(List<std::string>::Filled(GameUtil::GetQualityStarNum(rank), sprite));
}

void LimitBreakMark::InitChara(int starNum) {
    // Whole division: a level cap of 65 gives grade 6.
    const int grade = GameStateManager::Instance()->iLEVEL_CAP / kLevelsPerGrade;
    List<std::string> sprites;
    for (int i = 0; i < starNum; ++i) sprites.Add(GameUtil::GetLimitBreakSpriteName(grade, i));
    Show(sprites);
}

void LimitBreakMark::Show(const List<std::string>& sprites) {
    Init();
    // The model star is inactive after Init, so the search has to include inactive objects. Stars
    // beyond the list are hidden and kept for a later, longer row.
    List<Handle<Sprite>> marks = GetAllInChildren<Sprite>(Inactive::Include);
    while (marks.Count() < sprites.Count()) marks.Add(Util::InstantiateInChildren<Sprite>(m_goMark, Object()));
    for (int i = 0; i < marks.Count(); ++i) {
        marks[i]->Object()->SetActive(sprites.HasIndex(i));
        if (!sprites.HasIndex(i)) continue;
        marks[i]->sprite = sprites[i];
        marks[i]->Object()->SetName(fmt::format("{:02}", i));
    }
    m_sGrid->LayOut();
}

void LimitBreakMark::OnEnable() {
    // OnEnable can run before the first Init, when the grid is not yet set.
    if (m_sGrid) m_sGrid->LayOut();
}
