#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Texture;

// The GL side of textures: uploads a texture's pixels when it has no GL name yet or its pixels
// changed, makes framebuffers for textures that are drawn into, and frees both when the texture
// goes (through the texture release hook). One store per GL context; it must be current.
class GLTextureStore {
  public:
    GLTextureStore();
    ~GLTextureStore();
    GLTextureStore(const GLTextureStore&) = delete;
    GLTextureStore& operator=(const GLTextureStore&) = delete;

    // The texture's GL name, uploaded first when needed.
    unsigned prepare(const std::shared_ptr<Texture>& texture);
    // A framebuffer drawing into the texture; 0 when GL cannot make a complete one.
    unsigned framebufferFor(const std::shared_ptr<Texture>& texture);

  private:
    void upload(Texture& texture);
    void track(const std::shared_ptr<Texture>& texture);
    void release(unsigned glName);
    // When the context goes, textures that outlive it must be uploaded again by the next one.
    void forgetAll();

    std::vector<std::weak_ptr<Texture>> tracked_;
    std::unordered_map<unsigned, unsigned> framebufferOfTexture_;
};

}  // namespace eng
