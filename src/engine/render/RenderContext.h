#pragma once
// Drawing the tree with SDL2's renderer, into a window or an offscreen surface.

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
/// target's pixels (show-all, letterboxed). Drawing reads the tree and never changes it.
class RenderContext {
public:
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

    /// Writes the current frame as a PNG of the design size. False on failure.
    [[nodiscard]] bool saveScreenshot(const std::string& path) const;
    /// Reads one pixel of the current frame (design point coordinates, origin bottom-left).
    Color4B readPixel(int x, int y) const;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    SDL_Window* getWindow() const { return window_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    RenderContext() = default;
    void drawNode(Node* node, const Transform& parentTransform, uint8_t parentOpacity);
    /// A world rectangle (origin bottom-left) in the frame's pixels (origin top-left).
    SDL_FRect toTarget(const Rect& worldRect) const;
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
    int width_ = 0;
    int height_ = 0;
    std::vector<Rect> clips_;
};

}  // namespace engine
