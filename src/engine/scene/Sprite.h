#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

/// A picture. Anchor at its centre; content size = the texture's size in points.
class Sprite : public Node {
public:
    /// Loads the image file (resolved through the search paths, or an absolute path).
    /// Returns nullptr when the file cannot be found or decoded.
    static Sprite* create(const std::string& file);
    /// A sprite showing a cached texture; nullptr when the texture is null.
    static Sprite* createWithTexture(Texture2D* texture);
    /// A sprite with no picture (draws nothing).
    static Sprite* create();

    bool init() override;
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);

    /// Replaces the picture by the file's (content size follows). False when it cannot be loaded.
    bool setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    /// Shows a texture already loaded from the file, which becomes the sprite's file name.
    void setTexture(Texture2D* texture, const std::string& file);
    Texture2D* getTexture() const { return texture_.get(); }
    /// The file name as the creator passed it ("" for textures from memory).
    const std::string& getFileName() const { return fileName_; }

    void draw(RenderContext& context, const Transform& worldTransform, uint8_t opacity) override;
    std::string getDescriptionImage() const override { return fileName_; }

protected:
    RefPtr<Texture2D> texture_;
    std::string fileName_;
};

}  // namespace engine
