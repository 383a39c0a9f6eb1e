/*
 * Registers the cue receiver with the component system and lists by name the methods that cues may
 * call.
 */
#include "game/battle/presentation/game_ba_anime_event.h"

#include "engine/scene/component_type.h"

COMPONENT(Game_BA_AnimeEvent, Component,
          METHODS(ResetCamera, SetCamera_AttackNode, SetFov_Size, SetMove_Attack, SetMove_Damage, SetSkillBg, SetEffect,
                  SetBillboard, SetFace_Attack, SetShake))
