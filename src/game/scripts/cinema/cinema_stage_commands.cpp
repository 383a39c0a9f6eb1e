// Around the members: the battle camera, background, HUD, captions and notices, sounds, voices and effects.
#include <fmt/format.h>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/render/image_effect.h"
#include "engine/scene/resources.h"
#include "engine/widgets/label.h"
#include "game/assets/master/master_data.h"
#include "game/assets/master/master_enemy.h"
#include "game/audiofx/battle_sound_manager.h"
#include "game/audiofx/effects/fx_lifetime.h"
#include "game/audiofx/sound_manager.h"
#include "game/audiofx/system_effect_manager.h"
#include "game/audiofx/voice_ids.h"
#include "game/battle/engine/game_battle_area_multi_play.h"
#include "game/battle/presentation/game_ba_camera_manager.h"
#include "game/battle/presentation/game_ui_ba_manager.h"
#include "game/battle/presentation/hud/battle_skill_gauge_manager.h"
#include "game/battle/presentation/hud/game_ui_life_gauge.h"
#include "game/battle/presentation/hud/game_ui_strategy_manager.h"
#include "game/field/population/enemy_kinds.h"
#include "game/hud/game_ui_chat_manager.h"
#include "game/scripts/cinema/cinema_battle.h"
#include "game/scripts/cinema/cinema_commands.h"
#include "game/ui/information_manager.h"

namespace CinemaCommands {
namespace {

using namespace CinemaArgs;
using CinemaBattle::Member;

constexpr int kEffectLayer = 13;

void Inform(const std::string& message) {
    InformationManager::Instance()->Init(message, 0);
}

// Each caller tests the result, so without a camera manager the part of a command that needs it is
// dropped and nothing is logged.
Handle<Game_BA_CameraManager> Camera() {
    return Game_BA_CameraManager::GetInst();
}

}  // namespace

// --- Camera

CINEMA_HANDLER(AnimeCameraStart) {
    // Too few arguments end the command quietly, while a camera or mount that cannot be found is
    // reported through Skip.
    if (Count(run) < 3) co_return;
    const Handle<SceneObject> camera = Object(self, run, 0);
    const Handle<SceneObject> root = Object(self, run, 1);
    const std::string name = Txt(self, run, 2);
    const Handle<SceneObject> mount = CinemaManager::FindNode(root, &name);
    if (!camera || !mount) {
        self.Skip(*run, "has no camera or no mount to hang it on");
        co_return;
    }
    // The old parent must be stored before SetParent replaces it. A single register holds it, so
    // starts and ends have to alternate: a second start on the same camera would store the first
    // mount, and AnimeCameraEnd would then hang the camera back there.
    self.SetRegister("@CameraParent", camera->Parent());
    camera->SetParent(mount, Keep::Local);
}

// Undoes AnimeCameraStart by hanging the camera on the parent kept in "@CameraParent", then hands
// control back to the battle camera. The reparenting does not depend on the camera manager being
// there.
CINEMA_HANDLER(AnimeCameraEnd) {
    const Handle<SceneObject> camera = Object(self, run, 0);
    if (!camera) {
        self.Skip(*run, "has no camera");
        co_return;
    }
    camera->SetParent(self.GetRegisterGameObject("@CameraParent"), Keep::Local);
    if (const Handle<Game_BA_CameraManager> battleCamera = Camera()) {
        // Both flags are set before CameraUpdate, so that this update already runs with the
        // reposition request in place and the pause lifted. This also ends a pause that
        // BattleCameraUpdateOff began.
        battleCamera->repositionNow = true;
        battleCamera->IsPauseUpdate = false;
        battleCamera->CameraUpdate(1.2f);
    }
}

CINEMA_HANDLER(BattleCameraFOV) {
    if (Count(run) < 1) co_return;
    if (const Handle<Game_BA_CameraManager> camera = Camera()) camera->SetFieldOfView(Float(self, run, 0));
}

// Unlike AnimeCameraEnd, this leaves IsPauseUpdate as it is and runs no update itself; it puts the
// camera into Normal mode and raises the reposition flag.
CINEMA_HANDLER(BattleCameraRepositionNow) {
    if (const Handle<Game_BA_CameraManager> camera = Camera()) {
        camera->repositionNow = true;
        camera->SetCameraMode(Game_BA_CameraManager::eCameraMode::Normal);
    }
    // A body is a coroutine only if it contains a co_ keyword. Handlers with no early exit and no
    // co_await need this line for that reason alone.
    co_return;
}

// Reads no arguments: every shake from this command has the same upward axis and the same two
// numbers.
CINEMA_HANDLER(BattleCameraShake) {
    if (const Handle<Game_BA_CameraManager> camera = Camera()) camera->SetShake(Vec3(0, 1, 0), 0.1f, 0.5f);
    co_return;
}

CINEMA_HANDLER(BattleCameraUpdateOff) {
    if (const Handle<Game_BA_CameraManager> camera = Camera()) camera->IsPauseUpdate = true;
    co_return;
}

CINEMA_HANDLER(BattleCameraUpdateOn) {
    if (const Handle<Game_BA_CameraManager> camera = Camera()) camera->IsPauseUpdate = false;
    co_return;
}

// Shared by the on and off commands, which differ only in the flag. An object on which no blur
// effect is found is passed over without a message.
Routine MotionBlur(CinemaManager& self, CinemaRun* run, bool on) {
    const Handle<MotionBlurEffect> blur =
        CinemaManager::FindObjectFromName<MotionBlurEffect>(Object(self, run, 0), nullptr);
    if (blur) blur->SetEnabled(on);
    co_return;
}

CINEMA_HANDLER(CameraMotionBlurOff) {
    co_await MotionBlur(self, run, false);
}

CINEMA_HANDLER(CameraMotionBlurOn) {
    co_await MotionBlur(self, run, true);
}

// --- Stage and HUD

CINEMA_HANDLER(BattleBG) {
    if (Count(run) < 1) co_return;
    const int id = Int(self, run, 0);
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst())
        stage->SetBackgroundObj(id);
    // Stands outside the stage test, so the filter is switched even when there is no stage.
    // Background 0 shows it and any other hides it: id 0 passes true, id 3 passes false.
    CinemaBattle::ShowLightFilter(id == 0);
}

