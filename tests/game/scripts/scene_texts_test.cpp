// The lines of the story's scenes, laid out in the talk window itself, and the tips in the loading curtain.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/files.h"
#include "engine/base/unicode.h"
#include "engine/scene/content_source.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_texts.h"
#include "game/scripts/scenario/adv_script_info.h"
#include "support/game_ui_fixture.h"
#include "support/stray_line_ends.h"

namespace {

using SceneTexts = GameUiTest;

// A name as long as most players give, for the lines that name the player.
constexpr const char* kPlayerName = "エクレア";

// A line that wraps ends in a few words, never in a letter or two and a full stop ("のか" / "も。"): such a line says
// where it breaks itself.
TEST_F(SceneTexts, NoWrappedLineOfASceneEndsInAStrayLetterOrTwo) {
    const Handle<SceneObject> ui = Resources::Instantiate("UI/ADV/ADV_UI");
    ASSERT_TRUE(ui);
    const Handle<SceneObject> content = ui->FindDescendant("Talk")->FindDescendant("Window")->FindChild("Content");
    ASSERT_TRUE(content && content->Get<Label>());
    Label& label = *content->Get<Label>();
    FolderSource bundles((Files::ContentFolder() / "bundles").string());
    int lines = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Files::ContentFolder() / "bundles" / "ADV")) {
        if (entry.path().extension() != ".yaml") continue;
        const std::string name = entry.path().stem().string();
        const Ref<ADV::ScriptInfo> script = bundles.Load<ADV::ScriptInfo>("ADV/" + name);
        ASSERT_TRUE(script) << name;
        script->Compile(name);
        for (const ADV::Order& order : script->vOrderList) {
            if (order.eOrder != ADV::EOrderType::eCHARA_TALK) continue;
            std::string text = order.vsParam.At(2);
            // The login bonus fills in its rewards, whose names vary.
            if (text.find("_NAME") != std::string::npos) continue;
            for (size_t at = text.find("[px]"); at != std::string::npos; at = text.find("[px]"))
                text.replace(at, 4, kPlayerName);
            label.text = text;
            ++lines;
            for (const std::u32string& stray : StrayLineEnds(label.Layout()))
                ADD_FAILURE() << name << ": \"" << text << "\" ends in \"" << Unicode::Encode(stray) << "\"";
        }
    }
    EXPECT_GT(lines, 30);
}

// The same for the tips that the loading curtain shows, the downloaded ones and those it shows before the download.
TEST_F(SceneTexts, NoWrappedLineOfALoadingTipEndsInAStrayLetterOrTwo) {
    const Handle<SceneObject> curtain = Resources::Instantiate("System/Curtain");
    ASSERT_TRUE(curtain);
    const Handle<SceneObject> content = curtain->FindDescendant("Tips")->FindChild("Content");
    ASSERT_TRUE(content && content->Get<Label>());
    Label& label = *content->Get<Label>();
    FolderSource bundles((Files::ContentFolder() / "bundles").string());
    int tips = 0;
    for (const Ref<MasterTipsList>& table :
         {bundles.Load<MasterTipsList>("Master/Tips/tips"), Resources::Load<MasterTipsList>("System/LocalTips")}) {
        ASSERT_TRUE(table);
        for (const Ref<MasterTips>& tip : table->LOADING_LIST) {
            label.text = tip->sContent;
            ++tips;
            for (const std::u32string& stray : StrayLineEnds(label.Layout()))
                ADD_FAILURE() << tip->sTitle << ": \"" << tip->sContent << "\" ends in \"" << Unicode::Encode(stray)
                              << "\"";
        }
    }
    EXPECT_GT(tips, 6);
}

}  // namespace
