#pragma once

#include <memory>
#include <string>

#include "explorer/live_pass/FileWatch.h"

// The best watch the platform gives for `path`: the kernel's notifications on its folder where
// there are any (Linux), else a look at its modification time and size at every call.
std::unique_ptr<FileWatch> watchFile(const std::string& path);
