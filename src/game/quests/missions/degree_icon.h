// DegreeIcon: the plate of a title: its name, its picture and a background tinted by its kind.
#pragma once

#include "engine/base/math.h"
#include "engine/scene/component.h"

class Label;
class Picture;
class Sprite;
struct MasterDegreeInfo;

class DegreeIcon : public Component {
public:
    static Handle<DegreeIcon> Create(Handle<SceneObject> root);
    // An empty row empties the name and keeps the rest.
    void Init(const Ref<MasterDegreeInfo>& row);

private:
    Handle<Label> m_sName;
    Handle<Picture> m_txIcon;
    Handle<Sprite> m_sBackground;
    List<Color> m_asBackgroundColor;
};
