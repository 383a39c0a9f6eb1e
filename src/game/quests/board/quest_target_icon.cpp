/*
 * Picks one picture for a quest from its master row and shows it in the widget made for it. Init
 * goes by the quest type and the first target and ends in one of the other Init methods, which
 * begin with Reset so that the part shown last does not stay beside the new one. Bundle pictures
 * are registered for their widget, area icons are loaded from resources, and the kinds share one
 * sprite whose name is swapped.
 */
#include "game/quests/board/quest_target_icon.h"

#include "engine/base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/component_type.h"
#include "engine/scene/resources.h"
#include "engine/widgets/picture.h"
#include "engine/widgets/sprite.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/assets/master/master_quest.h"
#include "game/assets/master/master_world.h"
#include "game/assets/ui_asset_bundle_texture.h"
#include "game/core/util/ui_define.h"

COMPONENT(QuestTargetIcon, Component, FIELDS(m_txArea, m_txFace, m_txItem, m_txEnemy, m_txObj, m_sKind))

namespace {

void Hide(const Handle<Picture>& part) {
    if (part) part->Object()->SetActive(false);
}

// Shows a part and hands it a picture of the bundles.
void ShowBundled(const Handle<Picture>& part, const std::string& path) {
    // Parts are optional, so a layout that lacks this widget simply shows nothing for it.
    if (!part) return;
    part->Object()->SetActive(true);
    UIAssetBundleTexture::Regist(path, part);
}

}  // namespace

std::string QuestTargetIcon::KindSpriteName(EMultiTargetTypeKind kind) {
    switch (kind) {
        case EMultiTargetTypeKind::eENEMY: return "icon_questtype2_03";
        case EMultiTargetTypeKind::eALTER: return "icon_questtype2_02";
        case EMultiTargetTypeKind::eSKILL: return "icon_questtype2_04";
        case EMultiTargetTypeKind::ePICKUP: return "icon_questtype2_05";
    }
    // Reached just for a value outside the four kinds; leaving out a default lets compilers warn
    // when a kind is added.
    return "";
}

void QuestTargetIcon::Init(const Ref<MasterQuestInfo>& master) {
    const auto targets = master->GetTargetList();
    if (targets.empty()) {
        Log::Warning("おかしいデータが入っている {}", master->DF);
        return;
    }
    const MasterQuestInfo::Target& target = *targets[0];
    using enum EQuestType;
    switch (master->TYPE) {
        case Subjugation: {
            const Ref<MasterEnemy> enemies = MasterData::Enemy;
            // Goes from the exact to the general: the enemy with this DF, then the icon of its
            // CATEG, then the plain enemy sprite. A missing enemy table also ends at the sprite.
            if (const Ref<EnemyInfo> enemy = enemies ? enemies->Find(target.DF) : nullptr)
                return InitEnemy(enemy->GetIconPath(), false);
            if (enemies && enemies->IsExistKind(target.CATEG))
                return InitEnemy(UIDefine::GetEnemeyIconPath(1, target.CATEG), false);
            return InitKind(EMultiTargetTypeKind::eENEMY);
        }
        case Battle: return InitKind(EMultiTargetTypeKind::eENEMY);
        case Quest:
        case Area:
        case Place: return InitArea(master->AREA);
        case Alter:
        // A DF below 1 names no item, so DF 0 shows the alteration sprite while DF 120 shows the
        // small picture of item 120.
        case Alchemy: return target.DF < 1 ? InitKind(EMultiTargetTypeKind::eALTER) : InitItem(target.DF);
        case SkillChain:
        case ActiveSkill: return InitKind(EMultiTargetTypeKind::eSKILL);
        case Delivery:
        case Item: return InitItem(target.DF);
        case Pickup: return InitKind(EMultiTargetTypeKind::ePICKUP);
        case Town:
            // The town row is read for its iAreaId alone, since the picture shown is that of the
            // area it lies in.
            if (const Ref<TownInfo> town = MasterData::TownInfo ? MasterData::TownInfo->Find(target.DF) : nullptr)
                InitArea(town->iAreaId);
            return;
        case Dungeon:
            if (const Ref<DungeonInfo> dungeon =
                    MasterData::DungeonInfo ? MasterData::DungeonInfo->Find(target.DF) : nullptr)
                InitArea(dungeon->iAreaId);
            return;
        case TalkItem:
        case Talk:
        case TalkDelivery:
            // With several characters listed, the first one gives the face.
            if (!master->NPC_FD.empty()) InitChara(master->NPC_FD[0]->CHA_ID);
            return;
        case Touch: return;
    }
}

void QuestTargetIcon::Reset() {
    Hide(m_txArea);
    Hide(m_txFace);
    Hide(m_txItem);
    Hide(m_txEnemy);
    Hide(m_txObj);
    if (m_sKind) m_sKind->Object()->SetActive(false);
}

void QuestTargetIcon::InitItem(int df) {
    Reset();
    ShowBundled(m_txItem, UIDefine::GetItemMiniPicturePath(df));
}

void QuestTargetIcon::InitKind(EMultiTargetTypeKind kind) {
    Reset();
    if (!m_sKind) return;
    m_sKind->Object()->SetActive(true);
    m_sKind->sprite = KindSpriteName(kind);
}

void QuestTargetIcon::InitEnemy(const std::string& path, bool /*silhouette*/) {
    Reset();
    ShowBundled(m_txEnemy, path);
}

void QuestTargetIcon::InitArea(int area) {
    Reset();
    if (!m_txArea) return;
    m_txArea->Object()->SetActive(true);
    m_txArea->texture = Resources::Load<Texture>(UIDefine::GetAreaIconPath(area));
}

void QuestTargetIcon::InitChara(int df) {
    Reset();
    ShowBundled(m_txFace, UIDefine::GetFaceIconPath(df, true));
}
