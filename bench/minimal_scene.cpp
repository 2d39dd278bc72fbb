// The floor of the demo's drawing: the cheapest program we could write that puts the demo's
// picture on the screen 60 times a second on this stack, pixel for pixel, with no kit layer.
//
// It draws what the demo shows when nobody touches it: the same camera, the two walls, the
// two balls, the floor and the floor grid, lit by the one parallel light that turns 0.01 rad
// about the vertical axis every update. Everything but the light is still, so the whole scene
// is compiled once into one display list; a pass sets the light's direction, clears, calls
// the list and swaps. State that never changes is set once, materials only where they differ.
// The arithmetic that places the light and the turned wall repeats the demo's to the last bit,
// since a light direction one rounding apart can change a pixel's shade.
//
// Pacing: one sleep a pass to an absolute deadline on CLOCK_MONOTONIC (timer slack 1 ns), a
// pass more than an interval late skips its drawing, as the demo's frame loop does.
//
// Usage: minimal_scene               (needs a display; runs until its window is closed)
//        minimal_scene --unpaced S    drawn back to back for S seconds: the CPU time a
//                                     drawing costs (see UnpacedDrawing.h)

#include <FL/Fl.H>
#include <FL/Fl_Gl_Window.H>
#include <FL/Fl_Window.H>
#include <GL/gl.h>
#include <GL/glu.h>
#include <sys/prctl.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "bench/UnpacedDrawing.h"

namespace {

struct Vec {
    double x, y, z;
};

Vec operator+(const Vec& a, const Vec& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec operator*(double s, const Vec& v) {
    return {s * v.x, s * v.y, s * v.z};
}
double dot(const Vec& a, const Vec& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec normalized(const Vec& v) {
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / len, v.y / len, v.z / len};
}

// A frame turned by theta about the vertical axis through the origin: Rodrigues' formula,
// then re-orthonormalised, in the demo's order of operations.
struct Frame {
    Vec direction{0.0, 0.0, -1.0};
    Vec up{0.0, 1.0, 0.0};

    void turnAboutY(double theta) {
        const double c = std::cos(theta), s = std::sin(theta);
        const Vec k{0.0, 1.0, 0.0};
        auto rotate = [&](const Vec& v) {
            return c * v + s * cross(k, v) + ((1.0 - c) * dot(k, v)) * k;
        };
        const Vec d = normalized(rotate(direction));
        Vec u = rotate(up);
        const double along = dot(u, d);
        u = normalized({u.x - along * d.x, u.y - along * d.y, u.z - along * d.z});
        direction = d;
        up = u;
    }
};

// The model's placement as an OpenGL matrix: columns right, up, -direction, position.
void multiplyPlacement(const Frame& f, const Vec& p, double scale) {
    const Vec r = cross(f.direction, f.up), u = f.up, d = f.direction;
    const double s = scale;
    const GLdouble m[16] = {r.x * s,  r.y * s,  r.z * s,  0.0, u.x * s, u.y * s, u.z * s, 0.0,
                            -d.x * s, -d.y * s, -d.z * s, 0.0, p.x,     p.y,     p.z,     1.0};
    glMultMatrixd(m);
}

void block(double sx, double sy, double sz) {
    const double x = 0.5 * sx, y = 0.5 * sy, z = 0.5 * sz;
    static const int kFaces[6][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},
        {{-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}},
        {{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}},
        {{-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}, {1, -1, 1}},
        {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}},
        {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}},
    };
    static const GLdouble kNormals[6][3] = {{1, 0, 0},  {-1, 0, 0}, {0, 1, 0},
                                            {0, -1, 0}, {0, 0, 1},  {0, 0, -1}};
    glBegin(GL_QUADS);
    for (int f = 0; f < 6; ++f) {
        glNormal3dv(kNormals[f]);
        for (const auto& c : kFaces[f]) glVertex3d(c[0] * x, c[1] * y, c[2] * z);
    }
    glEnd();
}

void diffuse(float r, float g, float b) {
    const GLfloat v[4] = {r, g, b, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, v);
}

constexpr double kLightTurn = 0.01;  // radians an update

class MinimalView : public Fl_Gl_Window {
  public:
    MinimalView(int x, int y, int w, int h) : Fl_Gl_Window(x, y, w, h) {
        mode(FL_RGB | FL_DOUBLE | FL_DEPTH);
        // The light starts looking at (-1, -1, -1) from the origin.
        light_.direction = normalized({-1.0, -1.0, -1.0});
    }

    bool drawnOnce() const { return drawnOnce_; }
    // One update of the world: the light turns.
    [[gnu::noinline]] void advance() { light_.turnAboutY(kLightTurn); }

  protected:
    void draw() override {
        const DrawCallTimer timed;  // two clock readings: nothing beside a drawing
        if (!context_valid()) compileScene();
        const Vec d = light_.direction;
        const GLfloat position[4] = {GLfloat(-d.x), GLfloat(-d.y), GLfloat(-d.z), 0.0f};
        glLightfv(GL_LIGHT0, GL_POSITION, position);  // through the camera's matrix, current
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glCallList(scene_);
        drawnOnce_ = true;
    }