CINEMA_HANDLER(DisplayOff) {
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst()) stage->DisplayOff();
    co_return;
}

CINEMA_HANDLER(DisplayOn) {
    if (const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst()) stage->DisplayOn();
    co_return;
}

// A cinema that ends after its battle has closed does not bring the closed battle's HUD back.
Routine ShowHud(bool show) {
    const Handle<Game_BattleArea_MultiPlay> stage = Game_BattleArea_MultiPlay::GetInst();
    // The steps are compared by order, so Last_Init and every step after it count as closed.
    // Without a stage `closed` is false and the HUD simply follows `show`.
    const bool closed = stage && stage->m_mainStep >= Game_BattleArea_Base::eMainStep::Last_Init;
    // Only showing is held back by a closed battle; hiding always goes through. The chat below
    // follows `show` alone, whatever step the battle is in.
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->Object()->SetActive(show && !closed);
    Game_UI_Chat_Manager::SetActive(show, Game_UI_Chat_Manager::eActiveOrder::Battle);
    co_return;
}

CINEMA_HANDLER(BattleUIDispOff) {
    co_await ShowHud(false);
}

CINEMA_HANDLER(BattleUIDispOn) {
    co_await ShowHud(true);
}

CINEMA_HANDLER(UISkillNameOn) {
    if (Count(run) < 1) co_return;
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst())
        hud->SetSkillName(true, Txt(self, run, 0));
}

CINEMA_HANDLER(UISkillNameOff) {
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->SetSkillName(false, "");
    co_return;
}

CINEMA_HANDLER(UISkillNameEnemyOn) {
    if (Count(run) < 1) co_return;
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst())
        hud->SetSkillNameEnemy(true, Txt(self, run, 0));
}

CINEMA_HANDLER(UISkillNameEnemyOff) {
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->SetSkillNameEnemy(false, "");
    co_return;
}

CINEMA_HANDLER(Pursuit) {
    if (const Handle<Game_UI_BA_Manager> hud = Game_UI_BA_Manager::GetInst()) hud->DispPursuitText(true);
    co_return;
}

CINEMA_HANDLER(BossName) {
    if (Count(run) < 2) co_return;
    // The member is argument 1, because argument 0 is the register that will hold the finished
    // plate.
    const Member member = CinemaBattle::NeedMember(self, run, 1);
    if (!member) co_return;
    // An enemy table that is not loaded gives a null row, which is reported in the same way as an
    // enemy without one.
    const Ref<EnemyInfo> row = MasterData::Enemy ? MasterData::Enemy->Find(CinemaBattle::EnemyDF(member)) : nullptr;
    if (!row) {
        self.Skip(*run, "finds no row of the enemy table");
        co_return;
    }
    const char* path = row->eSize == eEnemySize::Small ? "Game/UI/BattleArea/UI_BA_BossEnemy_Name"
                                                       : "Game/UI/BattleArea/UI_BA_BossEnemy_Name_small";
    // Asked before Instantiate, so that a refusal leaves no plate behind that nobody has
    // registered.
    if (!self.MayMakeObject(*run)) co_return;
    const Handle<SceneObject> plate = Resources::Instantiate(path);
    if (!plate) co_return;
    // Either label may be absent from the plate; its text is then left out and the plate is still
    // registered.
    if (const Handle<SceneObject> another = plate->FindDescendant("BossEnemy_AnotherName_Lab"))
        if (const Handle<Label> label = another->Get<Label>()) label->text = row->strAnotherName;
    if (const Handle<SceneObject> name = plate->FindDescendant("BossEnemy_Name_Lab"))
        if (const Handle<Label> label = name->Get<Label>()) label->text = row->strName;
    // The register lets later commands name the plate, and AddObject hands the same object to the
    // manager. EffectPlay ends with the same pair.
    self.SetRegister(Raw(run, 0), plate);
    self.AddObject(plate);
}

