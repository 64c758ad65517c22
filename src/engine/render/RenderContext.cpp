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

Transform parentWorldTransform(const Node* node) {
    return node->getParent() != nullptr ? node->getParent()->getNodeToWorldTransform() : Transform();
}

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
    const Vec2 lowerLeft = world.apply(Vec2());
    const Size size = node->getContentSize();
    const Vec2 upperRight = world.apply(Vec2(size.width, size.height));
    return normalised(Rect(lowerLeft, Size(upperRight.x - lowerLeft.x, upperRight.y - lowerLeft.y)));
}

Rect intersection(const Rect& a, const Rect& b) {
    const float minX = std::max(a.getMinX(), b.getMinX());
    const float minY = std::max(a.getMinY(), b.getMinY());
    const float maxX = std::min(a.getMaxX(), b.getMaxX());
    const float maxY = std::min(a.getMaxY(), b.getMaxY());
    return Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
}

// Where a frame of the design aspect sits in a window of the given size: as large as fits,
// centred, bars on the remaining sides.
SDL_Rect letterbox(int windowWidth, int windowHeight, int frameWidth, int frameHeight) {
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
    context->surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (context->surface_ != nullptr) {
        context->renderer_ = SDL_CreateSoftwareRenderer(context->surface_);
    }
    if (context->renderer_ == nullptr) {
        log("offscreen frame cannot be made: {}", SDL_GetError());
        delete context;
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(context->renderer_, SDL_BLENDMODE_BLEND);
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

void RenderContext::beginFrame() {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

void RenderContext::endFrame() {
    flush(renderer_);
    if (windowRenderer_ == nullptr) {
        return;
    }
    if (frameTexture_ == nullptr) {
        frameTexture_ = SDL_CreateTexture(windowRenderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                          width_, height_);
    }
    int windowWidth = 0;
    int windowHeight = 0;
    SDL_GetRendererOutputSize(windowRenderer_, &windowWidth, &windowHeight);
    SDL_SetRenderDrawColor(windowRenderer_, 0, 0, 0, 255);
    SDL_RenderClear(windowRenderer_);
    if (frameTexture_ != nullptr && windowWidth > 0 && windowHeight > 0) {
        SDL_UpdateTexture(frameTexture_, nullptr, surface_->pixels, surface_->pitch);
        const SDL_Rect target = letterbox(windowWidth, windowHeight, width_, height_);
        SDL_RenderCopy(windowRenderer_, frameTexture_, nullptr, &target);
    }
    SDL_RenderPresent(windowRenderer_);
}

void RenderContext::drawTree(Node* root) {
    if (root != nullptr) {
        drawNode(root, parentWorldTransform(root), 255);
    }
}

void RenderContext::drawNode(Node* node, const Transform& parentTransform, uint8_t parentOpacity) {
    if (!node->isVisible()) {
        return;
    }
    const Transform world = node->getNodeToParentTransform().then(parentTransform);
    const auto opacity = static_cast<uint8_t>(node->getOpacity() * parentOpacity / 255);
    const Rect box = worldBox(node, world);
    const bool clips = node->clipsChildren();
    if (clips) {
        // Everything the node and its children draw is cut to its box: nothing of it shows
        // when the box lies outside what is visible.
        if (!overlaps(box, visibleArea())) {
            return;
        }
        pushClip(box);
    }
    // Children with a negative z-order lie behind their parent, the others in front of it.
    const std::vector<Node*>& children = node->getChildren();
    auto child = children.begin();
    for (; child != children.end() && (*child)->getLocalZOrder() < 0; ++child) {
        drawNode(*child, world, opacity);
    }
    // A node draws inside its box; one whose box is outside what is visible draws nothing.
    if (overlaps(box, visibleArea())) {
        node->draw(*this, world, opacity);
    }
    for (; child != children.end(); ++child) {
        drawNode(*child, world, opacity);
    }
    if (clips) {
        popClip();
    }
}

Rect RenderContext::visibleArea() const {
    return clips_.empty() ? Rect(0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)) : clips_.back();
}

SDL_FRect RenderContext::toTarget(const Rect& worldRect) const {
    const Rect rect = normalised(worldRect);
    return SDL_FRect{rect.origin.x, static_cast<float>(height_) - rect.getMaxY(), rect.size.width, rect.size.height};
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
    const SDL_Rect source{static_cast<int>(sourcePixels.origin.x), static_cast<int>(sourcePixels.origin.y),
                          static_cast<int>(sourcePixels.size.width), static_cast<int>(sourcePixels.size.height)};
    const SDL_FRect target = toTarget(worldRect);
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

// Whole pixels copied straight from the picture into the frame, within the clip: what the
// renderer would do with its copy of the picture, without making that copy (a full-screen
// background's would be another picture-sized block of memory).
void RenderContext::copyPixels(SDL_Surface& pixels, const SDL_Rect& source, const SDL_Point& at) {
    flush(renderer_);  // what was drawn before lies below
    SDL_Rect frameClip;
    SDL_GetClipRect(surface_, &frameClip);
    SDL_Rect clip;
    SDL_RenderGetClipRect(renderer_, &clip);
    SDL_SetClipRect(surface_, SDL_RenderIsClipEnabled(renderer_) ? &clip : nullptr);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetSurfaceBlendMode(&pixels, &blend);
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
    const SDL_FRect target = toTarget(worldRect);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer_, &target);
}

void RenderContext::drawRectOutline(const Rect& worldRect, const Color4B& color, float thickness) {
    const Rect rect = normalised(worldRect);
    const float t = std::min({thickness, rect.size.width * 0.5f, rect.size.height * 0.5f});
    fillRect(Rect(rect.getMinX(), rect.getMinY(), rect.size.width, t), color);
    fillRect(Rect(rect.getMinX(), rect.getMaxY() - t, rect.size.width, t), color);
    fillRect(Rect(rect.getMinX(), rect.getMinY() + t, t, rect.size.height - 2 * t), color);
    fillRect(Rect(rect.getMaxX() - t, rect.getMinY() + t, t, rect.size.height - 2 * t), color);
}

void RenderContext::pushClip(const Rect& worldRect) {
    const Rect rect = normalised(worldRect);
    clips_.push_back(clips_.empty() ? rect : intersection(clips_.back(), rect));
    applyClip();
}

void RenderContext::popClip() {
    if (!clips_.empty()) {
        clips_.pop_back();
    }
    applyClip();
}

void RenderContext::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Whole pixels that the clip covers at least partly; an empty clip hides everything.
    const SDL_FRect clip = toTarget(clips_.back());
    const int left = static_cast<int>(std::floor(clip.x));
    const int top = static_cast<int>(std::floor(clip.y));
    const SDL_Rect pixels{left, top, static_cast<int>(std::ceil(clip.x + clip.w)) - left,
                          static_cast<int>(std::ceil(clip.y + clip.h)) - top};
    if (pixels.w <= 0 || pixels.h <= 0) {
        const SDL_Rect nothing{-1, -1, 1, 1};
        SDL_RenderSetClipRect(renderer_, &nothing);
        return;
    }
    SDL_RenderSetClipRect(renderer_, &pixels);
}

bool RenderContext::saveScreenshot(const std::string& path) const {
    flush(renderer_);
    return writePng(surface_, path);
}

Color4B RenderContext::readPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Color4B{0, 0, 0, 0};
    }
    flush(renderer_);
    const int row = height_ - 1 - y;
    const auto* pixels = static_cast<const uint8_t*>(surface_->pixels);
    const auto* pixel = reinterpret_cast<const uint32_t*>(pixels + row * surface_->pitch) + x;
    Color4B color;
    SDL_GetRGBA(*pixel, surface_->format, &color.r, &color.g, &color.b, &color.a);
    return color;
}

}  // namespace engine
