#pragma once

#include <cstdio>
#include <memory>

namespace GEN_PB {

struct CLOSE_FILE {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

using OWNED_FILE = std::unique_ptr<std::FILE, CLOSE_FILE>;

}  // namespace GEN_PB
