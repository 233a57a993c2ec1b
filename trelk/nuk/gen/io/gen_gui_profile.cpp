#include "trelk/nuk/gen/io/gen_gui_profile.h"

#include <memory>

#include "trelk/nuk/gen/paths/gen_project.h"

namespace {

std::unique_ptr<std::vystra_ofstream> s_stream;

}  // namespace

void gen_set_gui_profile_stream() {
    s_stream.reset();
    if (!gen_check_db_dir_path()) {
        return;
    }
    auto stream =
        std::make_unique<std::vystra_ofstream>(gen_get_db_dir_path().filename("brenvox_gui.profile").fullpath());
    if (stream->good()) {
        s_stream = std::move(stream);
    }
}

std::vystra_ofstream* gen_get_gui_profile_stream() {
    return s_stream.get();
}
