#include "engine/render/graphics_device.h"

#include <GLES3/gl3.h>
#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <stdexcept>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "engine/base/allocator.h"
#include "engine/base/strings.h"
#include "engine/base/time.h"
#include "engine/debug_gui/debug_gui.h"
#include "engine/device/screen.h"
#include "engine/device/x_window.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list.h"
#include "engine/render/image_effect.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/picture_changes.h"
#include "engine/render/render_texture.h"
#include "engine/render/surface.h"
#include "engine/render/texture.h"

namespace {

// See Device::DrawToWindow.
constexpr int kWholeSwapsAfterResize = 2;

// Fewer models standing still than this are drawn each frame.
constexpr size_t kFewestStill = 8;

// A picture that changed over more than this share is drawn whole: each part costs a pass over the lists.
constexpr float kLargestRedrawnShare = 0.5f;

// Stretching the picture costs a pass of its own and blurs text, which a slightly lower render size does
// not repay.
constexpr float kLargestStretchedShare = 0.85f;

enum Attribute : GLuint { kPosition, kUv, kColor };

// One program per set of features: on a software rasteriser every unused instruction costs frames.
enum Feature : unsigned { kModel = 1, kTextured = 2, kTwoTextures = 4, kCutout = 8, kEyes = 16, kMouth = 32 };

// The cells of a face atlas: two columns of four rows.
constexpr float kFaceCellWidth = 0.5f, kFaceCellHeight = 0.25f;

constexpr const char* kVertexShader = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
uniform mat4 localToClip;
uniform vec4 tint;
uniform vec4 uvScaleAndOffset;
out vec2 fragmentUv;
out vec4 fragmentColor;
#if EYES || MOUTH
uniform vec4 faceCells;
out vec2 eyeUv;
out vec2 mouthUv;
#endif
void main() {
#if EYES || MOUTH
    vec2 cell = uv * vec2(CELL_WIDTH, CELL_HEIGHT);
    eyeUv = vec2(cell.x + faceCells.x, 1.0 - (cell.y + faceCells.y));
    mouthUv = vec2(cell.x + faceCells.z, 1.0 - (cell.y + faceCells.w));
#endif
#if MODEL
    gl_Position = localToClip * position;
    vec2 placed = uv * uvScaleAndOffset.xy + uvScaleAndOffset.zw;
    fragmentUv = vec2(placed.x, 1.0 - placed.y);
    fragmentColor = color * tint;
#else
    gl_Position = position;
    fragmentUv = uv;
    fragmentColor = color;
#endif
})";

constexpr const char* kFragmentShader = R"(
precision highp float;
uniform sampler2D firstTexture;
uniform sampler2D secondTexture;
uniform float ratio;
in vec2 fragmentUv;
in vec4 fragmentColor;
#if EYES || MOUTH
uniform sampler2D eyeTexture;
uniform sampler2D mouthTexture;
in vec2 eyeUv;
in vec2 mouthUv;
#endif
out vec4 result;
void main() {
    result = fragmentColor;
#if TWO_TEXTURES
    result *= mix(texture(firstTexture, fragmentUv), texture(secondTexture, fragmentUv), ratio);
#elif TEXTURED
    result *= texture(firstTexture, fragmentUv);
#endif
#if EYES
    vec4 eye = texture(eyeTexture, eyeUv);
    result = eye + result * (1.0 - eye.a);
#endif
#if MOUTH
    vec4 mouth = texture(mouthTexture, mouthUv);
    result = mouth + result * (1.0 - mouth.a);
#endif
#if CUTOUT
    if (result.a < 0.5) discard;
    result /= result.a;
#endif
})";

[[noreturn]] void Fail(std::string_view what) {
    throw std::runtime_error(fmt::format("{}: {}", what, SDL_GetError()));
}

// A program of the two shaders, each source after `header`; `what` names it in the fault when it does not link.
GLuint BuildProgram(const std::string& header, const char* vertex, const char* fragment, std::string_view what) {
    const GLuint program = glCreateProgram();
    for (const auto& [stage, text] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(stage);
        const std::string source = header + text;
        const char* pointer = source.c_str();
        glShaderSource(shader, 1, &pointer, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::array<char, 1024> log{};
        glGetProgramInfoLog(program, log.size(), nullptr, log.data());
        throw std::runtime_error(fmt::format("Cannot build {}: {}", what, log.data()));
    }
    return program;
}

class Program {
public:
    explicit Program(unsigned features)
        : m_name(BuildProgram(Header(features), kVertexShader, kFragmentShader, "a shader")) {
        Use();
        glUniform1i(glGetUniformLocation(m_name, "secondTexture"), 1);
        glUniform1i(glGetUniformLocation(m_name, "eyeTexture"), 2);
        glUniform1i(glGetUniformLocation(m_name, "mouthTexture"), 3);
        faceCells = glGetUniformLocation(m_name, "faceCells");
        localToClip = glGetUniformLocation(m_name, "localToClip");
        tint = glGetUniformLocation(m_name, "tint");
        uvScaleAndOffset = glGetUniformLocation(m_name, "uvScaleAndOffset");
        ratio = glGetUniformLocation(m_name, "ratio");
    }

    void Use() const { glUseProgram(m_name); }

    GLint localToClip, tint, uvScaleAndOffset, ratio, faceCells;

private:
    static std::string Header(unsigned features) {
        return fmt::format(
            "#version 300 es\n#define MODEL {}\n#define TEXTURED {}\n#define TWO_TEXTURES {}\n#define CUTOUT {}\n"
            "#define EYES {}\n#define MOUTH {}\n#define CELL_WIDTH {:.3f}\n#define CELL_HEIGHT {:.3f}\n",
            features & kModel, features & kTextured, features & kTwoTextures, features & kCutout, features & kEyes,
            features & kMouth, kFaceCellWidth, kFaceCellHeight);
    }

    GLuint m_name;
};

// The full-picture passes of the image effects: a quad over the viewport that reads `sourceRect` of the source.
enum PassKind : unsigned { kCopy, kMatrix, kBlur };

constexpr const char* kPassVertexShader = R"(
uniform vec4 sourceRect;
out vec2 fragmentUv;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    fragmentUv = sourceRect.xy + corner * sourceRect.zw;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kPassFragmentShader = R"(
precision highp float;
uniform sampler2D source;
uniform vec4 rows[3];
uniform vec2 blurStep;
uniform float weights[TAPS];
in vec2 fragmentUv;
out vec4 result;
void main() {
#if KIND == 1
    vec4 colour = texture(source, fragmentUv);
    result = vec4(dot(rows[0].xyz, colour.rgb) + rows[0].w, dot(rows[1].xyz, colour.rgb) + rows[1].w,
                  dot(rows[2].xyz, colour.rgb) + rows[2].w, colour.a);
#elif KIND == 2
    result = texture(source, fragmentUv) * weights[0];
    for (int i = 1; i < TAPS; ++i) {
        vec2 offset = blurStep * float(i);
        result += (texture(source, fragmentUv + offset) + texture(source, fragmentUv - offset)) * weights[i];
    }
#else
    result = texture(source, fragmentUv);
#endif
})";

class PassProgram {
public:
    explicit PassProgram(PassKind kind)
        : m_name(BuildProgram(fmt::format("#version 300 es\n#define KIND {}\n#define TAPS {}\n",
                                          static_cast<unsigned>(kind), BlurEffect::kTaps),
                              kPassVertexShader, kPassFragmentShader, "an image effect")) {
        sourceRect = glGetUniformLocation(m_name, "sourceRect");
        rows = glGetUniformLocation(m_name, "rows");
        blurStep = glGetUniformLocation(m_name, "blurStep");
        weights = glGetUniformLocation(m_name, "weights");
    }

