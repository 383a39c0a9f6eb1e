/*
 * Turns a list of state numbers into a row of icons, which is cleared and built anew on each call.
 */
#include "game/hud/abnormal_state_icon_list.h"

#include "engine/scene/component_type.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_state.h"

COMPONENT(AbnormalStateIcon, Component, FIELDS(m_scrIcon))
COMPONENT(AbnormalStateIconList, UIListView, FIELDS(m_goAll))

void AbnormalStateIcon::SetState(int eState) {
    const Ref<AbnormalState> row =
        m_scrIcon && MasterData::AbnormalState ? MasterData::AbnormalState->Find(eState) : nullptr;
    if (!row) {
        Object()->SetActive(false);
        return;
    }
    m_scrIcon->sprite = std::string(row->icon);
    Object()->SetActive(true);
}

void AbnormalStateIconList::MakeObject(const List<int>& eStateList) {
    Clear();
    const bool tooMany = eStateList.Count() > kMostIcons;
    // With kMostIcons at 9, nine states still go through the icons and ten bring up only the sign;
    // without a sign object, all ten go through.
    if (m_goAll) {
        m_goAll->SetActive(tooMany);
        if (tooMany) return;
    }
    for (const int state : eStateList) GetObject()->SetState(state);
    Reposition();
}
