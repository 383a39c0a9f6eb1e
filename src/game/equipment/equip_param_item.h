// The rows that show one stat or one element, alone or with a bonus and a comparison.
#pragma once

#include "engine/scene/component.h"

class Label;
class Sprite;
enum class EElement;
enum class EParamKind;

// Its template may leave out any of the parts.
class EquipParamItem : public Component {
public:
    // Names the stat and shows 0.
    void InitKind(EParamKind kind);
    void Init(EParamKind kind, int now, int element);
    // `element` is an EElement.
    virtual void SetValue(int now, int element);

private:
    Handle<Label> m_sTitle;
    Handle<Label> m_sSubTitle;
    Handle<Sprite> m_sKindIcon;
    Handle<Label> m_sValue;
    Handle<Sprite> m_sElementIcon;
};

class EquipmentParam : public EquipParamItem {
public:
    // Leaves the bonus and the comparison as they are.
    using EquipParamItem::SetValue;
    void SetValue(int now, int extra, int element);
    // Compares `now + extra` with `prev`.
    void SetValue(int prev, int now, int extra, int element);

private:
    Color m_sUpColor;
    Color m_sDownColor;
    Handle<Label> m_sVariation;
    Handle<SceneObject> m_sUpMark;
    Handle<SceneObject> m_sDownMark;
    Handle<Label> m_sExtraValue;
};

class EquipmentElementParam : public Component {
public:
    // Both show the row.
    void SetValue(EElement element, int now, int extra);
    // Compares `now + extra` with `prev`; the difference takes the colour of its mark.
    void SetValue(EElement element, int prev, int now, int extra);

private:
    Handle<Label> m_sName;
    Handle<Sprite> m_sElementIcon;
    Handle<Label> m_sValue;
    Handle<Label> m_sExValue;
    Handle<Label> m_sDiffValue;
    Handle<Sprite> m_sUpMark;
    Handle<Sprite> m_sDownMark;
};
