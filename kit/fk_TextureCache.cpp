#include "kit/fk_TextureCache.h"

#ifdef _WIN32
#include <windows.h>  // the Windows GL headers need its APIENTRY and WINGDIAPI
#endif
#include <GL/gl.h>

#include <algorithm>

#include "kit/fk_TexturePlane.h"

namespace {

// Textures of any size need OpenGL 2; Windows' own OpenGL 1.1 wants powers of two.
int powerOfTwoAtLeast(int n) {
    int p = 1;
    while (p < n) p *= 2;
    return p;
}

}  // namespace

bool fk_TextureCache::bind(const fk_TexturePlane& plane, float* sMax, float* tMax) {
    const int w = plane.getWidth(), h = plane.getHeight();
    if (w == 0 || h == 0) return false;
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [&](const Slot& s) { return s.plane == &plane; });
    if (slot == slots_.end()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        slots_.push_back({&plane, 0, name, 0, 0, false});
        slot = slots_.end() - 1;
    }
    glBindTexture(GL_TEXTURE_2D, slot->name);
    if (slot->serial != plane.getSerial()) {
        const int pw = powerOfTwoAtLeast(w), ph = powerOfTwoAtLeast(h);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool resized = pw != slot->width || ph != slot->height;
        if (resized) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pw, ph, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP);
            slot->width = pw;
            slot->height = ph;
        }
        // Of an image uploaded a few updates ago, only the texels changed since.
        int x = 0, y = 0, cw = w, ch = h;
        if (!resized && plane.changedSince(slot->serial, &x, &y, &cw, &ch)) {
            if (cw > 0 && ch > 0) {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
                glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE,
                                plane.getPixels().data() + (size_t(y) * size_t(w) + size_t(x)) * 4);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            }
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE,
                            plane.getPixels().data());
        }
        slot->serial = plane.getSerial();
    }
    slot->used = true;
    *sMax = float(w) / float(slot->width);
    *tMax = float(h) / float(slot->height);
    return true;
}

void fk_TextureCache::sweep() {
    for (Slot& s : slots_) {
        if (!s.used) glDeleteTextures(1, &s.name);
    }
    slots_.erase(
        std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return !s.used; }),
        slots_.end());
    for (Slot& s : slots_) s.used = false;
}
