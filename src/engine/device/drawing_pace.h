// How often a window left alone draws. The software rasteriser spends nearly all of an idle game's processor on the
// things that keep moving by themselves (twinkles, idle motions, a ticker, a rain), and those look the same to a person
// at half the frame rate. A touch or a key, or a picture that changes nearly whole other than by particles, as when the
// camera moves or a film plays, brings back every frame: a rain over the whole field does not.
#pragma once

class DrawingPace {
public:
    // No touch, key or text for this long is being left alone.
    static constexpr double kAloneSeconds = 3;
    // A picture that changed over more of itself than this moves whole.
    static constexpr float kWholeChangeShare = 0.9f;
    // While left alone, at most one frame in this many is drawn,
    static constexpr int kAloneEvery = 2;
    // and no more often than keeps the whole process within this share of a core: where what moves by itself costs
    // more to draw, as on a machine whose idle cores the renderer's threads all wake, it is drawn less often,
    static constexpr double kAloneCoreShare = 0.2;
    // but at least one frame in this many.
    static constexpr int kSlowestEvery = 4;

    void Touched(double now) { m_touched = now; }
    // Whether the frame that begins at `now` draws. `lastShare` is the share of the last picture that changed other
    // than by particles; `processSeconds` is the processor time of the whole process so far, its drawing threads
    // included.
    bool ShouldDraw(double now, float lastShare, double processSeconds);

private:
    bool Draw(double now, double processSeconds);

    double m_touched = 0;
    int m_skipped = 0;
    // When the last frame that drew began, and the processor time then.
    double m_drawnAt = 0;
    double m_processAtDraw = 0;
};
