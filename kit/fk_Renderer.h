#pragma once

#include "kit/fk_TextureCache.h"

class fk_Scene;

// Draws a scene with OpenGL into the current context: depth test, back-face culling,
// up to 8 parallel lights, each model's material, flat or smooth shading, unlit lines, and
// texture planes unlit or lit as surfaces.
class fk_Renderer {
  public:
    ~fk_Renderer();
    void draw(const fk_Scene& scene, int width, int height);

  private:
    void* quadric_ = nullptr;  // GLU quadric for spheres, made on first use
    // Whether the texture unit mixes a texture over the lit colour (OpenGL 1.3's combine):
    // -1 until asked at the first lit texture plane.
    int combines_ = -1;
    fk_TextureCache textures_;
};
