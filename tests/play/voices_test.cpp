// Voices where a player hears them: the login bonus's giver speaks each of her lines, and the story's scenes speak at
// the lines that they voice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scene_object.h"
#include "game/audiofx/sound_one_shot.h"
#include "play/player.h"
#include "play/playground.h"

namespace {

// A snapshot of the one-shot sounds that exist at this moment, by clip name. Those without a
// source or a clip are passed over, and whether the source is still playing is not asked.
std::set<std::string> Heard() {
    std::set<std::string> heard;
    for (const Handle<Sound_OneShot>& sound : SceneObject::FindAll<Sound_OneShot>())
        if (const Handle<AudioSource> source = sound->Get<AudioSource>(); source && source->clip)
            heard.insert(source->clip->name);
    return heard;
}

TEST(Voices, TheBonusGiverSpeaksHerLines) {
    Player player;
    std::set<std::string> heard;
    // Adds to what was heard before, so a name stays once it has been caught, even after its sound
    // object is gone.
    const auto listen = [&] {
        for (const std::string& name : Heard()) heard.insert(name);
    };
    player.Do(R"(include steps/to_title.steps
                 tap "タップしてスタート"
                 tap "はじめる"
                 tap "はい"
                 scene Academy
                 wait "来てくれたんだね、*")");
    // The condition itself gathers the names, so the sounds are looked at each time it is asked
    // and a short clip is not left to one look at the end.
    player.WaitUntil(
        [&] {
            listen();
            return heard.contains("today");
        },
        "the giver's first line", 10);
    // Tapping Content moves the giver on, and her next text must show before the second clip is
    // listened for.
    player.Do(R"(seconds 2
                 tap Content
                 wait "毎日の積み重ねが、*")");
    player.WaitUntil(
        [&] {
            listen();
            return heard.contains("daily");
        },
        "the giver's second line", 10);
}

// The second chapter's scenes: the keeper's memory is heard with his line, Noel's thanks with hers, and the bell only
// once it rings again, before she asks whether it is heard.
TEST(Voices, TheStorysScenesSpeakAtTheLinesTheyVoice) {
    // The options are filled in before the playground is built from them. The player is declared
    // after the playground it is given, so it is also destroyed first.
    Playground::Options options;
    options.story = "1";
    Playground playground(options);
    Player player(playground);
    std::set<std::string> heard;
    // Each look records all that sounds, not just the clip asked for. A clip that comes too early
    // is thus kept in the set and shows up in a later check that it has not been heard.
    const auto listenFor = [&](const char* clip, const char* line) {
        player.WaitUntil(
            [&] {
                for (const std::string& name : Heard()) heard.insert(name);
                return heard.contains(clip);
            },
            line, 10);
    };
    // Takes and hands in one request first, then accepts the one under "メイン", closes the menus and
    // goes by way of 奥へ to the balloon that starts the talk.
    player.Do(R"(preference USE_CONTAINER_ITEM 1
                 include steps/first_login.steps
                 tap "メニュー"
                 include steps/alchemy_title.steps
                 tap "クエスト"
                 tap "依頼"
                 tap "食堂のおやつ"
                 tap "受注する"
                 tap "納品する"
                 wait "アイテム選択"
                 tap Foot/Decide
                 tap Yes
                 tap OK
                 gone "クエストクリア！"
                 tap "メイン"
                 wait "星見の塔へ"
                 tap "受注する"
                 wait "進行中"
                 seconds 2
                 tap Board/Bar/Back
                 tap Launcher/Menu/Body/Frame/Close
                 seconds 2
                 tap 奥へ
                 wait Balloon
                 seconds 2
                 tap Balloon
                 wait "あなたが*さん？　星見の塔から来ました、ノエルです。" 30
                 seconds 2
                 tap Content
                 wait "塔の鐘が鳴らなくなってから、番人さんが寝込んでしまって……。" 30
                 seconds 2)");
    EXPECT_FALSE(heard.contains("memory")) << "before the keeper speaks";
    // The keeper's text has to be on the screen before his clip is awaited, which ties the voice
    // to this line.
    player.Do(R"(tap Content
                 wait "……鐘の音は、湖の魔物を静める歌なのじゃ。" 30)");
    listenFor("memory", "the keeper's memory");
    // Taps through the talk one line at a time, waiting for each text before the next tap, up to
    // handing over the salve that brings Noel's thanks.
    player.Do(R"(seconds 2
                 tap Content
                 wait "これが塔の鐘です。番人さんでないと、鳴らせないんです。" 30
                 seconds 1
                 tap Content
                 wait "いやしの軟膏を二つ、番人さんに届けてもらえませんか？" 30
                 seconds 2
                 tap Content
                 wait "軟膏なら持ってきたよ" 30
                 seconds 1
                 tap "軟膏なら持ってきたよ"
                 wait "本当ですか！　ありがとうございます！" 30
                 seconds 2
                 tap Content
                 wait "では、軟膏を見せてください。" 30
                 seconds 2
                 tap Content
                 wait "アイテム選択" 30
                 tap Foot/Decide
                 wait "これらのアイテムを納品しますか？"
                 tap Yes
                 wait "番人さんが起き上がりました！*" 30)");
    listenFor("thanks", "Noel's thanks");
    // The last look ended when "thanks" was found, so this takes in what sounds now. Together with
    // the names kept from the looks for both earlier clips, it makes an early bell fail the check.
    for (const std::string& name : Heard()) heard.insert(name);
    EXPECT_FALSE(heard.contains("bell")) << "before the bell rings";
    // The bell rings out before Noel asks whether it is heard.
    player.Do(R"(seconds 2
                 tap Content)");
    // Listened for before the script waits for Noel's question: names are gathered only in these
    // looks, not while Do runs, so a bell that ended during that wait would be missed.
    listenFor("bell", "the bell");
    player.Do(R"(wait "聞こえますか？　鐘が……また鳴っています！" 30)");
}

// A companion drawn from the gacha whom the party lacked introduces herself as the party tells that she has joined.
TEST(Voices, ANewCompanionFromTheGachaIntroducesHerself) {
    Player player;
    std::set<std::string> heard;
    player.Do(R"(include steps/first_login.steps
                 tap メニュー
                 tap ガチャ
                 wait 錬金術師の装備ガチャ
                 tap 図書塔の新しい仲間ガチャ
                 seconds 1
                 tap Prices/000
                 wait Dialog_Common01
                 tap OK
                 wait Chara_UI_Gacha
                 wait 購入特典
                 seconds 1
                 tap OK
                 gone 購入特典
                 seconds 2)");
    // One look just before the tap that brings her in, so that the check after it has something to
    // judge by.
    for (const std::string& name : Heard()) heard.insert(name);
    EXPECT_FALSE(heard.contains("introduction")) << "before she has joined";
    // The button "次へ" marks that the party's message is up; from then on her clip is looked for
    // until it is caught.
    player.Do(R"(tap CharaGet
                 wait 次へ)");
    player.WaitUntil(
        [&] {
            for (const std::string& name : Heard()) heard.insert(name);
            return heard.contains("introduction");
        },
        "her introduction", 10);
}

}  // namespace
