#include "loop/FrameCapture.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "kit/fk_Window.h"

FrameCapture::~FrameCapture() {
    if (file_ != nullptr && !written_) {
        file_.reset();
        std::remove(options_.path.c_str());
    }
}

bool FrameCapture::open(std::string& problem) {
    file_.reset(std::fopen(options_.path.c_str(), "wb"));
    if (file_ == nullptr) {
        problem = "cannot write " + options_.path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void FrameCapture::watch(fk_Window& view) {
    view.setDrawHook([this, &view] { drawn(view); });
}

bool FrameCapture::taken() const {
    if (!failure_.empty()) throw std::runtime_error(failure_);
    return written_;
}

void FrameCapture::drawn(fk_Window& view) {
    if (!due() || !failure_.empty()) return;
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgb = view.readPicture(width, height);
    // Binary PPM: a text header, then the rows from the top, three bytes a pixel.
    std::FILE* f = file_.get();
    const bool ok = std::fprintf(f, "P6\n%d %d\n255\n", width, height) > 0 &&
                    std::fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size() && std::fflush(f) == 0;
    if (!ok) {
        // Reported by taken(), from the frame loop rather than from inside the toolkit's drawing.
        failure_ = "cannot write " + options_.path + ": " + std::strerror(errno);
        return;
    }
    file_.reset();
    written_ = true;
}

bool captureFromCommandLine(int argc, const char* const* argv, const char* program,
                            std::ostream& errors, std::optional<FrameCapture>& capture,
                            std::vector<const char*>& rest) {
    std::optional<CaptureOptions> options;
    std::string problem;
    if (takeCaptureOptions(argc, argv, options, rest, problem) && options) {
        capture.emplace(*options);
        if (capture->open(problem)) return true;
        capture.reset();
    }
    if (problem.empty()) return true;
    errors << program << ": " << problem << std::endl;
    return false;
}
