#include "kit/fk_TextureCache.h"

#ifdef _WIN32
#include <windows.h>  // the Windows GL headers need its APIENTRY and WINGDIAPI
#endif
#include <GL/gl.h>

#include <algorithm>

#include "kit/fk_FittedImage.h"
#include "kit/fk_TexturePlane.h"

bool fk_TextureCache::bind(const fk_TexturePlane& plane, float* sMax, float* tMax) {
    const int w = plane.getWidth(), h = plane.getHeight();
    if (w == 0 || h == 0) return false;
    if (maxSide_ == 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
        maxSide_ = std::max(1, int(most));
    }
    auto slot = std::find_if(slots_.begin(), slots_.end(),
                             [&](const Slot& s) { return s.plane == &plane; });
    if (slot == slots_.end()) {
        GLuint name = 0;
        glGenTextures(1, &name);
        slots_.push_back({&plane, 0, name, 0, 0, 1, false});
        slot = slots_.end() - 1;
    }
    glBindTexture(GL_TEXTURE_2D, slot->name);
    if (slot->serial != plane.getSerial()) {
        // Textures of any size need OpenGL 2; Windows' own OpenGL 1.1 wants powers of two. An
        // image larger than the renderer takes (a large grid's field) is shown at a smaller
        // scale, each texel a square of whole texels of the image.
        const fk_FittedImage fitted = fk_FittedImage::fit(plane.getPixels().data(), w, h, maxSide_);
        const int pw = fk_PowerOfTwoAtLeast(fitted.width), ph = fk_PowerOfTwoAtLeast(fitted.height);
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
        // Of an image uploaded a few updates ago at full scale, only the texels changed since.
        int x = 0, y = 0, cw = w, ch = h;
        if (!resized && fitted.factor == 1 && slot->factor == 1 &&
            plane.changedSince(slot->serial, &x, &y, &cw, &ch)) {
            if (cw > 0 && ch > 0) {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, w);
                glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, cw, ch, GL_RGBA, GL_UNSIGNED_BYTE,
                                plane.getPixels().data() + (size_t(y) * size_t(w) + size_t(x)) * 4);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            }
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, fitted.width, fitted.height, GL_RGBA,
                            GL_UNSIGNED_BYTE,
                            fitted.factor == 1 ? plane.getPixels().data() : fitted.rgba.data());
        }
        slot->serial = plane.getSerial();
        slot->factor = fitted.factor;
    }
    slot->used = true;
    // The image's far corner, in texels of the texture: within the last texel where the image
    // was made smaller and its side is no multiple of the factor.
    *sMax = float(w) / float(slot->factor * slot->width);
    *tMax = float(h) / float(slot->factor * slot->height);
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
