/*
 * Turns SVG text into a PNG file by way of an external program. svgToPng writes the text into a
 * new temporary folder, run starts the converter and waits for it, and copyFile brings the result
 * to the caller's path. A failed step skips those after it and leaves its reason in `problem`. The
 * Windows branch only reports that it writes no PNG.
 */
#include "explorer/plan_report/SvgToPng.h"

#ifdef _WIN32

// ImageMagick is run as Debian installs it. On Windows "convert" names the system's disk
// converter, and ImageMagick's own programs differ by version, so this build writes no PNG.
bool svgToPng(const std::string&, const std::string&, std::string& problem) {
    problem =
        "--png is not available in the Windows build (it runs ImageMagick on Linux only); "
        "--plot writes the picture as SVG";
    return false;
}

#else

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "file_replace/AtomicReplace.h"

extern char** environ;

namespace {

// Runs argv[0], found on PATH, and waits for it; true when it exits with 0.
bool run(std::vector<std::string> argv, std::string& problem) {
    // The pointers lead into argv's own strings, so argv must stay unchanged until the spawn; the
    // null pointer marks the end of the list.
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (failed) {
        problem = "cannot run " + argv[0] + " (" + std::strerror(failed) + ")";
        return false;
    }
    int status = 0;
    // A signal can interrupt the wait while the child still runs, so EINTR only waits again.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            problem = "lost " + argv[0] + " (" + std::strerror(errno) + ")";
            return false;
        }
    }
    // The exit code has meaning only after a normal exit, so WIFEXITED is tested first; death by a
    // signal counts as failure.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = argv[0] + " failed to render the picture";
        return false;
    }
    return true;
}

bool copyFile(const std::string& from, const std::string& to, std::string& problem) {
    std::ifstream in(from, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in) {
        problem = "cannot read the picture rendered in " + from;
        return false;
    }
    std::string why;
    if (!replaceAtomically(FileOperations::system(), to, bytes, why)) {
        problem = "cannot write " + to + ": " + why;
        return false;
    }
    return true;
}

}  // namespace

bool svgToPng(const std::string& svg, const std::string& pngPath, std::string& problem) {
    std::error_code error;
    // mkdtemp replaces the six X in place, so `folder` names the real folder afterwards.
    std::string folder = (std::filesystem::temp_directory_path(error) / "layout_explorer.XXXXXX");
    if (error || !mkdtemp(folder.data())) {
        problem = "cannot make a temporary folder for the picture";
        return false;
    }
    const std::string svgFile = folder + "/plot.svg", pngFile = folder + "/plot.png";
    bool done = false;
    std::ofstream out(svgFile, std::ios::binary);
    out << svg;
    // Closing flushes the text, so the test below also sees a late write error.
    out.close();
    if (!out) {
        problem = "cannot write " + svgFile;
    } else if (run({"convert", "svg:" + svgFile, "-depth", "8", "-define",
                    "png:exclude-chunk=date,time", "png:" + pngFile},
                   problem)) {
        done = copyFile(pngFile, pngPath, problem);
    }
    // Reached on success and failure alike; an error in removing the folder does not change the
    // result.
    std::filesystem::remove_all(folder, error);
    return done;
}

#endif
