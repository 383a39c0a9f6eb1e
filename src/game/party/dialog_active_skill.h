// DialogActiveSkill: the details of one active skill. It destroys itself when it has closed.
#pragma once

#include <string>

#include "game/ui/ui_window_base.h"

class Grid;
class Label;
class Picture;
struct ActiveSkill;

class DialogActiveSkill : public UIWindowBase {
public:
    // Empty for an unknown skill.
    static Handle<DialogActiveSkill> CreateDialog(int df);

    void Init(const Ref<ActiveSkill>& master);
    // Closes it, once Init is through.
    void OnAnimationEnd();
    void OnCloseEnd() override;

private:
    void AddLine(int number, std::string heading, std::string value);

    Handle<Label> m_sSkillName;
    Handle<Picture> m_sSkillIcon;
    Handle<Label> m_sContext;
    Handle<SceneObject> m_sSkillStatus;
    Handle<Grid> m_sSkillStatusRoot;
    bool m_bDestroy = true;
    bool m_bBringin = true;
};
