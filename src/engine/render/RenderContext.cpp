#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/Sdl.h"
#include "engine/platform/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// The software renderer queues its drawing; pixels are only in the surface once flushed.
void flush(SDL_Renderer* renderer) { SDL_RenderFlush(renderer); }

// Lets drawTree start at a node inside a larger tree and still place it where its ancestors put
// it; a node without a parent starts from the default transform.
Transform parentWorldTransform(const Node* node) {
    return node->getParent() != nullptr ? node->getParent()->getNodeToWorldTransform() : Transform();
}

// Turns a negative width or height over without moving the covered area: x 10 with width -4
// becomes x 6 with width 4.
Rect normalised(const Rect& rect) {
    Rect result = rect;
    if (result.size.width < 0.0f) {
        result.origin.x += result.size.width;
        result.size.width = -result.size.width;
    }
    if (result.size.height < 0.0f) {
        result.origin.y += result.size.height;
        result.size.height = -result.size.height;
    }
    return result;
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

// The node's box in world points.
Rect worldBox(const Node* node, const Transform& world) {
    // Two opposite corners describe the box for transforms that move, scale or mirror; a mirrored
    // one gives a negative size, which normalised turns over.
    const Vec2 lowerLeft = world.apply(Vec2());
    const Size size = node->getContentSize();
    const Vec2 upperRight = world.apply(Vec2(size.width, size.height));
    return normalised(Rect(lowerLeft, Size(upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y)));
}

// Rectangles that do not meet give a size of zero, never a negative one: 0..10 and 20..30 give
// minX 20, maxX 10 and width 0.
Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

// The pixels of a side of the design at the scale.
int scaledPixels(int points, float scale) { return static_cast<int>(std::lround(static_cast<float>(points) * scale)); }

// Where a frame of the design aspect sits in a window of the given size: as large as fits,
// centred, bars on the remaining sides.
SDL_Rect letterbox(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
    // The smaller ratio wins so that both sides fit: a 960x640 frame in a 1920x1080 window has
    // ratios 2 and 1.6875, so it is shown at 1620x1080 with bars of 150 on the left and right.
    const float scale = std::min(static_cast<float>(windowWidth) / static_cast<float>(frameWidth),
                                 static_cast<float>(windowHeight) / static_cast<float>(frameHeight));
    const int width = static_cast<int>(std::lround(static_cast<float>(frameWidth) * scale));
    const int height = static_cast<int>(std::lround(static_cast<float>(frameHeight) * scale));
    return SDL_Rect{(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace

RenderContext* RenderContext::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0 || !initSdl(false)) {
        return nullptr;
    }
    auto* context = new RenderContext();
    context->width_ = width;
    context->height_ = height;
    if (!context->makeSurface(1.0f)) {
        delete context;
        return nullptr;
    }
    return context;
}

RenderContext* RenderContext::createWindow(const std::string& title, int frameWidth, int frameHeight, int windowWidth,
                                           int windowHeight) {
    if (!initSdl(true)) {
        return nullptr;
    }
    RenderContext* context = createOffscreen(frameWidth, frameHeight);
    if (context == nullptr) {
        return nullptr;
    }
    context->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                        windowHeight,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    // An accelerated renderer is tried first and a software one second; only when neither can be
    // made is the whole context given up, including its offscreen part.
    if (context->window_ != nullptr) {
        context->windowRenderer_ = SDL_CreateRenderer(context->window_, -1, SDL_RENDERER_ACCELERATED);
        if (context->windowRenderer_ == nullptr) {
            context->windowRenderer_ = SDL_CreateRenderer(context->window_, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    if (context->windowRenderer_ == nullptr) {
        log("window cannot be made: {}", SDL_GetError());
        delete context;
        return nullptr;
    }
    return context;
}

// The order matters: textures go before the renderer they were made for, the window's renderer
// before the window, and the offscreen renderer before the surface it draws into.
RenderContext::~RenderContext() {
    if (windowRenderer_ != nullptr) {
        Texture2D::releaseTexturesFor(windowRenderer_);
        SDL_DestroyRenderer(windowRenderer_);  // also frees the presented frame's texture
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (renderer_ != nullptr) {
        Texture2D::releaseTexturesFor(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
}

bool RenderContext::makeSurface(float contentScale) {
    const int wide = scaledPixels(width_, contentScale);
    const int high = scaledPixels(height_, contentScale);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, wide, high, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        log("a frame of {} x {} pixels cannot be made: {}", wide, high, SDL_GetError());
        if (surface != nullptr) {
            SDL_FreeSurface(surface);
        }
        return false;
    }
    if (renderer_ != nullptr) {
        Texture2D::releaseTexturesFor(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_ != nullptr) {
        SDL_FreeSurface(surface_);
    }
    if (frameTexture_ != nullptr) {
        SDL_DestroyTexture(frameTexture_);  // the window's copy of the frame has the old size
        frameTexture_ = nullptr;
    }
    surface_ = surface;
    renderer_ = renderer;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    contentScale_ = contentScale;
    drawAtScale(contentScale);
    return true;
}

void RenderContext::drawAtScale(float scale) {
    scale_ = scale;
    pixelsWide_ = std::min(surface_->w, scaledPixels(width_, scale));
    pixelsHigh_ = std::min(surface_->h, scaledPixels(height_, scale));
}

void RenderContext::setContentScale(float scale) {
    scale = std::max(1.0f, scale);
    if (scale != contentScale_) {
        (void)makeSurface(scale);
    }
}

void RenderContext::fitContentScaleToWindow() {
    int windowWidth = 0;
    int windowHeight = 0;
    if (windowRenderer_ == nullptr || SDL_GetRendererOutputSize(windowRenderer_, &windowWidth, &windowHeight) != 0) {
        return;
    }
    const float designPixels = static_cast<float>(width_) * static_cast<float>(height_);
    const float fill = std::min(static_cast<float>(windowWidth) / static_cast<float>(width_),
                                static_cast<float>(windowHeight) / static_cast<float>(height_));
    const float budget = std::sqrt(static_cast<float>(kMaxFramePixels) / designPixels);
    setContentScale(std::min({fill, kMaxContentScale, budget}));
}

void RenderContext::beginFrame() {
    // Starts from an empty clip stack, so a push left unmatched in the last frame cannot cut this
    // one.
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void RenderContext::endFrame() {
    flush(renderer_);
    if (windowRenderer_ == nullptr || !presenting_) {
        return;
    }
    if (frameTexture_ == nullptr) {
        frameTexture_ = SDL_CreateTexture(windowRenderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          pixelsWide_, pixelsHigh_);
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetRendererOutputSize(windowRenderer_, &windowWidth, &windowHeight);
    if (windowWidth != windowPixelsWide_ || windowHeight != windowPixelsHigh_) {
        // The window's pixels can change with no resize of the window (a screen of another
        // density): the renderer then draws over all of the new ones.
        windowPixelsWide_ = windowWidth;
        windowPixelsHigh_ = windowHeight;
        SDL_RenderSetViewport(windowRenderer_, nullptr);
    }
    SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(windowRenderer_);
    if (frameTexture_ != nullptr && windowWidth > 0 && windowHeight > 0) {
        SDL_UpdateTexture(frameTexture_, nullptr, surface_->pixels, surface_->pitch);
        const SDL_Rect target = letterbox(windowWidth, windowHeight, pixelsWide_, pixelsHigh_);
        SDL_RenderCopy(windowRenderer_, frameTexture_, nullptr, &target);
    }
    SDL_RenderPresent(windowRenderer_);
}

void RenderContext::drawTree(Node* root) {
    if (root != nullptr) {
        // Opacity starts at 255, so unlike the transform, the opacity of the root's ancestors is
        // not taken into account.
        drawNode(root, parentWorldTransform(root), 255);
    }
}

void RenderContext::drawNode(Node* node, const Transform& parentTransform, uint8_t parentOpacity) {
    if (!node->isVisible()) {
        return;
    }
    const Transform world = node->getNodeToParentTransform().then(parentTransform);
    // Opacities multiply down the tree and round down: 128 under a parent at 128 gives 16384 / 255
    // = 64, while 255 leaves the other value unchanged.
    const auto opacity = static_cast<uint8_t>(node->getOpacity() * parentOpacity / 255);
    const Rect box = worldBox(node, world);
    const bool clips = node->clipsChildren();
    if (clips) {
        // Everything the node and its children draw is cut to its box: nothing of it shows
        // when the box lies outside what is visible.
        if (!overlaps(box, visibleArea())) {
            // Leaves before pushClip, so pushes and pops stay paired.
            return;
        }
        pushClip(box);
    }
    // Children with a negative z-order lie behind their parent, the others in front of it.
    const std::vector<Node*>& children = node->getChildren();
    // The children must already be sorted by z-order, since the first loop stops at the first one
    // that is not negative. The same iterator carries on after the node's own draw, so drawing
    // must not add or remove children.
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
        drawNode(*child, world, opacity);
    }
    // A node draws inside its box; one whose box is outside what is visible draws nothing.
    if (overlaps(box, visibleArea())) {
        // Only the node's own drawing is skipped when it is out of sight; its children are still
        // visited, as they may lie outside its box.
        node->draw(*this, world, opacity);
    }
    for (; child != children.end(); ++child) {
        drawNode(*child, world, opacity);
    }
    if (clips) {
        popClip();
    }
}

Rect RenderContext::visibleArea() const {  // in points
    return clips_.empty() ? Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)) : clips_.back();
}

SDL_FRect RenderContext::toTarget(const Rect& worldRect) const {
    const Rect rect = normalised(worldRect);
    return SDL_FRect{rect.origin.x * scale_, (static_cast<float>(height_) - rect.getMaxY()) * scale_,
                     rect.size.width * scale_, rect.size.height * scale_};
}

SDL_FRect RenderContext::pixelTarget(const Rect& worldRect, const SDL_Rect* source) const {
    const SDL_FRect exact = toTarget(worldRect);
    if (scale_ == 1.0f) {
        return exact;
    }
    // A side within a hundredth of a pixel of the source's is the source's: the rounding of
    // points to pixels and back must not stretch a glyph by a pixel.
    const auto side = [](float start, float length, int own) {
        const float first = std::round(start);
        return std::abs(length - static_cast<float>(own)) < 0.01f ? static_cast<float>(own)
                                                                   : std::round(start + length) - first;
    };
    const int ownWide = source != nullptr ? source->w : -1;
    const int ownHigh = source != nullptr ? source->h : -1;
    return SDL_FRect{std::round(exact.x), std::round(exact.y), side(exact.x, exact.w, ownWide),
                     side(exact.y, exact.h, ownHigh)};
}

void RenderContext::drawTexture(Texture2D* texture, const Rect& worldRect, uint8_t opacity, const Color3B& tint) {
    if (texture == nullptr) {
        return;
    }
    drawTextureRegion(texture,
                      Rect(0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                           static_cast<float>(texture->getPixelsHigh())),
                      worldRect, opacity, tint);
}

void RenderContext::drawTextureRegion(Texture2D* texture, const Rect& sourcePixels, const Rect& worldRect,
                                      uint8_t opacity, const Color3B& tint) {
    if (texture == nullptr || opacity == 0) {
        return;
    }
    SDL_Rect source{static_cast<int>(sourcePixels.origin.x), static_cast<int>(sourcePixels.origin.y),
                    static_cast<int>(sourcePixels.size.width), static_cast<int>(sourcePixels.size.height)};
    const SDL_FRect target = pixelTarget(worldRect, &source);
    if (Texture2D* resampled = resampledCopy(*texture, source, target)) {
        texture = resampled;
        source = SDL_Rect{0, 0, resampled->getPixelsWide(), resampled->getPixelsHigh()};
    }
    // Opaque pixels drawn untinted at full opacity and their own size cover what is below
    // exactly as a copy does, and a copy costs a fraction of blending (a full-screen
    // background's most of all).
    const bool copy = opacity == 255 && tint == Color3B::WHITE && target.w == static_cast<float>(source.w) &&
                      target.h == static_cast<float>(source.h) && texture->isOpaque();
    if (copy && std::trunc(target.x) == target.x && std::trunc(target.y) == target.y) {
        copyPixels(*texture->getSurface(), source, SDL_Point{static_cast<int>(target.x), static_cast<int>(target.y)});
        return;
    }
    SDL_Texture* sdlTexture = texture->getTextureFor(renderer_);
    if (sdlTexture == nullptr) {
        return;
    }
    SDL_SetTextureAlphaMod(sdlTexture, opacity);
    SDL_SetTextureColorMod(sdlTexture, tint.r, tint.g, tint.b);
    SDL_SetTextureBlendMode(sdlTexture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(renderer_, sdlTexture, &source, &target);
}

// At a scale other than 1 nearly every picture is drawn at another size than its own: a whole
// picture drawn at the same size frame after frame is drawn from a copy resampled once (a
// full-screen background at 2x is millions of pixels to resample every frame). A copy larger
// than the frame (a picture zoomed far in) would cost more memory than it saves time.
Texture2D* RenderContext::resampledCopy(Texture2D& texture, const SDL_Rect& source, const SDL_FRect& target) const {
    const int wide = static_cast<int>(target.w);
    const int high = static_cast<int>(target.h);
    const bool whole =
        source.x == 0 && source.y == 0 && source.w == texture.getPixelsWide() && source.h == texture.getPixelsHigh();
    const bool resized = wide != source.w || high != source.h;
    const bool fits = static_cast<long>(wide) * high <= static_cast<long>(pixelsWide_) * pixelsHigh_;
    return scale_ != 1.0f && whole && resized && fits ? texture.getResampledCopy(wide, high) : nullptr;
}

// Whole pixels copied straight from the picture into the frame, within the clip: what the
// renderer would do with its copy of the picture, without making that copy (a full-screen
// background's would be another picture-sized block of memory).
void RenderContext::copyPixels(SDL_Surface& pixels, const SDL_Rect& source, const SDL_Point& at) {
    flush(renderer_);  // what was drawn before lies below
    SDL_Rect frameClip;
    // The blit obeys the surface's clip, not the renderer's, so the renderer's is lent to the
    // surface for this one copy and the surface's own is put back afterwards.
    SDL_GetClipRect(surface_, &frameClip);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetClipRect(surface_, SDL_RenderIsClipEnabled(renderer_) ? &clip : nullptr);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(&pixels, &blend);
    // With blending off the pixels are written as they are. The picture's surface belongs to the
    // texture, so its former mode is restored after the blit.
    SDL_SetSurfaceBlendMode(&pixels, SDL_BLENDMODE_NONE);
    SDL_Rect from = source;
    SDL_Rect to{at.x, at.y, source.w, source.h};
    SDL_BlitSurface(&pixels, &from, surface_, &to);
    SDL_SetSurfaceBlendMode(&pixels, blend);
    SDL_SetClipRect(surface_, &frameClip);
}

void RenderContext::fillRect(const Rect& worldRect, const Color4B& color) {
    if (color.a == 0) {
        return;
    }
    const SDL_FRect target = pixelTarget(worldRect);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &target);
}

void RenderContext::drawRectOutline(const Rect& worldRect, const Color4B& color, float thickness) {
    const Rect rect = normalised(worldRect);
    // Limited to half of each side so that opposite strips cannot cross: a 100x10 rectangle with
    // thickness 8 gets strips of 5.
    const float t = std::min({thickness, rect.size.width * 0.5f, rect.size.height * 0.5f});
    fillRect(Rect(rect.getMinX(), rect.getMinY(), rect.size.width, t), color);
    fillRect(Rect(rect.getMinX(), rect.getMaxY() - t, rect.size.width, t), color);
    // The side strips run only between the bottom and top ones, so a translucent colour is not
    // blended twice in the corners.
    fillRect(Rect(rect.getMinX(), rect.getMinY() + t, t, rect.size.height - 2 * t), color);
    fillRect(Rect(rect.getMaxX() - t, rect.getMinY() + t, t, rect.size.height - 2 * t), color);
}

void RenderContext::pushClip(const Rect& worldRect) {
    const Rect rect = normalised(worldRect);
    // A nested clip can only narrow the one around it, which is why the last entry alone describes
    // what is visible.
    clips_.push_back(clips_.empty() ? rect : intersection(clips_.back(), rect));
    applyClip();
}

void RenderContext::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    // Brings the enclosing clip back, or lifts clipping when none is left.
    applyClip();
}

void RenderContext::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the clip covers at least partly; an empty clip hides everything.
    const SDL_FRect clip = toTarget(clips_.back());
    // Rounds outwards: x 10.4 with width 5.2 ends at 15.6, so pixels 10 up to 16 are covered, a
    // width of 6.
    const int left = static_cast<int>(std::floor(clip.x));
    const int top = static_cast<int>(std::floor(clip.y));
    const SDL_Rect pixels{left, top, static_cast<int>(std::ceil(clip.x + clip.w)) - left,
                          static_cast<int>(std::ceil(clip.y + clip.h)) - top};
    if (pixels.w <= 0 || pixels.h <= 0) {
        // A single pixel just outside the frame's corner: clipping stays switched on, yet no pixel
        // of the frame lies within it.
        const SDL_Rect nothing{-1, -1, 1, 1};
        SDL_RenderSetClipRect(renderer_, &nothing);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &pixels);
}

bool RenderContext::saveScreenshot(const std::string& path) const {
    flush(renderer_);
    if (pixelsWide_ == surface_->w && pixelsHigh_ == surface_->h) {
        return writePng(surface_, path);
    }
    // The frame is the top-left part of the surface: the same pixels, rows as far apart.
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(surface_->pixels, pixelsWide_, pixelsHigh_, 32,
                                                            surface_->pitch, surface_->format->format);
    if (frame == nullptr) {
        log("the frame cannot be written: {}", SDL_GetError());
        return false;
    }
    const bool written = writePng(frame, path);
    SDL_FreeSurface(frame);
    return written;
}

bool RenderContext::saveDesignScreenshot(const std::string& path, const std::function<void()>& drawFrame) {
    presenting_ = false;
    drawAtScale(1.0f);
    drawFrame();
    const bool saved = saveScreenshot(path);
    drawAtScale(contentScale_);
    presenting_ = true;
    return saved;
}

Color4B RenderContext::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color4B{0, 0, 0, 0};
    }
    flush(renderer_);
    const int column = static_cast<int>(static_cast<float>(x) * scale_);
    const int row = pixelsHigh_ - 1 - static_cast<int>(static_cast<float>(y) * scale_);
    const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
    const auto* pixel = reinterpret_cast<const uint32_t*>(pixels + row * surface_->pitch) + column;
    Color4B color;
    SDL_GetRGBA(*pixel, surface_->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace engine
