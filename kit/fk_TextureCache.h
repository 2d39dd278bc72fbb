#pragma once

#include <cstdint>
#include <vector>

class fk_TexturePlane;

// The OpenGL textures of the texture planes one renderer draws: each image is uploaded once,
// when its plane first shows it, and a texture whose plane went out of the scene is deleted
// at the end of the drawing. Needs the renderer's context current; the textures left at the
// end go with the context.
class fk_TextureCache {
  public:
    // Binds the plane's texture, uploading its image if it is new, and gives the texture
    // coordinates of the image's far corner (the texture may be larger: a power of two). An
    // image larger than the renderer's largest texture is uploaded at a smaller scale
    // (fk_FittedImage). False for a plane without an image.
    bool bind(const fk_TexturePlane& plane, float* sMax, float* tMax);
    // Deletes the textures not bound since the last sweep.
    void sweep();

  private:
    struct Slot {
        const fk_TexturePlane* plane;
        uint64_t serial;
        unsigned name;
        int width, height;  // of the texture, powers of two
        int factor;         // the image's texels a side of one texel of the texture
        bool used;
    };
    std::vector<Slot> slots_;
    int maxSide_ = 0;  // the renderer's largest texture side, asked at the first binding
};