// --- Notices

CINEMA_HANDLER(UIInformation) {
    // One argument is the whole message; two are a member and the text of what was used. Any other
    // count shows nothing.
    if (Count(run) == 1) {
        Inform(Txt(self, run, 0));
    } else if (Count(run) == 2) {
        const Member member = CinemaBattle::NeedMember(self, run, 0);
        if (!member) co_return;
        const std::string user =
            CinemaBattle::PlayerIsOwner(member) ? CinemaBattle::Name(member) : CinemaBattle::PlayerDispName(member);
        // With user A and second argument B the notice reads "AがBを使った！".
        Inform(Format::Composite("{0}が{1}を使った！", user, Txt(self, run, 1)));
    }
    co_return;
}

CINEMA_HANDLER(Steal) {
    if (Count(run) < 2) co_return;
    if (const Member member = CinemaBattle::NeedMember(self, run, 0))
        Inform(Format::Composite("{0}は{1}を盗まれた！", CinemaBattle::Name(member), Txt(self, run, 1)));
}

CINEMA_HANDLER(EscapeEnemy) {
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    if (!member) co_return;
    // Characters are announced by their player's display name and others by their own name.
    // EscapeGuest has no such choice and uses the player's display name throughout.
    const std::string name =
        CinemaBattle::IsChara(member) ? CinemaBattle::PlayerDispName(member) : CinemaBattle::Name(member);
    Inform(Format::Composite("{0}たちは逃げ出した！", name));
}

CINEMA_HANDLER(EscapeGuest) {
    if (const Member member = CinemaBattle::NeedMember(self, run, 0))
        Inform(Format::Composite("{0}は逃げ出した！", CinemaBattle::PlayerDispName(member)));
    co_return;
}

CINEMA_HANDLER(JoinEnemy) {
    if (const Member member = CinemaBattle::NeedMember(self, run, 0))
        Inform(Format::Composite("{0}は仲間を呼んだ！", CinemaBattle::Name(member)));
    co_return;
}

CINEMA_HANDLER(CinemaTelop) {
    // The text is taken with Raw, where UIInformation uses Txt. The order of the two-argument form
    // is also reversed: text first, member second, with the name put in front, so "は倒れた" and
    // member A give "Aは倒れた".
    if (Count(run) == 1) {
        Inform(Raw(run, 0));
    } else if (Count(run) == 2) {
        if (const Member member = CinemaBattle::NeedMember(self, run, 1))
            Inform(CinemaBattle::Name(member) + Raw(run, 0));
    }
    co_return;
}

// --- Sound and effects

CINEMA_HANDLER(SEPlay) {
    if (Count(run) < 1) co_return;
    const int index = Int(self, run, 0);
    if (index < 0) {
        self.Skip(*run, "names no sound");
        co_return;
    }
    const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
    // The run is matched to its cinema by section name, since the index counts in that cinema's
    // own sound list. methodList gets an empty path here, which plays no part once the sections
    // have been compiled.
    for (const Ref<MasterCinema>& cinema : self.CinemaMasterList()) {
        bool owns = false;
        for (const Method& method : cinema->methodList(""))
            if (method.name == run->method->name) owns = true;
        if (!owns) continue;
        // A list too short for the index is logged and the search goes on to the next cinema with
        // a section of that name. An empty entry within range ends the command silently.
        if (index < cinema->SEList.Count()) {
            // The last flag is true only when the index is the sole argument; a second argument
            // turns it off whatever its value.
            if (sound && cinema->SEList[index])
                sound->PlaySound_AudioClip(cinema->SEList[index], 0, nullptr, 1, Count(run) < 2);
            co_return;
        }
        Log::Error("SEのリストが足りていません");
    }
}

