// The functions of DCL_OBJECT_SET_MANAGER that save and restore whole managers.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/color/dcl_highlight_set.h"
#include "tov/dcl/internal/dcl_limits.h"
#include "tov/dcl/set/dcl_object_set_manager.h"
#include "tov/dcl/set/internal/dcl_set_record.h"
#include "trelk/h/vystra_fstream.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/fio_save_lock.h"
#include "trelk/nuk/osi/osi_sys.h"

namespace {

using nlohmann::json;

constexpr int INDENT = 4;
constexpr std::chrono::seconds SAVE_LOCK_TIMEOUT{10};

struct SET_KIND {
    std::string_view manager_name;
    DCL_RESULT<void> (*save)(json& document);
    DCL_RESULT<void> (*restore)(const json& document);
    void (*clear)();
};

constexpr SET_KIND KINDS[] = {
    {DCL_COLOR_SET_MANAGER::NAME, DCL_COLOR_SET_MANAGER::save_color_sets, DCL_COLOR_SET_MANAGER::restore_color_sets,
     DCL_COLOR_SET_MANAGER::clear},
    {DCL_HIGHLIGHT_SET_MANAGER::NAME, DCL_HIGHLIGHT_SET_MANAGER::save_highlight_sets,
     DCL_HIGHLIGHT_SET_MANAGER::restore_highlight_sets, DCL_HIGHLIGHT_SET_MANAGER::clear},
};

const SET_KIND* find_kind(std::string_view manager_name) {
    const auto* kind = std::ranges::find(KINDS, manager_name, &SET_KIND::manager_name);
    return kind != std::end(KINDS) ? kind : nullptr;
}

DCL_RESULT<void> build_document(const std::string& manager_name, json& document) {
    const SET_KIND* kind = find_kind(manager_name);
    return kind ? kind->save(document) : dcl_success();
}

DCL_RESULT<void> read_document(const std::string& manager_name, const json& document, bool clear_first) {
    const SET_KIND* kind = find_kind(manager_name);
    if (!kind) {
        return dcl_success();
    }
    if (clear_first) {
        kind->clear();
    }
    return kind->restore(document);
}

bool is_nested_deeper(const json& value, int levels) {
    const auto is_too_deep = [levels](const json& child) { return is_nested_deeper(child, levels - 1); };
    return value.is_structured() && (levels == 0 || std::any_of(value.begin(), value.end(), is_too_deep));
}

// The parser copes with any depth, but copying and writing a value recurse.
template <class INPUT>
json parse(INPUT& input) {
    json document = json::parse(input);
    if (is_nested_deeper(document, DCL_MAX_NESTING)) {
        throw std::runtime_error("the document is nested deeper than " + std::to_string(DCL_MAX_NESTING) + " levels");
    }
    return document;
}

json parse_file(const std::string& path) {
    std::vystra_ifstream file(path);
    return parse(file);
}

json append_records(json saved, json document) {
    if (saved.empty() && !saved.is_array()) {
        return document;
    }
    if (document.is_null()) {
        document = json::array();
    }
    saved.insert(saved.end(), document.begin(), document.end());
    return saved;
}

// An append reads the file and then replaces it, so two saves at once would each miss the other's sets. Every name of
// the file, through links to it or to its directory or hard links, leads to one lock; a killed holder frees it. A pipe
// or a device is written in place and needs none.
FIO_SAVE_LOCK lock_saves(const std::string& path) {
    std::optional<FIO_SAVE_LOCK> savers = FIO_SAVE_LOCK::take(path, OSI_STORE::SET_FILE, SAVE_LOCK_TIMEOUT);
    if (!savers) {
        throw std::runtime_error(osi_error_text(errno));
    }
    return std::move(*savers);
}

void check(const FIO_FILE_REPLACEMENT& file) {
    if (!file.is_open()) {
        throw std::runtime_error(osi_error_text(file.error()));
    }
}

void replace_file(FIO_FILE_REPLACEMENT& file, const std::string& text) {
    if (!file.write(text) || !file.commit()) {
        throw std::runtime_error(osi_error_text(file.error()));
    }
}

}  // namespace

DCL_RESULT<void> DCL_OBJECT_SET_MANAGER::save_sets(const std::string& manager_name, const std::string& file_path,
                                                   bool append) {
    json document;
    if (auto built = build_document(manager_name, document); !built) {
        return built;
    }
    return dcl_catch_as_error("Fail to save to file '" + file_path + "' because ", [&] {
        // Locked first, so that the file that is replaced is the one that was read; released after it is replaced.
        const FIO_SAVE_LOCK savers = lock_saves(file_path);
        FIO_FILE_REPLACEMENT file(file_path);
        check(file);
        // A pipe or a device keeps nothing to read back: a read would wait for a writer, or take what another reader
        // is owed. Its sets are those of this save alone.
        if (append && !savers.in_place()) {
            document = append_records(parse_file(file_path), std::move(document));
        }
        replace_file(file, document.dump(INDENT) + '\n');
        return dcl_success();
    });
}

DCL_RESULT<void> DCL_OBJECT_SET_MANAGER::restore_sets(const std::string& manager_name, const std::string& file_path) {
    return dcl_catch_as_error("Fail to read from file '" + file_path + "' because ", [&] {
        return read_document(manager_name, parse_file(file_path), /*clear_first=*/false);
    });
}

DCL_RESULT<void> DCL_OBJECT_SET_MANAGER::save_sets_to_string(const std::string& manager_name, std::string& text) {
    json document;
    auto built = build_document(manager_name, document);
    if (built) {
        text = document.dump();
    }
    return built;
}

DCL_RESULT<void> DCL_OBJECT_SET_MANAGER::restore_sets_from_string(const std::string& manager_name,
                                                                  const std::string& text, bool clear_first) {
    return dcl_catch_as_error("Fail to parse from string because '",
                              [&] { return read_document(manager_name, parse(text), clear_first); });
}
