// QuestCategoryMark: the small mark that tells a quest's board at a glance: the board's icon on a base in the board's
// colour, the character's face for a character quest, and the extra and special parts. A template may leave any part
// out.
#pragma once

#include "engine/scene/component.h"

class Picture;
class Sprite;
enum class EQuestCategory;
enum class EQuestGroup;

class QuestCategoryMark : public Component {
public:
    void SetCategory(EQuestCategory eCategory, EQuestGroup eGroup, int charaID);
    // The base's colour for a board; white for those without one of their own.
    static Color GroupColor(EQuestGroup eGroup);

    Handle<Sprite> m_scrMark;
    Handle<Sprite> m_scrMarkBase;
    Handle<Picture> m_scrCharaIcon;
    Handle<SceneObject> m_goExtra;
    Handle<SceneObject> m_goSpecial;
};