CINEMA_HANDLER(EffectPlay) {
    if (Count(run) < 2) co_return;
    const int index = Int(self, run, 1);
    const Ref<MasterCinema> cinema = self.AssetOf(*run);
    if (!cinema) co_return;
    // The range is tested before the entry is read. With three effects the indexes 0 to 2 pass and
    // 3 is skipped; an empty entry within range is skipped with the same message.
    if (index < 0 || index >= cinema->effectList.Count() || !cinema->effectList[index]) {
        self.Skip(*run, fmt::format("names effect {} of the {} the cinema has", index, cinema->effectList.Count()));
        co_return;
    }
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    if (!effects || !self.MayMakeObject(*run)) co_return;
    const Handle<SceneObject> effect =
        effects->MakeSkillEffect(self.Object(), cinema->effectList[index], Vec3(0), kEffectLayer);
    if (!effect) co_return;
    self.SetRegister(Raw(run, 0), effect);
    self.AddObject(effect);
}

CINEMA_HANDLER(VoicePlay) {
    if (Count(run) < 2) co_return;
    // The voice written in the script holds for the target form and the short acting form. The
    // form with four or more arguments and a zero second argument chooses its own voice below.
    EBattleVoiceID voice = static_cast<EBattleVoiceID>(Int(self, run, 0));
    const int onTarget = Int(self, run, 1);
    Member member;
    if (onTarget != 0) {
        // The third argument picks the target and defaults to 0, so two arguments read
        // "@TargetMember0" and a third of 2 reads "@TargetMember2".
        member = CinemaBattle::MemberOf(self, fmt::format("@TargetMember{}", Count(run) >= 3 ? Int(self, run, 2) : 0));
    } else if (Count(run) >= 4) {
        member = CinemaBattle::MemberOf(self, "@ActionMember0");
        if (!member) co_return;
        const Handle<Sound_Manager> sound = Sound_Manager::GetInst();
        const int chara = CinemaBattle::CharaID(member);
        // The special skill voice is used only if the sound manager is there and confirms that
        // this character has one; otherwise the attack skill voice is played.
        voice = sound && sound->IsExistVoice(chara, EBattleVoiceID::eBATTLESPECIALSKILL)
                    ? EBattleVoiceID::eBATTLESPECIALSKILL
                    : EBattleVoiceID::eBATTLEATTACKSKILL;
        if (const Handle<Battle_Sound_Manager> voices = Battle_Sound_Manager::GetInst())
            voices->PlayVoice(chara, voice);
        // Leaves here because the voice has been dealt with; the shared ending would play it a
        // second time.
        co_return;
    } else {
        member = CinemaBattle::MemberOf(self, fmt::format("@ActionMember{}", IndexWhen(self, run, 2, 3)));
    }
    const Handle<Battle_Sound_Manager> voices = Battle_Sound_Manager::GetInst();
    if (!member || !voices) co_return;
    // PlayVoice is overloaded on its first argument: a character passes its plain ID, and an enemy
    // needs the cast to eEnemyKind to reach the other overload.
    if (CinemaBattle::IsChara(member))
        voices->PlayVoice(CinemaBattle::CharaID(member), voice);
    else
        voices->PlayVoice(static_cast<eEnemyKind>(CinemaBattle::EnemyKind(member)), voice);
}

CINEMA_HANDLER(EffectSerif) {
    if (Count(run) < 2) co_return;
    const Member member = CinemaBattle::NeedMember(self, run, 0);
    if (!member) co_return;
    const int set = Int(self, run, 1);
    // The lines come from registers filled beforehand. For set 1 with a count of 2 they are
    // "@SkillName10" and "@SkillName11"; a count of 0 still hands the gauge an empty list.
    const int count = self.GetRegisterInt(fmt::format("@SkillCount{}", set));
    auto lines = List<std::string>::Empty();
    for (int i = 0; i < count; ++i) lines.Add(self.GetRegisterString(fmt::format("@SkillName{}{}", set, i)));
    if (const Handle<Game_UI_LifeGauge_Base> gauge = CinemaBattle::LifeGaugeOf(member)) gauge->SetSerif(lines);
    const Handle<SceneObject> object = Object(self, run, 0);
    const Handle<System_EffectManager> effects = System_EffectManager::GetInst();
    // Tested only after the gauge has its lines, so a missing object or effect manager costs the
    // particle effect but not the text.
    if (!object || !effects) co_return;
    // The effect is placed at the parent's position when there is one, though the object itself is
    // what MakeEffect receives.
    const Vec3 at = object->Parent() ? object->Parent()->Position() : object->Position();
    if (const Handle<SceneObject> effect = effects->MakeEffect(object, "Effect/Particle/Fx_State010", at, kEffectLayer))
        effect->GetOrAdd<EffectCoroutine>()->StartCoroutine(2.0f);
}

}  // namespace CinemaCommands
