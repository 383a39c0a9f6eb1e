// The comment editor of the player's own profile, against the sandbox: a new player at home.
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/text_input.h"
#include "game/hud/game_ui_common.h"
#include "game/social/player_detail_manager.h"
#include "play/ui_driver.h"
#include "support/road_fixture.h"

using namespace UiDriver;

namespace {

class CommentEditor : public RoadTest {
protected:
    CommentEditor() {
        GoHome();
        Do("tap メニュー\ntap その他\ntap プレイヤー情報\nwait プロフィール\nseconds 1");
        profile = Game_UI_Common::Instance()->Object()->Root()->GetInChildren<PlayerDetailManager>()->Object();
    }
    // The editor's window and its field.
    Handle<TextInput> Open() {
        Do("tap コメント変更\nwait CommentEditor\nseconds 1");
        editor = profile->FindDescendant("CommentEditor");
        return editor->FindDescendant("Comment")->Get<TextInput>();
    }
    std::string Shown() const { return profile->FindChild("Frame/Player/Comment")->Get<Label>()->text; }

    Handle<SceneObject> profile, editor;
};

// A refused comment keeps the editor open with the text as typed and the profile as it was; an accepted one closes
// the editor and shows on the profile; closing without saving hands back what the profile showed.
TEST_F(CommentEditor, OnlyACommentTheServerTakesReachesTheProfile) {
    ASSERT_TRUE(profile);
    const std::string before = Shown();
    Handle<TextInput> field = Open();
    ASSERT_TRUE(field);
    field->SetValue("湖のほとりで錬金中", Notify::Yes);

    Refuse("profile/Comment", "コメントを変更できません");
    Do("tap CommentEditor/Frame/Decide\nwait コメントを変更できません\nseconds 1\ntap OK\ngone "
       "コメントを変更できません");
    EXPECT_TRUE(editor->IsActiveInHierarchy()) << "the editor stays open";
    EXPECT_EQ(std::string(field->Value()), "湖のほとりで錬金中");
    EXPECT_EQ(Shown(), before);

    Do("tap CommentEditor/Frame/Decide\nseconds 2");
    EXPECT_FALSE(editor->IsActiveInHierarchy());
    EXPECT_EQ(Shown(), "湖のほとりで錬金中");
    EXPECT_EQ(Requests("profile/Comment"), 2);

    field = Open();
    EXPECT_EQ(std::string(field->Value()), "湖のほとりで錬金中") << "the editor opens on the comment shown";
    field->SetValue("書きかけ", Notify::Yes);
    Do("tap CommentEditor/Frame/Close\nseconds 2");
    EXPECT_FALSE(editor->IsActiveInHierarchy());
    EXPECT_EQ(Shown(), "湖のほとりで錬金中");
    EXPECT_EQ(Requests("profile/Comment"), 2);
}

}  // namespace