    void Use() const { glUseProgram(m_name); }

    GLint sourceRect, rows, blurStep, weights;

private:
    GLuint m_name;
};

// A picture off the screen that later passes read: a texture, with a depth buffer if asked.
class TextureTarget {
public:
    TextureTarget() = default;
    TextureTarget(const TextureTarget&) = delete;
    ~TextureTarget() {
        if (!m_framebuffer) return;
        glDeleteFramebuffers(1, &m_framebuffer);
        glDeleteTextures(1, &m_texture);
        if (m_depth) glDeleteRenderbuffers(1, &m_depth);
    }

    // True when it was made anew, and so holds nothing yet.
    bool Bind(glm::ivec2 size, bool withDepth) {
        if (!m_framebuffer) glGenFramebuffers(1, &m_framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        if (size == m_size && (m_depth || !withDepth)) return false;
        m_size = size;
        if (m_texture) glDeleteTextures(1, &m_texture);
        glGenTextures(1, &m_texture);
        glBindTexture(GL_TEXTURE_2D, m_texture);
        for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
            glTexParameteri(GL_TEXTURE_2D, wrap, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_texture, 0);
        if (withDepth) {
            if (!m_depth) glGenRenderbuffers(1, &m_depth);
            glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
        }
        return true;
    }

    GLuint Name() const { return m_framebuffer; }
    GLuint Texture() const { return m_texture; }
    glm::ivec2 Size() const { return m_size; }

private:
    GLuint m_framebuffer = 0, m_texture = 0, m_depth = 0;
    glm::ivec2 m_size{0};
};

// What a camera draws into.
struct Destination {
    GLuint framebuffer;
    Vec2 size;
};

// A picture off the screen.
class Target {
public:
    void Bind(glm::ivec2 size) {
        if (!m_framebuffer) {
            glGenFramebuffers(1, &m_framebuffer);
            glGenRenderbuffers(m_buffers.size(), m_buffers.data());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
        if (size == m_size) return;
        m_size = size;
        Allocate(m_buffers[0], GL_RGBA8, GL_COLOR_ATTACHMENT0);
        Allocate(m_buffers[1], GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
    }

    GLuint Name() const { return m_framebuffer; }

private:
    void Allocate(GLuint buffer, GLenum format, GLenum attachment) const {
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorage(GL_RENDERBUFFER, format, m_size.x, m_size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
    }

    GLuint m_framebuffer = 0;
    std::array<GLuint, 2> m_buffers{};
    glm::ivec2 m_size{0};
};

void SetEnabled(GLenum capability, bool enabled) {
    enabled ? glEnable(capability) : glDisable(capability);
}

// Copies the same box of one framebuffer into another. The rectangles alone bound it: with the scissor test on, the
// software renderer draws a quad for a copy, which costs it as much as a pass of an effect, instead of copying rows.
void CopyBox(GLuint from, GLuint to, const DrawList::PixelBox& box, GLbitfield buffers) {
    const bool scissor = glIsEnabled(GL_SCISSOR_TEST);
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
    glBlitFramebuffer(box.x, box.y, box.x + box.width, box.y + box.height, box.x, box.y, box.x + box.width,
                      box.y + box.height, buffers, GL_NEAREST);
    SetEnabled(GL_SCISSOR_TEST, scissor);
}

template <class Vertex>
void DescribeVertices() {
    const auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glVertexAttribPointer(kPosition, decltype(Vertex::position)::length(), GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          at(offsetof(Vertex, position)));
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), at(offsetof(Vertex, uv)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), at(offsetof(Vertex, color)));
}

template <class T>
void Upload(GLenum target, std::span<const T> data, GLenum usage) {
    glBufferData(target, data.size_bytes(), data.data(), usage);
}

void AddList(FrameSignature& signature, const DrawList& list) {
    const Camera& camera = list.GetCamera();
    signature.Add(camera.clear);
    signature.Add(camera.background);
    signature.Add(list.Viewport());
    signature.AddSpan(list.Vertices());
    signature.AddSpan(list.Indices());
    for (const DrawList::Batch& batch : list.Batches()) {
        signature.Add(batch.queue);
        signature.Add(batch.scissor);
        signature.Add(batch.depthTest);
        signature.Add(batch.firstIndex);
        signature.Add(batch.indexCount);
        signature.Add(batch.mesh);
        signature.Add(batch.localToClip);
        signature.Add(batch.mirrored);
        if (batch.mesh) signature.Add(batch.mesh->Vertices().size()), signature.Add(batch.mesh->Version());
        if (batch.material) signature.AddMaterial(*batch.material);
        signature.Add(batch.surface.get());
        if (batch.surface) signature.Add(batch.surface->Version());
        if (batch.surface && batch.surface->HasWaiting()) signature.Moving();
    }
    for (const Handle<ImageEffect>& effect : ImageEffect::Of(camera)) {
        if (const auto matrix = effect.As<ColorMatrixEffect>()) {
            signature.Add(matrix->DrawnMatrix());
        } else if (const auto blur = effect.As<BlurEffect>()) {
            signature.Add(blur->resolution);
            signature.Add(blur->dispersion);
        } else {
            signature.Moving();
        }
    }
}

// What one camera draws in a frame.
struct CameraFrame {
    DrawList list;
    Vec2 size;
    // Drawn at the lowered size of the screen, to be stretched.
    bool lowered = false;
    // For a camera that wipes its viewport: the batches that the picture of its still models holds, once there is one.
    std::optional<std::vector<bool>> kept;
    // While the picture is drawn again in parts: where each batch draws.
    std::vector<DrawList::PixelBox> boxes;
    // For a camera that draws into a texture: the texture holds what it would draw now, or what it is to draw waits for
    // the camera's time.
    bool unchanged = false;
    bool waiting = false;
};

// A picture of the screen that the next frame brings up to date where it changed, and the pieces it was drawn from.
// It lies in `target`, or in the window's back buffer.
struct KeptPicture {
    Target target;
    bool inWindow = false;
    glm::ivec2 size{0};
    // The world's picture on a lowered screen, before it is stretched, and which cameras drew into it.
    TextureTarget lowered;
    glm::ivec2 loweredSize{0};
    std::vector<bool> loweredCameras;
    std::vector<PicturePieces> cameras;
    bool valid = false;
};

// Shows parts of the window's back buffer without swapping it, where the window system can, as the GLX of Mesa's
// software renderer can. The back buffer then keeps the picture from one frame to the next, so that a frame draws
// and sends to the display only what changed, and never copies the whole picture.
class WindowParts {
public:
    // Once the window's context is current.
    void Find() {
        if (SDL_GetCurrentVideoDriver() != std::string_view("x11")) return;
        const auto find = [](const char* name) { return SDL_GL_GetProcAddress(name); };
        const auto display = reinterpret_cast<void* (*)()>(find("glXGetCurrentDisplay"));
        const auto drawable = reinterpret_cast<unsigned long (*)()>(find("glXGetCurrentDrawable"));
        const auto extensions = reinterpret_cast<const char* (*)(void*, int)>(find("glXQueryExtensionsString"));
        const auto copy = reinterpret_cast<Copy>(find("glXCopySubBufferMESA"));
        if (!display || !drawable || !extensions || !copy || !display() || !drawable()) return;
        const char* names = extensions(display(), 0);
        if (!names) return;
        const std::vector<std::string> all = Strings::Split(names, ' ');
        if (std::ranges::find(all, "GLX_MESA_copy_sub_buffer") == all.end()) return;
        m_display = display();
        m_drawable = drawable();
        m_copy = copy;
    }

