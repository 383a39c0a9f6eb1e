// AlterKeywordMaterialInfo: one ingredient of a co-op synthesis as a panel: its name and its kind's mark, and the items
// that were picked for it. A panel that shows a new ingredient comes in by its own motion.
#pragma once

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class Label;
class Sprite;
class UITweenReset;
struct Ingredient;
struct InventoryInfo;

class AlterKeywordMaterialInfo : public Component {
public:
    // Without an ingredient the panel shows nothing. `update` plays its motion.
    void Init(Ref<Ingredient> ingredient, List<Ref<InventoryInfo>> list, bool update);
    // The same ingredient with other picks, without the motion.
    void Modity(List<Ref<InventoryInfo>> list);
    const List<Ref<InventoryInfo>>& Materials() const { return m_vMaterials; }
    const Ref<Ingredient>& IngredientInfo() const { return m_sIngredient; }

    Handle<Label> m_sName;
    Handle<Label> m_sNeedNum;
    Handle<Sprite> m_sCategoryIcon;
    Handle<SceneObject> m_goNotUseObject;
    Handle<SceneObject> m_goUseObject;

protected:
    void OnWake() override;

private:
    Ref<Ingredient> m_sIngredient;
    List<Ref<InventoryInfo>> m_vMaterials = List<Ref<InventoryInfo>>::Empty();
    Handle<UITweenReset> m_sAnim;
};
