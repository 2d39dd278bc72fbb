#include "explorer/live_pass/PictureName.h"

std::string nextPictureName(const std::string& layoutPath,
                            const std::function<bool(const std::string&)>& taken) {
    // The layout's name without its extension; a dot in a folder's name is no extension.
    const size_t slash = layoutPath.find_last_of("/\\");
    const size_t dot = layoutPath.rfind('.');
    const bool extension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    const std::string stem = extension ? layoutPath.substr(0, dot) : layoutPath;
    for (long n = 1;; ++n) {
        std::string name = stem + "-" + std::to_string(n) + ".png";
        if (!taken(name)) return name;
    }
}
