// The marks that item rows and cards share: the quality frame, the wearer's badge and the trait badge.
#pragma once

#include "engine/base/fields.h"
#include "engine/scene/component.h"

class Label;
class Picture;
class Sprite;
class Widget;
enum class EQuality;
struct ActiveSkill;
struct InventoryInfo;

struct ItemQualityFrame {
    // Their sprites' names end in two digits, which the grade replaces.
    List<Handle<Sprite>> asFrame;
    FIELDS(asFrame)

    void Init(EQuality rank) const;
};

// The face of whoever wears an item, tinted by the set that it is in.
struct ItemEquipMark {
    Handle<SceneObject> goEquipMarkRoot;
    List<Handle<Widget>> asEquipKindColor;
    Handle<Picture> txEquipFaceIcon;
    FIELDS(goEquipMarkRoot, asEquipKindColor, txEquipFaceIcon)

    // Without `tellVisual`, what is worn for looks has the main tint too.
    void Init(const Ref<InventoryInfo>& inv, bool tellVisual = true) const;
};

// A trait's mark and level ("UI/Item/SkillMark"), optionally with its name and description.
class SkillMark : public Component {
public:
    // Null hides it.
    void Init(const Ref<ActiveSkill>& skill);

private:
    Handle<Label> m_sName;
    Handle<Label> m_sValue;
    Handle<Sprite> m_sSkillMarkIcon;
    Handle<Label> m_sDetail;
};
