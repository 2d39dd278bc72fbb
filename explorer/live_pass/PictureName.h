#pragma once

#include <functional>
#include <string>

// Where the picture key writes the view's picture: beside the layout, named after it with the
// first number not yet taken, walls.toml giving walls-1.png, then walls-2.png … A name is taken
// when `taken` says a file is there.
std::string nextPictureName(const std::string& layoutPath,
                            const std::function<bool(const std::string&)>& taken);
