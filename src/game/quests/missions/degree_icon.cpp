/*
 * Creates a title plate from its template and fills it from a master row. Owners create it once
 * under their own root and call Init again for each title to show.
 */
#include "game/quests/missions/degree_icon.h"

#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_quest.h"
#include "game/core/util/ui_define.h"
#include "game/core/util/util.h"

COMPONENT(DegreeIcon, Component, FIELDS(m_sName, m_txIcon, m_sBackground, m_asBackgroundColor))

Handle<DegreeIcon> DegreeIcon::Create(Handle<SceneObject> root) {
    return Util::InstantiateInChildren<DegreeIcon>(Resources::LoadTemplate("UI/Degree_Mark"), root, false, false, true);
}

void DegreeIcon::Init(const Ref<MasterDegreeInfo>& row) {
    if (!row) {
        m_sName->text = "";
        return;
    }
    m_sName->text = row->NAME;
    m_txIcon->texture = Resources::Load<Texture>(UIDefine::GetDegreeIconPath(row));
    // TYP counts from 1 and the colours from 0, so TYP 1 takes colour 0. The index is held within
    // both 4 and the list: with three colours, TYP 5 takes colour 2. An empty list is ruled out
    // first, as its upper bound would be -1.
    if (m_sBackground && !m_asBackgroundColor.empty())
        m_sBackground->color =
            m_asBackgroundColor[std::clamp(row->TYP - 1, 0, std::min(4, m_asBackgroundColor.Count() - 1))];
}
