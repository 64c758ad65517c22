#pragma once
// Drawing the tree with SDL2's renderer, into a window or an offscreen surface.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

struct SDL_FRect;
struct SDL_Point;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class Texture2D;
class Node;

/// Where frames are drawn. Drawing works in design points; the context maps them to the
/// frame's pixels at its content scale (pixels per point, 1 unless set), and a window shows
/// the frame letterboxed. Drawing reads the tree and never changes it.
class RenderContext {
public:
    /// The most pixels per point a frame fitted to a window is drawn at.
    static constexpr float kMaxContentScale = 3.0f;
    /// The most pixels a frame fitted to a window may have, about six times the design's: a
    /// phone's screen at 3x (2.4 million) or a laptop's at 2x fits; every frame is drawn in
    /// software, and the frame, its copy in the window and the pictures resampled for it grow
    /// with its pixels.
    static constexpr long kMaxFramePixels = 4'200'000;

    /// An offscreen RGBA surface of the size (the design size, 640 x 1136) with the software
    /// renderer. The caller owns the context; nullptr when it cannot be made.
    static RenderContext* createOffscreen(int width, int height);
    /// A resizable window of the given initial size (in the desktop's points); frames are
    /// drawn offscreen at the frame size (the design size, so screenshots match headless
    /// ones), then presented scaled with letterbox bars over all of the window's pixels, which
    /// a high-density display has more of than points. Owned by the caller; nullptr on failure.
    static RenderContext* createWindow(const std::string& title, int frameWidth, int frameHeight, int windowWidth,
                                       int windowHeight);
    ~RenderContext();

    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    /// Pixels per design point of the frame: the frame has the design size times the scale
    /// (rounded) in pixels, and labels are rasterised at their size times the scale. Scales
    /// below 1 are taken as 1. A change makes a new frame (what was drawn is gone) and releases
    /// the renderer's copies of the pictures, which are made again as they are drawn.
    void setContentScale(float scale);
    float getContentScale() const { return contentScale_; }
    /// Sets the content scale at which the design fills the window's pixels (a high-density
    /// screen has more of them than points), at most kMaxContentScale and kMaxFramePixels,
    /// and at least 1; a frame of its own size is shown pixel for pixel. No window: nothing.
    void fitContentScaleToWindow();
    /// Pixels per point of the frame being drawn: the content scale, or 1 while a screenshot
    /// is drawn.
    float getDrawingScale() const { return scale_; }
    /// The size in pixels of the frame being drawn.
    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }

    /// Clears the frame to black.
    void beginFrame();
    /// Presents the frame (windowed) or does nothing (offscreen).
    void endFrame();
    /// Walks the tree from root (placed as its parents place it): draws each visible node and
    /// its children in draw order, children of negative z-order behind their parent. A node
    /// whose box lies outside the frame or the current clip is not drawn, and neither are the
    /// children of a clipping node whose box lies outside it.
    void drawTree(Node* root);

    // Primitives used by nodes, in world design points ------------------------------------
    void drawTexture(Texture2D* texture, const Rect& worldRect, uint8_t opacity, const Color3B& tint = Color3B::WHITE);
    /// Draws part of a texture (source in texture pixels, origin top-left).
    void drawTextureRegion(Texture2D* texture, const Rect& sourcePixels, const Rect& worldRect, uint8_t opacity,
                           const Color3B& tint = Color3B::WHITE);
    void fillRect(const Rect& worldRect, const Color4B& color);
    void drawRectOutline(const Rect& worldRect, const Color4B& color, float thickness = 2.0f);
    void pushClip(const Rect& worldRect);
    void popClip();

    /// Writes the current frame as a PNG of its pixels (the design size at scale 1). False on
    /// failure.
    [[nodiscard]] bool saveScreenshot(const std::string& path) const;
    /// Draws a frame at scale 1 with drawFrame (which brackets its drawing with beginFrame and
    /// endFrame) and writes it as a PNG of the design size, whatever the content scale: a shot
    /// has the design's pixels, as headless ones do. The window goes on showing the frame it
    /// showed; the next frame is drawn at the content scale again. False on failure.
    [[nodiscard]] bool saveDesignScreenshot(const std::string& path, const std::function<void()>& drawFrame);
    /// Reads the pixel of the current frame at a design point (origin bottom-left).
    Color4B readPixel(int x, int y) const;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    SDL_Window* getWindow() const { return window_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    RenderContext() = default;
    /// Makes the surface and its software renderer for frames of the content scale; false
    /// (logged) when it cannot, the old ones kept.
    [[nodiscard]] bool makeSurface(float contentScale);
    /// The scale the next frames are drawn at (the content scale, or 1 for a screenshot).
    void drawAtScale(float scale);
    void drawNode(Node* node, const Transform& parentTransform, uint8_t parentOpacity);
    /// A world rectangle (origin bottom-left) in the frame's pixels (origin top-left).
    SDL_FRect toTarget(const Rect& worldRect) const;
    /// Where a picture of the source's size (or a fill, with no source) lands in the frame's
    /// pixels. At scale 1 the rectangle is as it maps (the renderer takes whole pixels of it); at
    /// other scales its edges are rounded to whole pixels, so that pictures that meet in points
    /// meet in pixels, and a picture whose size is its own in the frame's pixels (a glyph
    /// rasterised at the scale) is copied pixel for pixel.
    SDL_FRect pixelTarget(const Rect& worldRect, const SDL_Rect* source = nullptr) const;
    /// The texture's copy resampled to the target's size, to draw instead of the source, or
    /// nullptr to draw the source itself.
    Texture2D* resampledCopy(Texture2D& texture, const SDL_Rect& source, const SDL_FRect& target) const;
    void applyClip();
    /// Copies the source pixels of an opaque picture into the frame at the pixel, within the clip.
    void copyPixels(SDL_Surface& pixels, const SDL_Rect& source, const SDL_Point& at);
    /// The part of the frame drawing can reach now: the current clip, or the whole frame.
    Rect visibleArea() const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    SDL_Texture* frameTexture_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;  // the design size in points
    int height_ = 0;
    /// The surface is made for frames of the content scale, at least 1; frames are drawn at
    /// scale_ into its top-left pixelsWide_ x pixelsHigh_ (a screenshot's at 1, smaller).
    float contentScale_ = 1.0f;
    float scale_ = 1.0f;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    /// The window's size in pixels when a frame was last presented.
    int windowPixelsWide_ = 0;
    int windowPixelsHigh_ = 0;
    /// False while frames are drawn for a screenshot: they are not shown in the window.
    bool presenting_ = true;
    std::vector<Rect> clips_;
};

}  // namespace engine
