// QuestTargetIcon: the picture of what a quest asks for: the enemy, the item, the area, the character to talk to, or
// a sprite of the kind where the target has no picture of its own.
#pragma once

#include <string>

#include "engine/scene/component.h"

class Picture;
class Sprite;
struct MasterQuestInfo;

class QuestTargetIcon : public Component {
public:
    enum class EMultiTargetTypeKind { eENEMY, eALTER, eSKILL, ePICKUP };

    void Init(const Ref<MasterQuestInfo>& master);
    // Hides every part.
    void Reset();
    void InitItem(int df);
    void InitKind(EMultiTargetTypeKind kind);
    // A picture that is drawn as it is; silhouettes are never asked for.
    void InitEnemy(const std::string& path, bool silhouette);
    void InitArea(int area);
    void InitChara(int df);

    static std::string KindSpriteName(EMultiTargetTypeKind kind);

private:
    Handle<Picture> m_txArea;
    Handle<Picture> m_txFace;
    Handle<Picture> m_txItem;
    Handle<Picture> m_txEnemy;
    Handle<Picture> m_txObj;
    Handle<Sprite> m_sKind;
};