    bool CanShow() const { return m_copy; }
    void Show(const DrawList::PixelBox& part) const {
        m_copy(m_display, m_drawable, part.x, part.y, part.width, part.height);
    }

private:
    using Copy = void (*)(void*, unsigned long, int, int, int, int);
    void* m_display = nullptr;
    unsigned long m_drawable = 0;
    Copy m_copy = nullptr;
};

class Device {
public:
    Device(const std::string& title, int width, int height, Uint32 flags) {
        KeepFreedMemory();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        for (const SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE})
            SDL_GL_SetAttribute(channel, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_OPENGL | flags);
        if (!m_window) Fail("Cannot open a window");
        if (!SDL_GL_CreateContext(m_window)) Fail("OpenGL ES 3 is not available");
        // The game paces its own frames.
        SDL_GL_SetSwapInterval(0);
        if (!(flags & SDL_WINDOW_HIDDEN)) m_windowParts.Find();

        for (const Attribute attribute : {kPosition, kUv, kColor}) glEnableVertexAttribArray(attribute);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_DITHER);
        glGenSamplers(1, &m_pixelForPixel);
        glSamplerParameteri(m_pixelForPixel, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glSamplerParameteri(m_pixelForPixel, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glSamplerParameteri(m_pixelForPixel, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glSamplerParameteri(m_pixelForPixel, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    SDL_Window* GetWindow() const { return m_window; }
    float LastDrawnShare() const { return m_drawnShare; }
    float LastChangedShare() const { return m_changedShare; }
    std::uint64_t PicturesDrawn() const { return m_picturesDrawn; }

    void Abandon(DeviceObject::Kind kind, GLuint name) { m_abandoned.emplace_back(kind, name); }

    // What each camera draws in the next frame, in the order they draw, each at the size it is drawn at.
    static std::vector<CameraFrame> Collect() {
        const glm::ivec2 display(Screen::DisplayWidth(), Screen::DisplayHeight());
        const bool lowered = Screen::Width() <= display.x * kLargestStretchedShare;
        std::vector<CameraFrame> frames;
        // While the screen is lowered, the cameras of the screen up to the first at full resolution draw at its size.
        bool sharp = !lowered;
        for (const Handle<Camera>& camera : Camera::All()) {
            Vec2 size = camera->targetTexture ? camera->targetTexture->Size() : Vec2(display);
            if (!camera->targetTexture) {
                sharp = sharp || camera->fullResolution;
                if (!sharp) size = Screen::Size();
            }
            frames.push_back({DrawList::Collect(*camera, size), size, !camera->targetTexture && !sharp});
        }
        return frames;
    }

    // What the frame would draw. Collecting it is cheap beside drawing it on a software rasteriser.
    static FrameSignature Sign(const std::vector<CameraFrame>& frames) {
        FrameSignature signature;
        signature.Add(glm::ivec4(Screen::Width(), Screen::Height(), Screen::DisplayWidth(), Screen::DisplayHeight()));
        for (const CameraFrame& frame : frames) AddList(signature, frame.list);
        // What waits is drawn in a later frame, even if nothing else changes.
        if (DebugGui::IsActive() || std::ranges::any_of(frames, &CameraFrame::waiting)) signature.Moving();
        return signature;
    }

    // Draws unless the picture would be the one drawn last and nothing asks for it again; true when the window must
    // swap its buffers to show what was drawn.
    bool DrawToWindow(bool force) {
        const glm::ivec2 display(Screen::DisplayWidth(), Screen::DisplayHeight());
        // The window system gives the back buffer a new size only at a swap, so the first picture after a resize is
        // drawn into the old one and the second at the new size: both are drawn whole and swapped. So is the one
        // after a request that failed, such as a part shown of a buffer whose window had just changed its size.
        if (XWindow::TakeFailure() || display != m_windowSize) m_wholeSwaps = kWholeSwapsAfterResize;
        m_windowSize = display;
        if (m_wholeSwaps > 0) {
            --m_wholeSwaps;
            force = true;
            m_windowPicture.valid = false;
        }
        FreeAbandoned();
        Image::TrimSheets();
        std::vector<CameraFrame> frames = Collect();
        FindTexturesToDraw(frames);
        const FrameSignature signature = Sign(frames);
        // The debug windows may change without the scene, and where they were the scene is to be drawn again.
        const bool withGui = DebugGui::IsActive() || !m_guiCovered.empty();
        if (!force && !withGui && m_lastSignature && signature.Matches(*m_lastSignature)) {
            m_changedShare = 0;
            return false;
        }
        m_lastSignature = signature;
        ++m_picturesDrawn;
        // The debug windows are drawn over the picture, never into a kept one: in the window's own back buffer the
        // scene is drawn again in the next frame where they lay.
        const bool inWindow = m_windowParts.CanShow() && !force;
        std::vector<DrawList::PixelBox> parts;
        bool swap = !inWindow;
        // Where the back buffer keeps the picture, a picture drawn whole to be swapped is not kept apart: the next
        // frame draws the back buffer whole again in any case, so copying it there would only cost a pass (and, in
        // the first frame, the software renderer's compiling of a copy).
        if (m_windowParts.CanShow() && force) {
            m_windowPicture.valid = false;
            m_guiCovered.clear();
            m_drawnShare = m_changedShare = 1;
            DrawPicture(frames, 0);
        } else if (const auto kept = DrawKept(frames, m_windowPicture, inWindow, std::exchange(m_guiCovered, {}))) {
            if (!inWindow) CopyBox(m_windowPicture.target.Name(), 0, {0, 0, display.x, display.y}, GL_COLOR_BUFFER_BIT);
            parts = *kept;
        } else {
            DrawPicture(frames, 0);
            swap = true;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        const DrawList::PixelBox whole{0, 0, display.x, display.y};
        DebugGui::Draw(display.x, display.y, Time::UnscaledDelta());
        for (const Rect& covered : DebugGui::LastCovered()) {
            const DrawList::PixelBox box = PixelBoxes::Intersection(
                {static_cast<int>(std::floor(covered.x)), static_cast<int>(std::floor(covered.y)),
                 static_cast<int>(std::ceil(covered.x + covered.width) - std::floor(covered.x)),
                 static_cast<int>(std::ceil(covered.y + covered.height) - std::floor(covered.y))},
                whole);
            if (PixelBoxes::IsEmpty(box)) continue;
            m_guiCovered.push_back(box);
            parts.push_back(box);
        }
        if (swap) return true;
        for (const DrawList::PixelBox& part : parts) m_windowParts.Show(part);
        return false;
    }

    // Nothing of the pictures drawn so far is kept: the next one is drawn whole, as the first of a process.
    void ForgetPictures() {
        m_lastSignature.reset();
        m_windowPicture.valid = m_shotPicture.valid = m_still.valid = false;
        m_textureLists.clear();
        m_guiCovered.clear();
    }

    Bitmap DrawToBitmap(bool anew) {
        FreeAbandoned();
        Image::TrimSheets();
        std::vector<CameraFrame> frames = Collect();
        FindTexturesToDraw(frames);
        Bitmap bitmap(Screen::DisplayWidth(), Screen::DisplayHeight());
        const DrawList::PixelBox whole{0, 0, bitmap.width, bitmap.height};
        m_shot.Bind({bitmap.width, bitmap.height});
        if (anew) m_shotPicture.valid = false;
        if (!DrawKept(frames, m_shotPicture, false)) {
            DrawPicture(frames, m_shot.Name());
        } else {
            CopyBox(m_shotPicture.target.Name(), m_shot.Name(), whole, GL_COLOR_BUFFER_BIT);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, m_shot.Name());
        DebugGui::Draw(bitmap.width, bitmap.height, Time::UnscaledDelta());
        glReadPixels(0, 0, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.pixels.data());
        for (int y = 0; y < bitmap.height / 2; ++y) {
            std::swap_ranges(&bitmap.At(0, y), &bitmap.At(0, y) + bitmap.width, &bitmap.At(0, bitmap.height - 1 - y));
        }
        for (Pixel& pixel : bitmap.pixels) pixel.a = 255;
        return bitmap;
    }

private:
    // Within the part of the picture drawn now, if only a part is.
    void Scissor(const DrawList::PixelBox& box) const {
        const DrawList::PixelBox shown = m_clip ? PixelBoxes::Intersection(box, *m_clip) : box;
        glScissor(shown.x, shown.y, shown.width, shown.height);
    }
    // For a clear of the whole framebuffer, or of the part drawn now. The scissor test is on again afterwards.
    void ScissorAll() const {
        if (!m_clip) return glDisable(GL_SCISSOR_TEST);
        glEnable(GL_SCISSOR_TEST);
        glScissor(m_clip->x, m_clip->y, m_clip->width, m_clip->height);
    }
    void CopyClipped(GLuint from, GLuint to, const DrawList::PixelBox& box, GLbitfield buffers) const {
        CopyBox(from, to, m_clip ? PixelBoxes::Intersection(box, *m_clip) : box, buffers);
    }

    void FreeAbandoned() {
        for (const auto& [kind, name] : m_abandoned) {
            kind == DeviceObject::Kind::Texture ? glDeleteTextures(1, &name) : glDeleteBuffers(1, &name);
        }
        m_abandoned.clear();
    }

    const Program& UseProgram(unsigned features) {
        const Program& program = m_programs.try_emplace(features, features).first->second;
        program.Use();
        return program;
    }

    static void Clear(const Color& color, GLbitfield buffers) {
        glDepthMask(GL_TRUE);
        glClearColor(color.r, color.g, color.b, 1);
        glClear(buffers);
    }

    // The whole picture, as the cameras draw it, into `framebuffer`.
    void DrawPicture(std::vector<CameraFrame>& frames, GLuint framebuffer) {
        KeepWhatStandsStill(frames);
        if (std::ranges::none_of(frames, &CameraFrame::lowered)) {
            DrawCameras(frames, framebuffer);
            return;
        }
        DrawLowered(frames, framebuffer, m_lowered);
    }

    // The world is drawn lowered into `lowered` and stretched; from the first camera of the screen that asks for the
    // display's own resolution on, the interface is drawn over it sharp. Within `parts` of the screen only, unless
    // there are none, with the lowered picture drawn again within `loweredParts`, which hold all that those parts
    // sample.
    void DrawLowered(std::vector<CameraFrame>& frames, GLuint framebuffer, TextureTarget& lowered,
                     std::span<const DrawList::PixelBox> parts = {},
                     std::span<const DrawList::PixelBox> loweredParts = {}) {
        const glm::ivec2 display(Screen::DisplayWidth(), Screen::DisplayHeight());
        lowered.Bind(Screen::Size(), true);
        DrawCameras(frames, lowered.Name(), true, loweredParts);
        // The whole stretch, cut to each part: every pixel is sampled as in a stretch of the whole picture. Drawn
        // rather than copied, as a copy into the window's picture is a frame of its own for the software renderer,
        // which wakes all its threads for each part.
        BeginPasses();
        glEnable(GL_SCISSOR_TEST);
        const PassProgram& copy = UsePass(kCopy);
        InEachPart(parts, [&] {
            RunPass(copy, lowered.Texture(), Vec4(0, 0, 1, 1), framebuffer, {0, 0, display.x, display.y});
        });
        EndPasses();
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const auto sharp = [](const CameraFrame& frame) {
            return !frame.lowered && !frame.list.GetCamera().targetTexture;
        };
        if (std::ranges::none_of(frames, sharp)) return;
        // The interface over the world seldom tests depth, and a clear of the whole screen's depth costs the software
        // renderer a pass over it.
        const bool tested = std::ranges::any_of(frames, [&](const CameraFrame& frame) {
            return sharp(frame) && std::ranges::any_of(frame.list.Batches(),
                                                       [](const DrawList::Batch& batch) { return batch.depthTest; });
        });
        if (tested) {
            InEachPart(parts, [&] {
                ScissorAll();
                Clear({0, 0, 0, 1}, GL_DEPTH_BUFFER_BIT);
            });
        }
        m_depthWritten = m_depthUncleared = false;
        glEnable(GL_SCISSOR_TEST);
        for (CameraFrame& frame : frames) {
            if (sharp(frame)) DrawCamera(frame, {framebuffer, Vec2(display)}, parts);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    // A camera that wipes its texture and would draw what it drew there last leaves it as it is. One that draws anew
    // gives the texture a new version, so that the pieces that show it count as changed.
    void FindTexturesToDraw(std::vector<CameraFrame>& frames) {
        std::erase_if(m_textureLists, [](const TextureList& drawn) { return drawn.surface.expired(); });
        for (CameraFrame& frame : frames) {
            const Camera& camera = frame.list.GetCamera();
            if (!camera.targetTexture) continue;
            const std::shared_ptr<Surface>& surface = camera.targetTexture->DrawSurface();
            FrameSignature signature;
            signature.Add(frame.size);
            AddList(signature, frame.list);
            auto drawn = std::ranges::find_if(
                m_textureLists, [&](const TextureList& entry) { return entry.surface.lock() == surface; });
            const bool kept = camera.clear == Camera::Clear::Color && drawn != m_textureLists.end();
            frame.unchanged = kept && !signature.IsMoving() && drawn->list == signature.Hash();
            // What changed in the view of a camera that stayed where it was waits for its time, and is drawn then.
            const float now = Time::Unscaled();
            if (!frame.unchanged && kept && camera.mostDrawsPerSecond > 0 &&
                drawn->worldToClip == frame.list.WorldToClip() && now - drawn->drawnAt < 1 / camera.mostDrawsPerSecond)
                frame.unchanged = frame.waiting = true;
            if (frame.unchanged) continue;
            surface->Redrawn();
            if (drawn == m_textureLists.end()) drawn = m_textureLists.insert(drawn, {surface});
            // What moves by itself is drawn again in the next frame too.
            drawn->list = signature.IsMoving() ? 0 : signature.Hash();
            drawn->worldToClip = frame.list.WorldToClip();
            drawn->drawnAt = now;
        }
    }

    // Brings the picture up to date by drawing again only where it can have changed since it was last drawn, unless
    // too much changed; in its target or in the window's back buffer. Gives the parts drawn, or nothing when the
    // picture cannot be kept. Render textures count by what shows them. A lowered screen keeps its lowered picture too,
    // and its changes count where the stretch shows them.
    std::optional<std::vector<DrawList::PixelBox>> DrawKept(std::vector<CameraFrame>& frames, KeptPicture& kept,
                                                            bool inWindow,
                                                            std::span<const DrawList::PixelBox> alsoChanged = {}) {
        const glm::ivec2 display(Screen::DisplayWidth(), Screen::DisplayHeight());
        const DrawList::PixelBox whole{0, 0, display.x, display.y};
        const bool lowered = std::ranges::any_of(frames, &CameraFrame::lowered);
        const glm::ivec2 loweredSize = lowered ? glm::ivec2(Screen::Size()) : glm::ivec2(0);
        const DrawList::PixelBox loweredWhole{0, 0, loweredSize.x, loweredSize.y};
        std::vector<bool> loweredCameras;
        for (const CameraFrame& frame : frames) loweredCameras.push_back(frame.lowered);
        if (kept.size != display || kept.inWindow != inWindow || kept.loweredSize != loweredSize ||
            kept.loweredCameras != loweredCameras)
            kept.valid = false;
        kept.size = display;
        kept.inWindow = inWindow;
        kept.loweredSize = loweredSize;
        kept.loweredCameras = loweredCameras;
        GLuint framebuffer = 0;
        if (!inWindow) {
            kept.target.Bind(display);
            framebuffer = kept.target.Name();
        }

        std::vector<PicturePieces> pieces;
        pieces.reserve(frames.size());
        for (const CameraFrame& frame : frames) pieces.emplace_back(frame.list);
        ChangedArea changed(whole);
        ChangedArea loweredChanged(lowered ? loweredWhole : whole);
        // The same but for what particles changed, in the picture of each camera's size.
        ChangedArea moved(whole);
        ChangedArea loweredMoved(lowered ? loweredWhole : whole);
        if (!kept.valid || pieces.size() != kept.cameras.size()) {
            changed.AddWhole();
            moved.AddWhole();
        } else {
            for (size_t i = 0; i < pieces.size(); ++i) {
                // Its pixels are a texture's, not the screen's.
                if (frames[i].list.GetCamera().targetTexture) continue;
                ChangedArea& area = frames[i].lowered ? loweredChanged : changed;
                ChangedArea& movedArea = frames[i].lowered ? loweredMoved : moved;
                const PicturePieces& before = kept.cameras[i];
                const PicturePieces& now = pieces[i];
                if (now.IsWholeOnly()) {
                    area.AddWhole();
                    movedArea.AddWhole();
                } else if (now.CameraKey() != before.CameraKey()) {
                    for (ChangedArea* both : {&area, &movedArea}) {
                        both->Add(before.Viewport());
                        both->Add(now.Viewport());
                    }
                } else {
                    area.AddChanges(before, now, &movedArea);
                }
            }
        }
        if (lowered) {
            for (const DrawList::PixelBox& box : loweredChanged.Rects()) changed.Add(Stretched(box, loweredSize));
        }
        for (const DrawList::PixelBox& box : alsoChanged) {
            changed.Add(box);
            moved.Add(box);
        }
        kept.cameras = std::move(pieces);
        kept.valid = true;

        KeepWhatStandsStill(frames);
        m_drawnShare = changed.Share();
        m_changedShare = std::max(moved.Share(), loweredMoved.Share());
        if (m_drawnShare > kLargestRedrawnShare) {
            m_drawnShare = 1;
            lowered ? DrawLowered(frames, framebuffer, kept.lowered) : DrawCameras(frames, framebuffer);
            return std::vector{whole};
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            const std::span<const DrawList::PixelBox> boxes = kept.cameras[i].BatchBoxes();
            frames[i].boxes.assign(boxes.begin(), boxes.end());
        }
        if (lowered) {
            // What the stretch samples for the parts, drawn again in the lowered picture.
            ChangedArea sampled(loweredWhole);
            for (const DrawList::PixelBox& box : changed.Rects()) sampled.Add(Sampled(box, loweredSize));
            DrawLowered(frames, framebuffer, kept.lowered, changed.Rects(), sampled.Rects());
        } else {
            DrawCameras(frames, framebuffer, false, changed.Rects());
        }
        return std::vector(changed.Rects().begin(), changed.Rects().end());
    }

    // The pixels of the screen that a box of the lowered picture reaches when stretched, with the filter's reach.
    static DrawList::PixelBox Stretched(const DrawList::PixelBox& box, glm::ivec2 lowered) {
        const Vec2 scale = Vec2(Screen::DisplayWidth(), Screen::DisplayHeight()) / Vec2(lowered);
        const int x0 = static_cast<int>(std::floor((box.x - 1) * scale.x));
        const int y0 = static_cast<int>(std::floor((box.y - 1) * scale.y));
        const int x1 = static_cast<int>(std::ceil((box.x + box.width + 1) * scale.x));
        const int y1 = static_cast<int>(std::ceil((box.y + box.height + 1) * scale.y));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The pixels of the lowered picture that the stretch samples for a box of the screen.
    static DrawList::PixelBox Sampled(const DrawList::PixelBox& box, glm::ivec2 lowered) {
        const Vec2 scale = Vec2(lowered) / Vec2(Screen::DisplayWidth(), Screen::DisplayHeight());
        const int x0 = static_cast<int>(std::floor(box.x * scale.x)) - 1;
        const int y0 = static_cast<int>(std::floor(box.y * scale.y)) - 1;
        const int x1 = static_cast<int>(std::ceil((box.x + box.width) * scale.x)) + 1;
        const int y1 = static_cast<int>(std::ceil((box.y + box.height) * scale.y)) + 1;
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // The cameras that draw into textures, then those of the screen into `framebuffer`: all of them, or only those
    // drawn lowered; within `parts` of the screen only, unless there are none.
    void DrawCameras(std::vector<CameraFrame>& frames, GLuint framebuffer, bool loweredOnly = false,
                     std::span<const DrawList::PixelBox> parts = {}) {
        glEnable(GL_SCISSOR_TEST);
        for (CameraFrame& frame : frames) {
            if (!frame.list.GetCamera().targetTexture || frame.unchanged) continue;
            const std::shared_ptr<Surface>& surface = frame.list.GetCamera().targetTexture->DrawSurface();
            // A texture's depth is left from its last frame.
            m_depthWritten = true;
            DrawCamera(frame, {FramebufferOf(surface), Vec2(surface->Width(), surface->Height())});
        }
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        const auto drawn = [&](const CameraFrame& frame) {
            return !frame.list.GetCamera().targetTexture && (!loweredOnly || frame.lowered);
        };
        // A first camera that wipes the whole picture leaves nothing of a clear, which costs the software renderer as
        // much as a copy; the depth is then cleared only before something draws with it.
        const auto first = std::ranges::find_if(frames, drawn);
        const Camera* camera = first != frames.end() ? &first->list.GetCamera() : nullptr;
        m_depthUncleared = camera && camera->clear == Camera::Clear::Color && camera->viewport.x <= 0 &&
                           camera->viewport.y <= 0 && camera->viewport.x + camera->viewport.width >= 1 &&
                           camera->viewport.y + camera->viewport.height >= 1;
        if (!m_depthUncleared) {
            InEachPart(parts, [&] {
                ScissorAll();
                Clear({0, 0, 0, 1}, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                glEnable(GL_SCISSOR_TEST);
            });
        }
        m_depthWritten = false;
        for (CameraFrame& frame : frames) {
            if (drawn(frame)) DrawCamera(frame, {framebuffer, frame.size}, parts);
        }
        glDisable(GL_SCISSOR_TEST);
        ForgetDeadTargets();
    }

    // Runs `draw` once for each part, clipped to it, or once unclipped when there are no parts. The parts do not
    // overlap, so a camera may draw in one part after the other: each step runs through all parts before the next,
    // and the software renderer waits for what it was given only between steps.
    template <class Draw>
    void InEachPart(std::span<const DrawList::PixelBox> parts, const Draw& draw) {
        if (parts.empty()) return draw();
        for (const DrawList::PixelBox& part : parts) {
            m_clip = part;
            draw();
        }
        m_clip.reset();
    }

    void DrawCamera(const CameraFrame& frame, const Destination& destination,
                    std::span<const DrawList::PixelBox> parts = {}) {
        const DrawList& list = frame.list;
        const Camera& camera = list.GetCamera();
        const List<Handle<ImageEffect>> effects = ImageEffect::Of(camera);
        glBindFramebuffer(GL_FRAMEBUFFER, destination.framebuffer);
        const DrawList::PixelBox& box = list.Viewport();
        // Whether a part drew depth decides whether the next camera clears it: once one did, all do.
        const bool depthWritten = m_depthWritten;
        bool anyDepthWritten = depthWritten;
        const auto drawInParts = [&](const auto& draw) {
            InEachPart(parts, [&] {
                m_depthWritten = depthWritten;
                draw();
                anyDepthWritten |= m_depthWritten;
            });
            m_depthWritten = anyDepthWritten;
        };
        if (frame.kept) {
            DrawOverWhatStandsStill(frame, destination, parts);
            if (!effects.empty()) return InEachPart(parts, [&] { ApplyEffects(effects, box, destination); });
            // Drawn rather than copied: each copy into another kind of picture, such as the window's, is a frame of
            // its own for the software renderer, which wakes all its threads for it.
            const Vec4 inBox(box.x / destination.size.x, box.y / destination.size.y, box.width / destination.size.x,
                             box.height / destination.size.y);
            BeginPasses();
            const PassProgram& copy = UsePass(kCopy);
            InEachPart(parts, [&] {
                RunPass(copy, m_scene.Texture(), inBox, destination.framebuffer, box, Sampling::PixelForPixel);
            });
            EndPasses();
            return;
        }
        if (effects.empty() || box.width == 0 || box.height == 0) {
            const bool uncleared = std::exchange(m_depthUncleared, false);
            return drawInParts([&] {
                if (uncleared) ClearDepthBeforeDrawing(camera);
                Draw(frame);
            });
        }

        // The camera draws into a picture of its own, over what lies beneath unless it wipes that.
        const glm::ivec2 size(destination.size);
        m_scene.Bind(size, true);
        InEachPart(parts, [&] {
            Scissor(box);
            if (camera.clear != Camera::Clear::Color)
                CopyClipped(destination.framebuffer, m_scene.Name(), box, GL_COLOR_BUFFER_BIT);
        });
        glBindFramebuffer(GL_FRAMEBUFFER, m_scene.Name());
        drawInParts([&] {
            Scissor(box);
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT);
            m_depthWritten = false;
            Draw(frame);
        });
        m_depthWritten = depthWritten;
        InEachPart(parts, [&] { ApplyEffects(effects, box, destination); });
    }

    void ApplyEffects(const List<Handle<ImageEffect>>& effects, const DrawList::PixelBox& box,
                      const Destination& destination) {
        const glm::ivec2 size(destination.size);
        const Vec4 inBox(box.x / destination.size.x, box.y / destination.size.y, box.width / destination.size.x,
                         box.height / destination.size.y);
        const Vec4 whole(0, 0, 1, 1);
        BeginPasses();
        GLuint source = m_scene.Texture();
        std::array<TextureTarget*, 2> spare{&m_ping, &m_pong};
        int next = 0;
        // The last pass writes into the destination itself.
        bool written = false;
        const auto into = [&](bool last) -> GLuint {
            if (last) {
                written = true;
                return destination.framebuffer;
            }
            TextureTarget& target = *spare[next];
            next ^= 1;
            target.Bind(size, false);
            source = target.Texture();
            return target.Name();
        };
        for (int i = 0; i < effects.Count(); ++i) {
            const Handle<ImageEffect>& effect = effects[i];
            const bool last = i == effects.Count() - 1;
            if (const auto matrix = effect.As<ColorMatrixEffect>()) {
                const ColorMatrix rows = matrix->DrawnMatrix();
                const PassProgram& program = UsePass(kMatrix);
                glUniform4fv(program.rows, 3, &rows[0][0]);
                const GLuint read = source;
                RunPass(program, read, inBox, into(last), box, Sampling::PixelForPixel);
            } else if (const auto blur = effect.As<BlurEffect>()) {
                if (blur->resolution <= 0) continue;
                const int step = std::min(blur->resolution, std::max(box.width, box.height));
                const glm::ivec2 small = glm::max(glm::ivec2(box.width, box.height) / step, glm::ivec2(1));
                const std::vector<float> weights = BlurEffect::Weights(blur->dispersion, BlurEffect::kTaps);
                const PassProgram& program = UsePass(kBlur);
                glUniform1fv(program.weights, BlurEffect::kTaps, weights.data());
                glUniform2f(program.blurStep, float(step) / size.x, 0);
                m_blurAcross.Bind(small, false);
                RunPass(program, source, inBox, m_blurAcross.Name(), {0, 0, small.x, small.y});
                glUniform2f(program.blurStep, 0, 1.0f / small.y);
                m_blurDown.Bind(small, false);
                RunPass(program, m_blurAcross.Texture(), whole, m_blurDown.Name(), {0, 0, small.x, small.y});
                RunPass(UsePass(kCopy), m_blurDown.Texture(), whole, into(last), box);
            } else if (const auto trail = effect.As<MotionBlurEffect>()) {
                TextureTarget& history = HistoryOf(trail);
                bool fresh = trail->TakeRestart();
                if (history.Bind(size, false)) fresh = true;
                const float kept = std::clamp(trail->amount, 0.0f, 0.95f);
                if (!fresh && std::isfinite(kept)) {
                    glEnable(GL_BLEND);
                    glBlendColor(0, 0, 0, kept);
                    glBlendFunc(GL_ONE_MINUS_CONSTANT_ALPHA, GL_CONSTANT_ALPHA);
                }
                RunPass(UsePass(kCopy), source, inBox, history.Name(), box, Sampling::PixelForPixel);
                glDisable(GL_BLEND);
                glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                source = history.Texture();
            }
        }
        if (!written) RunPass(UsePass(kCopy), source, inBox, destination.framebuffer, box, Sampling::PixelForPixel);
        EndPasses();
    }

    void BeginPasses() {
        for (const Attribute attribute : {kPosition, kUv, kColor}) glDisableVertexAttribArray(attribute);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDepthMask(GL_FALSE);
        glActiveTexture(GL_TEXTURE0);
    }

    void EndPasses() {
        for (const Attribute attribute : {kPosition, kUv, kColor}) glEnableVertexAttribArray(attribute);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }

    const PassProgram& UsePass(PassKind kind) {
        const PassProgram& program = m_passes.try_emplace(kind, kind).first->second;
        program.Use();
        return program;
    }

    // A pass that reads each pixel of its source into the same pixel of its viewport takes it as it is: blending
    // it with its neighbours gives the same colour and costs the software renderer four reads instead of one.
    enum class Sampling { Blended, PixelForPixel };

    // Sampling `sourceRect` of the source into `viewport` of the framebuffer.
    void RunPass(const PassProgram& program, GLuint source, const Vec4& sourceRect, GLuint framebuffer,
                 const DrawList::PixelBox& viewport, Sampling sampling = Sampling::Blended) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        Scissor(viewport);
        glBindTexture(GL_TEXTURE_2D, source);
        if (sampling == Sampling::PixelForPixel) glBindSampler(0, m_pixelForPixel);
        glUniform4f(program.sourceRect, sourceRect.x, sourceRect.y, sourceRect.z, sourceRect.w);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        if (sampling == Sampling::PixelForPixel) glBindSampler(0, 0);
    }

    TextureTarget& HistoryOf(const Handle<MotionBlurEffect>& effect) {
        for (auto& [owner, target] : m_histories) {
            if (owner == effect) return *target;
        }
        return *m_histories.emplace_back(effect, std::make_unique<TextureTarget>()).second;
    }

    // The framebuffer of a render texture's surface, with a depth buffer of its own.
    GLuint FramebufferOf(const std::shared_ptr<Surface>& surface) {
        for (const DrawnSurface& drawn : m_drawnSurfaces) {
            if (drawn.surface.lock() == surface) return drawn.framebuffer;
        }
        DrawnSurface& drawn = m_drawnSurfaces.emplace_back(surface);
        glGenFramebuffers(1, &drawn.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, drawn.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->BoundName(), 0);
        glGenRenderbuffers(1, &drawn.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, drawn.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, surface->Width(), surface->Height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, drawn.depth);
        return drawn.framebuffer;
    }

    void ForgetDeadTargets() {
        std::erase_if(m_drawnSurfaces, [](const DrawnSurface& drawn) {
            if (!drawn.surface.expired()) return false;
            glDeleteFramebuffers(1, &drawn.framebuffer);
            glDeleteRenderbuffers(1, &drawn.depth);
            return true;
        });
        std::erase_if(m_histories, [](const auto& entry) { return !entry.first; });
    }

    // The screen still holds the last frame's depth: a camera that clears clears it too, one that keeps what lies
    // beneath gets it clean.
    void ClearDepthBeforeDrawing(const Camera& camera) {
        if (camera.clear != Camera::Clear::Nothing) {
            m_depthWritten = true;
            return;
        }
        ScissorAll();
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
    }

    // Every batch but those marked to skip and those outside the part of the picture drawn; after the camera's
    // clearing unless told not to.
    void Draw(const CameraFrame& frame, const std::vector<bool>* skip = nullptr, bool clear = true) {
        const DrawList& list = frame.list;
        const Camera& camera = list.GetCamera();
        const DrawList::PixelBox& box = list.Viewport();
        glViewport(box.x, box.y, box.width, box.height);
        Scissor(box);
        const std::span<const DrawList::Batch> batches = list.Batches();
        GLbitfield cleared = camera.clear == Camera::Clear::Color ? GL_COLOR_BUFFER_BIT : 0;
        // A depth that nothing of this camera tests is left for the next camera to clear.
        const bool tests = std::ranges::any_of(batches, [](const DrawList::Batch& batch) { return batch.depthTest; });
        if (camera.clear != Camera::Clear::Nothing && m_depthWritten && tests) cleared |= GL_DEPTH_BUFFER_BIT;
        if (cleared && clear) Clear(camera.background, cleared);

        m_vertices.Bind(GL_ARRAY_BUFFER);
        Upload(GL_ARRAY_BUFFER, list.Vertices(), GL_STREAM_DRAW);
        m_indices.Bind(GL_ELEMENT_ARRAY_BUFFER);
        Upload(GL_ELEMENT_ARRAY_BUFFER, list.Indices(), GL_STREAM_DRAW);

        const bool inParts = m_clip && frame.boxes.size() == batches.size();
        for (size_t i = 0; i < batches.size(); ++i) {
            if (skip && (*skip)[i]) continue;
            if (inParts && PixelBoxes::IsEmpty(PixelBoxes::Intersection(frame.boxes[i], *m_clip))) continue;
            const DrawList::Batch& batch = batches[i];
            Scissor(batch.scissor);
            SetEnabled(GL_DEPTH_TEST, batch.depthTest);
            batch.mesh ? DrawMesh(batch) : DrawQuads(batch);
        }
    }

    // Solid models that stand still are drawn once, with their depth, into a picture that later frames start from;
    // only what moved or is not solid is drawn on it. Nothing changes on the screen: the kept picture is dropped as
    // soon as one of its models moves, changes or goes, and the models that stood still are kept again. Marks, for
    // each camera that wipes its viewport, the batches that its picture holds, unless too little stands still.
    void KeepWhatStandsStill(std::vector<CameraFrame>& frames) {
        glEnable(GL_SCISSOR_TEST);
        for (CameraFrame& frame : frames) {
            const Camera& camera = frame.list.GetCamera();
            const DrawList::PixelBox& box = frame.list.Viewport();
            frame.kept.reset();
            if (camera.clear == Camera::Clear::Color && !camera.targetTexture && box.width > 0 && box.height > 0)
                KeepWhatStandsStill(frame);
        }
        glDisable(GL_SCISSOR_TEST);
    }

    void KeepWhatStandsStill(CameraFrame& frame) {
        const DrawList& list = frame.list;
        StillPicture& still = m_still;
        const glm::ivec2 size(frame.size);
        if (still.camera != &list.GetCamera() || still.size != size) {
            still.camera = &list.GetCamera();
            still.size = size;
            still.drawn.clear();
            still.lastFrame.clear();
            still.valid = false;
        }
        const std::span<const DrawList::Batch> batches = list.Batches();
        std::vector<std::uint64_t> keys(batches.size(), 0);
        std::unordered_set<std::uint64_t> current;
        for (size_t i = 0; i < batches.size(); ++i) {
            if ((keys[i] = StillKey(batches[i]))) current.insert(keys[i]);
        }
        bool usable =
            still.valid && std::ranges::all_of(still.drawn, [&](std::uint64_t key) { return current.contains(key); });
        if (!usable) {
            std::unordered_set<std::uint64_t> standing;
            for (const std::uint64_t key : current)
                if (still.lastFrame.contains(key)) standing.insert(key);
            still.valid = usable = standing.size() >= kFewestStill;
            if (usable) {
                std::vector<bool> skip(batches.size());
                for (size_t i = 0; i < batches.size(); ++i) skip[i] = !standing.contains(keys[i]);
                still.target.Bind(size, true);
                // The whole of it, whatever part of the screen is drawn now.
                const std::optional<DrawList::PixelBox> clip = std::exchange(m_clip, std::nullopt);
                const bool depthWritten = std::exchange(m_depthWritten, true);
                Draw(frame, &skip);
                m_depthWritten = depthWritten;
                m_clip = clip;
                still.drawn = std::move(standing);
            }
        }
        still.lastFrame = std::move(current);
        if (!usable) return;
        std::vector<bool>& kept = frame.kept.emplace(batches.size());
        for (size_t i = 0; i < batches.size(); ++i) kept[i] = keys[i] && still.drawn.contains(keys[i]);
    }

    // The camera's picture into m_scene: a copy of what stands still, and the rest drawn over it.
    void DrawOverWhatStandsStill(const CameraFrame& frame, const Destination& destination,
                                 std::span<const DrawList::PixelBox> parts) {
        const DrawList::PixelBox& box = frame.list.Viewport();
        m_scene.Bind(glm::ivec2(destination.size), true);
        InEachPart(parts, [&] {
            CopyClipped(m_still.target.Name(), m_scene.Name(), box, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        });
        glBindFramebuffer(GL_FRAMEBUFFER, m_scene.Name());
        InEachPart(parts, [&] { Draw(frame, &*frame.kept, false); });
    }

    // Of a solid model: what it looks like and where. 0 for what is not solid or may change by itself.
    static std::uint64_t StillKey(const DrawList::Batch& batch) {
        if (!batch.mesh || !batch.depthTest || !batch.material || !batch.material->IsSolid()) return 0;
        FrameSignature signature;
        signature.Add(batch.mesh);
        signature.Add(batch.mesh->Vertices().size());
        signature.Add(batch.mesh->Version());
        signature.Add(batch.firstIndex);
        signature.Add(batch.indexCount);
        signature.Add(batch.localToClip);
        signature.Add(batch.mirrored);
        signature.Add(batch.scissor);
        signature.Add(batch.queue);
        signature.AddMaterial(*batch.material);
        return signature.IsMoving() ? 0 : std::max<std::uint64_t>(signature.Hash(), 1);
    }

    void DrawQuads(const DrawList::Batch& batch) {
        UseProgram(kTextured);
        batch.surface->Bind();
        glEnable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        m_vertices.Bind(GL_ARRAY_BUFFER);
        m_indices.Bind(GL_ELEMENT_ARRAY_BUFFER);
        DescribeVertices<DrawList::Vertex>();
        glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    }

    void UseMaterial(const Material& material, const Mat4& localToClip) {
        unsigned features = kModel | (material.blend == Material::Blend::Cutout ? kCutout : 0);
        if (material.texture && material.secondTexture) {
            features |= kTwoTextures;
            glActiveTexture(GL_TEXTURE1);
            material.secondTexture->PlaceRepeating(1).surface->Bind();
            glActiveTexture(GL_TEXTURE0);
        }
        const Ref<Texture> eyes = material.GetTexture(Material::kEyeTexture);
        const Ref<Texture> mouth = material.GetTexture(Material::kMouthTexture);
        if (eyes) {
            features |= kEyes;
            glActiveTexture(GL_TEXTURE2);
            eyes->PlaceRepeating(1).surface->Bind();
        }
        if (mouth) {
            features |= kMouth;
            glActiveTexture(GL_TEXTURE3);
            mouth->PlaceRepeating(1).surface->Bind();
        }
        glActiveTexture(GL_TEXTURE0);
        if (material.texture) {
            features |= kTextured;
            material.texture->PlaceRepeating(1).surface->Bind();
        }

        const Program& program = UseProgram(features);
        const Color& color = material.color;
        const float alpha = material.blend == Material::Blend::Opaque ? 1 : std::clamp(color.a, 0.0f, 1.0f);
        const float cover = material.blend == Material::Blend::Additive ? 0 : alpha;
        glUniformMatrix4fv(program.localToClip, 1, GL_FALSE, &localToClip[0][0]);
        glUniform4f(program.tint, color.r * alpha, color.g * alpha, color.b * alpha, cover);
        // A drawn texture has its first row at the bottom, where the shader expects a picture's top.
        const bool upright = material.texture && material.texture->PlaceRepeating(1).extent.y > 0;
        glUniform4f(program.uvScaleAndOffset, material.textureScale.x,
                    upright ? -material.textureScale.y : material.textureScale.y, material.textureOffset.x,
                    upright ? 1 - material.textureOffset.y : material.textureOffset.y);
        glUniform1f(program.ratio, material.GetFloat(Material::kRatio));
        if (eyes || mouth)
            glUniform4f(program.faceCells, material.GetFloat(Material::kEyeOffsetX),
                        material.GetFloat(Material::kEyeOffsetY), material.GetFloat(Material::kMouthOffsetX),
                        material.GetFloat(Material::kMouthOffsetY));

        SetEnabled(GL_BLEND, !material.IsSolid());
        SetEnabled(GL_CULL_FACE, !material.twoSided);
        glDepthMask(material.IsSolid());
        m_depthWritten |= material.IsSolid();
    }

    void DrawMesh(const DrawList::Batch& batch) {
        const Mesh& mesh = *batch.mesh;
        UseMaterial(*batch.material, batch.localToClip);
        glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
        if (mesh.vertexBuffer.Bind(GL_ARRAY_BUFFER)) Upload(GL_ARRAY_BUFFER, mesh.Vertices(), GL_STATIC_DRAW);
        if (mesh.indexBuffer.Bind(GL_ELEMENT_ARRAY_BUFFER))
            Upload(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices(), GL_STATIC_DRAW);
        DescribeVertices<Mesh::Vertex>();
        glDrawElements(mesh.Topology() == MeshTopology::Lines ? GL_LINES : GL_TRIANGLES, batch.indexCount,
                       GL_UNSIGNED_INT, reinterpret_cast<const void*>(batch.firstIndex * sizeof(std::uint32_t)));
    }

    SDL_Window* m_window = nullptr;
    struct DrawnSurface {
        std::weak_ptr<Surface> surface;
        GLuint framebuffer = 0, depth = 0;
    };

    std::map<unsigned, Program> m_programs;
    std::map<unsigned, PassProgram> m_passes;
    GLuint m_pixelForPixel = 0;
    std::optional<FrameSignature> m_lastSignature;
    KeptPicture m_windowPicture, m_shotPicture;
    WindowParts m_windowParts;
    // Where the debug windows were drawn over the last picture in the window.
    std::vector<DrawList::PixelBox> m_guiCovered;
    // While the picture is drawn again in parts: the part drawn now.
    std::optional<DrawList::PixelBox> m_clip;
    float m_drawnShare = 1;
    float m_changedShare = 1;
    std::uint64_t m_picturesDrawn = 0;
    struct StillPicture {
        const Camera* camera = nullptr;
        glm::ivec2 size{0};
        std::unordered_set<std::uint64_t> drawn;      // the models in the picture
        std::unordered_set<std::uint64_t> lastFrame;  // the solid models of the frame before
        TextureTarget target;
        bool valid = false;
    } m_still;
    TextureTarget m_lowered;
    Target m_shot;
    TextureTarget m_scene, m_ping, m_pong, m_blurAcross, m_blurDown;
    std::vector<std::pair<Handle<MotionBlurEffect>, std::unique_ptr<TextureTarget>>> m_histories;
    std::vector<DrawnSurface> m_drawnSurfaces;
    // What each render texture's camera drew into it last, 0 when that moved by itself.
    struct TextureList {
        std::weak_ptr<Surface> surface;
        std::uint64_t list = 0;
        Mat4 worldToClip{0};
        float drawnAt = 0;
    };
    std::vector<TextureList> m_textureLists;
    DeviceObject m_vertices{DeviceObject::Kind::Buffer};
    DeviceObject m_indices{DeviceObject::Kind::Buffer};
    std::vector<std::pair<DeviceObject::Kind, GLuint>> m_abandoned;
    glm::ivec2 m_windowSize{0};
    int m_wholeSwaps = 0;
    bool m_depthWritten = false;
    // The screen still holds the last frame's depth, until a camera draws into it.
    bool m_depthUncleared = false;
};

// Never deleted: textures and meshes with static owners still hand their objects in while the process ends.
Device* g_device = nullptr;

}  // namespace

void DeviceObject::Abandon() {
    if (m_name) g_device->Abandon(m_kind, std::exchange(m_name, 0));
}

bool DeviceObject::Bind(unsigned target) {
    const bool isNew = m_name == 0;
    if (isNew) m_kind == Kind::Texture ? glGenTextures(1, &m_name) : glGenBuffers(1, &m_name);
    m_kind == Kind::Texture ? glBindTexture(target, m_name) : glBindBuffer(target, m_name);
    return isNew;
}

SDL_Window* GraphicsDevice::OpenWindow(const std::string& title, int width, int height) {
    if (g_device) throw std::runtime_error("The window must be opened once, before anything is drawn");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("There is no display");
    // When no display answers, SDL falls back on a driver that shows nothing.
    if (!SDL_getenv("SDL_VIDEODRIVER") && SDL_GetCurrentVideoDriver() == std::string_view("offscreen")) {
        throw std::runtime_error("There is no display to open the game on");
    }
    // A size kept from a larger screen is brought within this one's room for windows.
    if (SDL_Rect room; SDL_GetDisplayUsableBounds(0, &room) == 0 && room.w > 0 && room.h > 0) {
        width = std::min(width, room.w);
        height = std::min(height, room.h);
    }
    g_device = new Device(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    return g_device->GetWindow();
}

Bitmap GraphicsDevice::DrawToBitmap(bool anew) {
    if (!g_device) {
        // Without a window nobody reads the events that signals would be turned into.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_VideoInit("offscreen") != 0) Fail("Cannot draw without a display");
        g_device = new Device("", 1, 1, SDL_WINDOW_HIDDEN);
    }
    return g_device->DrawToBitmap(anew);
}

void GraphicsDevice::ForgetPictures() {
    if (g_device) g_device->ForgetPictures();
}

bool GraphicsDevice::DrawToWindow(bool force) {
    return g_device->DrawToWindow(force);
}

float GraphicsDevice::LastDrawnShare() {
    return g_device ? g_device->LastDrawnShare() : 1;
}

std::uint64_t GraphicsDevice::PicturesDrawn() {
    return g_device ? g_device->PicturesDrawn() : 0;
}

float GraphicsDevice::LastChangedShare() {
    return g_device ? g_device->LastChangedShare() : 1;
}
