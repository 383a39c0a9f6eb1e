/*
 * Switches on a mark over each slot of a co-op synthesis that has no item. Init has Create collect
 * the marks on first use, sets them from the slot data and, if one is on, shows the whole object
 * with its motion and a sound. Reset hides the object, and the queries read what Init last set.
 */
#include "game/alchemy/alter_keyword_help_effect.h"

#include "engine/scene/component_type.h"
#include "engine/scene/scene_object.h"
#include "game/audiofx/sound_manager.h"
#include "game/multiplayer/fieldsync/multi_play_alchemy_data.h"
#include "game/ui/ui_tween_reset.h"

COMPONENT(AlterKeywordHelpEffect, Component, FIELDS(m_goEffectPrefab, m_atrPosList, m_sAnim))

// Each position's first child, or a copy of the effect's template.
void AlterKeywordHelpEffect::Create() {
    if (std::exchange(m_bInit, true)) return;
    m_agoEffectObject = List<Handle<SceneObject>>::Empty();
    for (const Handle<SceneObject>& position : m_atrPosList) {
        Handle<SceneObject> effect = position && position->ChildCount() > 0 ? position->Child(0) : nullptr;
        if (!effect && position && m_goEffectPrefab) effect = Instantiate(m_goEffectPrefab, position);
        // A position without a mark adds null, so that an index in this list stays the slot's
        // index for Init and IsShown.
        m_agoEffectObject.Add(effect);
    }
}

void AlterKeywordHelpEffect::Init(const Ref<MultiPlay_AlchemyData>& data) {
    Create();
    bool any = false;
    for (int i = 0; i < m_agoEffectObject.Count(); ++i) {
        const Ref<MultiPlay_AlchemyMaterialData> slot = data ? data->GetAlchemyMaterialDataFromIndex(i) : nullptr;
        // A slot without data counts as empty, so null `data` turns on all the marks.
        const bool shown = !slot || slot->InventoryID() <= 0;
        if (m_agoEffectObject[i]) m_agoEffectObject[i]->SetActive(shown);
        any = any || shown;
    }
    // With no slot empty, the object keeps its state and no motion or sound starts.
    if (!any) return;
    Object()->SetActive(true);
    if (m_sAnim) m_sAnim->ResetTweenForward();
    if (const Handle<Sound_Manager> sound = Sound_Manager::GetInst()) sound->PlaySound(eSoundID::battle_031);
}

void AlterKeywordHelpEffect::Reset() {
    Object()->SetActive(false);
}

bool AlterKeywordHelpEffect::IsAnim() const {
    return Object()->IsActiveInHierarchy() && m_sAnim && !m_sAnim->IsAnimEnd();
}

bool AlterKeywordHelpEffect::IsShown(int index) const {
    return m_agoEffectObject.HasIndex(index) && m_agoEffectObject[index] && m_agoEffectObject[index]->IsActive();
}
