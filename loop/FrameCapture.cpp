/*
 * Turns one drawn frame into a PPM file by way of the window's draw hook. Once watch() has
 * installed the hook, drawn() runs after each drawing but acts only on the due one, and the
 * outcome is kept until the loop asks taken() for it.
 */
#include "loop/FrameCapture.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "file_replace/AtomicReplace.h"
#include "kit/fk_Window.h"

bool FrameCapture::checkWritable(std::string& problem) const {
    std::string why;
    if (canReplace(*ops_, options_.path, why)) return true;
    problem = "cannot write " + options_.path + ": " + why;
    return false;
}

bool FrameCapture::replaces(const std::string& path) const {
    std::error_code error;
    // With an error_code the call returns false on an error instead of throwing.
    return std::filesystem::equivalent(options_.path, path, error);
}

void FrameCapture::watch(fk_Window& view) {
    view.setDrawHook([this, &view] { drawn(view); });
}

bool FrameCapture::taken() const {
    if (!failure_.empty()) throw std::runtime_error(failure_);
    return written_;
}

void FrameCapture::drawn(fk_Window& view) {
    // After a failed write the capture is still due, so the failure is tested too, or a redraw
    // would try again.
    if (!due() || !failure_.empty()) return;
    int width = 0;
    int height = 0;
    const std::vector<unsigned char> rgb = view.readPicture(width, height);
    // Binary PPM: a text header, then the rows from the top, three bytes a pixel.
    std::string ppm = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    ppm.append(rgb.begin(), rgb.end());
    std::string why;
    if (!replaceAtomically(*ops_, options_.path, ppm, why)) {
        // Reported by taken(), from the frame loop rather than from inside the toolkit's drawing.
        failure_ = "cannot write " + options_.path + ": " + why;
        return;
    }
    written_ = true;
}

bool captureFromCommandLine(int argc, const char* const* argv, const char* program,
                            std::ostream& errors, std::optional<FrameCapture>& capture,
                            std::vector<const char*>& rest) {
    std::optional<CaptureOptions> options;
    std::string problem;
    // The problem text tells the outcomes apart: it is still empty when no capture was asked for.
    if (takeCaptureOptions(argc, argv, options, rest, problem) && options) {
        capture.emplace(*options);
        if (capture->checkWritable(problem)) return true;
        capture.reset();
    }
    if (problem.empty()) return true;
    errors << program << ": " << problem << std::endl;
    return false;
}
