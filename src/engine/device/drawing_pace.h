// How often a window left alone draws. The software rasteriser spends nearly all of an idle game's processor on the
// things that keep moving by themselves (twinkles, idle motions, a ticker), and those look the same to a person at half
// the frame rate. A touch or a key, or a picture that changes nearly whole, as when the camera moves or a film plays,
// brings back every frame.
#pragma once

class DrawingPace {
public:
    // No touch, key or text for this long is being left alone.
    static constexpr double kAloneSeconds = 3;
    // A picture that changed over more of itself than this moves whole.
    static constexpr float kWholeChangeShare = 0.9f;
    // While left alone, one frame in this many is drawn.
    static constexpr int kAloneEvery = 2;

    void Touched(double now) { m_touched = now; }
    // Whether the frame that begins at `now` draws. `lastShare` is the share of the last picture that changed.
    bool ShouldDraw(double now, float lastShare);

private:
    double m_touched = 0;
    int m_skipped = 0;
};
