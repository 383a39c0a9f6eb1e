// ADVManager: plays scenario scripts.
#pragma once

#include "game/audiofx/sound_ids.h"
#include "game/core/boot/singleton_base.h"

class ADVManager : public SingletonBase<ADVManager> {
public:
    // Talk text is revealed letter by letter. Setting it does not save the preferences.
    static bool TexEffect();
    static void SetTexEffect(bool on);

    // Starts the scenario script of that name.
    void Load(std::string path);
    bool IsLoading() const;
    // No scenario runs.
    bool IsEnd() const;
    // The scenario could not be loaded or played.
    bool IsError() const;
    // Ends the running scenario, if any, now.
    void SetEnd();
    // No scenario runs, or it is in its last step.
    bool IsAlmostEnd() const;
    // The music to give back when the scenario ends.
    void SetRollbackBGM(eMusicID id);
};
