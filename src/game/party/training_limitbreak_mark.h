// TrainingLimitbreakMark: a character's grade as up to six marks, which change colour beyond that
// ("UI/Party/GradeMark").
#pragma once

#include "engine/scene/component.h"

class ClipPlayer;
class Grid;

class TrainingLimitbreakMarkIcon : public Component {
public:
    void Init(bool enable);
    // Lights the mark with its gain animation.
    void Play();

private:
    Handle<ClipPlayer> m_sGetAnim;
    Handle<SceneObject> m_goNow;
};

class TrainingLimitbreakMark : public Component {
public:
    using Icons = List<Handle<TrainingLimitbreakMarkIcon>>;

    void Init(int now);
    // Animates the marks gained since the last call.
    void Play(int next);

private:
    static void Create(int num, Icons& list, Handle<SceneObject> prefab, Handle<Grid> grid);
    // Animates the last `count` shown marks; false when there was none.
    static bool Play(int count, const Icons& list);

    Handle<Grid> m_sSmallGrid;
    Handle<SceneObject> m_goSmallPrefab;
    Icons m_vSmallList;
    int m_iNow = 0;
};
