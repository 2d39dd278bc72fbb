#pragma once

#include <cstdint>
#include <vector>

class fk_Scene;
class fk_Shape;

// Draws a scene with OpenGL into the current context: depth test, back-face culling,
// up to 8 parallel lights, each model's material, flat or smooth shading, unlit lines.
// Each shape's geometry is compiled into a display list the first time it is drawn and
// called from then on (a line's again when its segments change): the same vertices, so the
// same pixels, without sending them anew every drawing.
class fk_Renderer {
  public:
    ~fk_Renderer();
    void draw(const fk_Scene& scene, int width, int height);
    // The window's GL context is a new one: the lists compiled in the old one are gone.
    void forgetCompiled() { compiled_.clear(); }

  private:
    // A shape's compiled geometry. Blocks and spheres are known by their sizes (shapes of the
    // same size share one list), lines by their address and checked by their stamp.
    struct Compiled {
        int type;
        double size[3];
        bool smooth;  // the sphere's normals
        const fk_Shape* line;
        uint64_t stamp;
        unsigned list;
    };

    unsigned listFor(const fk_Shape& shape, bool smooth);

    std::vector<Compiled> compiled_;
    void* quadric_ = nullptr;  // GLU quadric for spheres, made on first use
};