  private:
    void compileScene() {
        glViewport(0, 0, pixel_w(), pixel_h());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPerspective(40.0, double(pixel_w()) / double(pixel_h()), 1.0, 6000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(0.0, 60.0, 0.0, 0.0, 59.0, 0.0, 0.0, 0.0, -1.0);

        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glEnable(GL_NORMALIZE);
        const GLfloat ambient[4] = {0.3f, 0.3f, 0.3f, 1.0f}, white[4] = {0.8f, 0.8f, 0.8f, 1.0f},
                      specular[4] = {0.1f, 0.1f, 0.1f, 1.0f};
        glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
        glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
        glEnable(GL_LIGHT0);
        const GLfloat grey[4] = {0.3f, 0.3f, 0.3f, 1.0f}, shine[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, grey);
        glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, shine);
        glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 17.0f);
        glColor4f(0.3f, 0.3f, 0.3f, 1.0f);  // the grid's, used only while unlit

        GLUquadric* quadric = gluNewQuadric();
        gluQuadricNormals(quadric, GLU_SMOOTH);
        const Frame still;
        Frame turned;
        turned.turnAboutY(M_PI / 2.0);

        scene_ = glGenLists(1);
        glNewList(scene_, GL_COMPILE);
        glEnable(GL_LIGHTING);
        glShadeModel(GL_FLAT);
        diffuse(0.7f, 0.0f, 0.0f);  // the walls
        glPushMatrix();
        multiplyPlacement(still, {-2.5, 0.0, -2.5}, 1.0);
        block(25.0, 5.0, 5.0);
        glPopMatrix();
        glPushMatrix();
        multiplyPlacement(turned, {12.5, 0.0, 2.5}, 1.0);
        block(25.0, 5.0, 5.0);
        glPopMatrix();
        glShadeModel(GL_SMOOTH);
        const struct {
            Vec position;
            float r, g, b;
        } balls[2] = {{{-12.5, 0.0, -12.5}, 0.0f, 0.5f, 0.0f}, {{7.5, 0.0, 7.5}, 0.0f, 0.0f, 0.7f}};
        for (const auto& ball : balls) {
            diffuse(ball.r, ball.g, ball.b);
            glPushMatrix();
            multiplyPlacement(still, ball.position, 1.0);
            glRotated(-90.0, 1.0, 0.0, 0.0);  // GLU's poles are on z
            gluSphere(quadric, 2.0, 16, 8);
            glPopMatrix();
        }
        glShadeModel(GL_FLAT);
        diffuse(0.8f, 0.6f, 0.0f);  // the floor
        glPushMatrix();
        multiplyPlacement(still, {0.0, -0.51, 0.0}, 1.0);
        block(40.0, 1.0, 40.0);
        glPopMatrix();
        glDisable(GL_LIGHTING);  // the grid: 21 lines each way, 5 apart, unlit
        glPushMatrix();
        multiplyPlacement(still, {0.0, 0.0, 0.0}, 5.0);
        glBegin(GL_LINES);
        for (int i = 0; i <= 20; ++i) {
            const double offset = double(i - 10), z = double(10 - i);
            glVertex3d(offset, 0.0, 10.0);
            glVertex3d(offset, 0.0, -10.0);
            glVertex3d(-10.0, 0.0, z);
            glVertex3d(10.0, 0.0, z);
        }
        glEnd();
        glPopMatrix();
        glEndList();
        gluDeleteQuadric(quadric);
    }

    Frame light_;
    GLuint scene_ = 0;
    bool drawnOnce_ = false;
};

// One sleep a pass to the pass's absolute deadline, k/60 s after the first pass.
class MinimalPacer {
  public:
    MinimalPacer() {
        prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
        start_ = nowNs();
    }

    // Returns whether the pass is to be drawn: not when it is released more than an interval
    // after its deadline (then it does not sleep either).
    [[gnu::noinline]] bool wait() {
        if (passes_++ == 0) return true;
        const int64_t due = start_ + passes_ * kSecondNs / 60;
        const int64_t late = nowNs() - due;
        if (late > kSecondNs / 60) return false;
        if (late < 0) {
            const timespec t{time_t(due / kSecondNs), long(due % kSecondNs)};
            clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr);
        }
        return true;
    }

  private:
    static constexpr int64_t kSecondNs = 1000000000;

    static int64_t nowNs() {
        timespec t{};
        clock_gettime(CLOCK_MONOTONIC, &t);
        return t.tv_sec * kSecondNs + t.tv_nsec;
    }

    int64_t start_ = 0;
    int64_t passes_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Fl_Window top(512, 512, "FK TEST");
    MinimalView view(0, 0, 512, 512);
    top.end();
    top.show();
    view.show();
    if (argc == 3 && std::strcmp(argv[1], "--unpaced") == 0) {
        drawUnpaced(view, std::atof(argv[2]), [&] {
            if (view.drawnOnce()) view.advance();
        });
        return 0;
    }

    MinimalPacer pacer;
    for (;;) {
        if (pacer.wait()) view.redraw();
        if (Fl::check() == 0) return 0;   // the window was closed
        if (!view.drawnOnce()) continue;  // nothing moves before the first picture
        view.advance();
    }
}
