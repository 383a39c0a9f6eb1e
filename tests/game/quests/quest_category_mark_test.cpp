// The mark of a quest's board: icon and colour by board, the face of a character quest, the extra and special parts,
// and no mark at all for a normal quest.
#include "game/quests/board/quest_category_mark.h"
#include "engine/widgets/sprite.h"
#include "game/quests/quest_kinds.h"
#include "support/game_ui_fixture.h"

namespace {

// Each test gets a freshly spawned mark, drives it through SetCategory alone, and then reads back
// the root's active flag, the sprite and colour fields, and the named child parts.
class QuestMark : public GameUiTest {
protected:
    Handle<QuestCategoryMark> mark = Spawn("use: UI/UI_Quest/QuestCategoryMark")->Get<QuestCategoryMark>();
    // Reads the part's own flag, not whether it can be seen: a part may count as shown while the
    // mark's root is inactive, which the last test relies on.
    bool Shown(std::string_view part) const { return mark->Object()->FindChild(part)->IsActive(); }
};

TEST_F(QuestMark, ShowsTheBoardsIconInItsColourAndTheFaceOnlyOfACharacterQuest) {
    struct Case {
        EQuestCategory category;
        EQuestGroup group;
        int chara;
        const char* icon;
        Color base;
        bool face, extra, special;
    };
    // The face needs both a character board and a nonzero id: Main with 3 shows none, Chara with 3
    // shows it, Chara with 0 does not.
    const Case cases[] = {
        {EQuestCategory::Main, EQuestGroup::Main, 3, "icon_quest_01", Color::FromRgb(0xe81515), false, false, false},
        {EQuestCategory::Chara, EQuestGroup::Chara, 3, "icon_quest_02", Color::FromRgb(0x4b92cc), true, false, false},
        {EQuestCategory::Chara, EQuestGroup::Chara, 0, "icon_quest_02", Color::FromRgb(0x4b92cc), false, false, false},
        {EQuestCategory::Sub_Extra, EQuestGroup::Side, 0, "icon_quest_03", Color::FromRgb(0x26a948), false, true,
         false},
        {EQuestCategory::Event_Extra, EQuestGroup::Event, 0, "icon_quest_04", Color::FromRgb(0xfb4f65), false, true,
         false},
        {EQuestCategory::Event_Special, EQuestGroup::Ticket, 0, "icon_quest_06", Color::White(), false, false, true},
    };
    // One mark serves all rows in turn, so order matters: the third row also proves that the
    // second's face is put away, and the last that Extra goes off again.
    for (const Case& c : cases) {
        mark->SetCategory(c.category, c.group, c.chara);
        SCOPED_TRACE(c.icon);
        EXPECT_TRUE(mark->Object()->IsActive());
        EXPECT_EQ(mark->m_scrMark->sprite, c.icon);
        EXPECT_EQ(mark->m_scrMarkBase->color, c.base);
        EXPECT_EQ(Shown("Face"), c.face);
        EXPECT_EQ(Shown("Extra"), c.extra);
        EXPECT_EQ(Shown("Special"), c.special);
    }
}

TEST_F(QuestMark, ANormalQuestHasNoMarkAndLeavesItsPartsAsTheyWere) {
    // Gives the mark a known icon and part, so that leftovers can be recognised after the next
    // call.
    mark->SetCategory(EQuestCategory::Sub_Extra, EQuestGroup::Side, 0);
    mark->SetCategory(EQuestCategory::Sub_Normal, EQuestGroup::Normal, 4);
    EXPECT_FALSE(mark->Object()->IsActive());
    EXPECT_EQ(mark->m_scrMark->sprite, "icon_quest_03");
    EXPECT_TRUE(Shown("Extra"));
}

}  // namespace
