// AlterKeywordHelpEffect: as a co-op synthesis is made, a mark over each slot that holds no item, so that every member
// sees what was left empty.
#pragma once

#include "engine/base/list.h"
#include "engine/base/ref.h"
#include "engine/scene/component.h"

class MultiPlay_AlchemyData;
class UITweenReset;

class AlterKeywordHelpEffect : public Component {
public:
    // Shows the marks of the empty slots and plays their motion; stays hidden when every slot holds an item.
    void Init(const Ref<MultiPlay_AlchemyData>& data);
    void Reset();
    // Its motion is playing.
    bool IsAnim() const;
    bool IsShown(int index) const;

    Handle<SceneObject> m_goEffectPrefab;
    List<Handle<SceneObject>> m_atrPosList;
    Handle<UITweenReset> m_sAnim;

private:
    void Create();

    List<Handle<SceneObject>> m_agoEffectObject;
    bool m_bInit = false;
};
