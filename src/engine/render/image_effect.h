// Image effects: components on a camera's object that change the picture the camera has drawn, in the order of the
// object's components. They act only when a picture is drawn, so a run without a screen never pays for them.
//
//   - {name: FieldCamera, Camera: {}, ColorMatrixEffect: {}, BlurEffect: {resolution: 4}}
#pragma once

#include <array>

#include "engine/base/fields.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"

class Camera;

class ImageEffect : public Component {
public:
    // The enabled effects on the camera's object, in order.
    static List<Handle<ImageEffect>> Of(const Camera& camera);
};

// The rows red, green and blue of a colour-mixing matrix: x, y and z weigh the source's red, green and blue, and w
// is added. The unchanged picture is the identity with no constants.
using ColorMatrix = std::array<Vec4, 3>;

class ColorMatrixEffect : public ImageEffect {
public:
    static constexpr ColorMatrix kIdentity{Vec4{1, 0, 0, 0}, Vec4{0, 1, 0, 0}, Vec4{0, 0, 1, 0}};

    // What is drawn with; a derived effect may keep its values in another form.
    virtual ColorMatrix Matrix() const { return {red, green, blue}; }
    void SetMatrix(const ColorMatrix& rows) { red = rows[0], green = rows[1], blue = rows[2]; }
    // The matrix to draw with: one that is not finite is a logged problem, and the picture stays unchanged.
    ColorMatrix CheckedMatrix() const;
    // The checked matrix to the nearest 1/256, finer than a picture of eight bits a channel shows: a matrix that
    // drifts by a little each frame, as the day's light does, changes the picture only when a step is reached.
    ColorMatrix DrawnMatrix() const;

    Vec4 red = kIdentity[0];
    Vec4 green = kIdentity[1];
    Vec4 blue = kIdentity[2];

private:
    mutable bool m_reported = false;
};

// A Gaussian blur in two passes over a picture `resolution` times smaller than the camera's; 0 leaves it alone.
class BlurEffect : public ImageEffect {
public:
    static constexpr int kTaps = 5;

    // One side of a symmetric kernel of `count` weights, normalised over both sides.
    static std::vector<float> Weights(float dispersion, int count);

    int resolution = 4;
    float dispersion = 4;
};

// Keeps a share of the pictures before: `amount` 0 is none, towards 1 a long trail. Starts afresh when enabled.
class MotionBlurEffect : public ImageEffect {
public:
    float amount = 0.6f;

    // For the device: true once, after it was enabled or its camera changed size.
    bool TakeRestart();

protected:
    void OnEnable() override;

private:
    bool m_restart = true;
};
