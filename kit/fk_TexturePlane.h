#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "kit/fk_Shape.h"

// An RGBA image on a rectangle of the model's XZ plane, centred on its origin: texel (u, v) of
// a w × h image covers the u-th of w columns along +x and the v-th of h rows along +z. It is
// drawn unlit, each texel one flat colour, in front of what lies just below it; texels whose
// alpha is below one half are left out. It writes no depth, so lines and shapes drawn after it
// meet the surface beneath as they would without it. As a lit surface (setLitSurface) it is
// instead a face of its own, drawn once.
class fk_TexturePlane : public fk_Shape {
  public:
    fk_TexturePlane() : fk_Shape(fk_ShapeType::TexturePlane) {}

    // true: the plane is a surface lit in its model's material, as a block's face is, with the
    // image over it: each texel mixed over the lit colour by its alpha (0 shows the material
    // alone). It writes depth as any face does. A plane laid over a face costs a second fill of
    // every pixel in a software renderer; as that face, with the face left out
    // (fk_Block::setTopOpen), the picture is the same for one fill.
    void setLitSurface(bool lit) { litSurface_ = lit; }
    bool getLitSurface() const { return litSurface_; }

    void setSize(double sizeX, double sizeZ) {
        size_[0] = sizeX;
        size_[1] = sizeZ;
    }
    double getSize(int axis) const { return size_[axis == 0 ? 0 : 1]; }

    // Replaces the image: 4 bytes R, G, B, A per texel, row by row (rows along +z).
    void setImage(int width, int height, std::vector<uint8_t> rgba);
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    const std::vector<uint8_t>& getPixels() const { return rgba_; }
    // A number that no other image of any plane has had: a drawing compares it to the one it
    // last uploaded.
    uint64_t getSerial() const { return serial_; }

    // The image's texels, to be changed in place and then named by updated().
    std::vector<uint8_t>& editPixels() { return rgba_; }
    // The texels from column x and row y, w wide and h high, were changed through
    // editPixels(): the image takes a new serial, and a drawing that uploaded it a few updates
    // ago uploads only the texels changed since.
    void updated(int x, int y, int w, int h);
    // The least rectangle holding every texel changed since the image had serial `serial`
    // (empty, w = 0, when none); false when that is not known (another image was set since, or
    // too many updates came), so the whole image is to be uploaded.
    bool changedSince(uint64_t serial, int* x, int* y, int* w, int* h) const;

  private:
    double size_[2] = {1.0, 1.0};
    bool litSurface_ = false;
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgba_;
    uint64_t serial_ = 0;
    // The last updates, oldest first: the serial each gave and its rectangle. Few, since a
    // drawing that missed more uploads the whole image.
    struct Update {
        uint64_t serial;
        int x, y, w, h;
    };
    static constexpr size_t kKeptUpdates = 16;
    std::vector<Update> updates_;
    uint64_t imageSerial_ = 0;  // the serial setImage gave
    bool dropped_ = false;      // an update since it is no longer kept
};
