#include "trelk/nuk/fio/internal/fio_temp_name.h"

#include <atomic>
#include <ctime>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/fio/internal/fio_native.h"
#include "trelk/nuk/fio/internal/fio_path_text.h"
#include "trelk/nuk/mem/mem_string.h"
#include "trelk/nuk/osi/osi_sys.h"
#include "trelk/nuk/thr/thr_host_name.h"
#include "trelk/nuk/thr/thr_thread_number.h"

namespace {

constexpr uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325;
constexpr uint64_t FNV_PRIME = 0x100000001b3;
constexpr uint64_t TIME_FACTOR = 0xA651CD391142CC1F;
constexpr uint64_t HOST_FACTOR = 0x49F71770516F12FD;
constexpr uint64_t THREAD_FACTOR = 0xF78DAEA9E4C87399;
constexpr int MAX_CANDIDATES = 1000;

uint64_t make_seed() {
    uint64_t host = FNV_OFFSET_BASIS;
    for (const char byte : thr_get_dns_host_name()) {
        host = (host ^ static_cast<uint64_t>(static_cast<signed char>(byte))) * FNV_PRIME;
    }
    return static_cast<uint64_t>(std::time(nullptr)) * TIME_FACTOR + host * HOST_FACTOR;
}

// Long enough to tell files apart, short enough to leave room in a name of 255 bytes.
constexpr size_t MARK_LENGTH = 64;

template <typename IS_TAKEN>
std::string first_free_name(const std::string& directory, IS_TAKEN is_taken, const std::string& mark = "") {
    for (int tried = 1;; ++tried) {
        std::string name;
        MEM_DETAIL::stl_raw_sprintf(&name, ".brenvox.%llX%s.tmp",
                                    static_cast<unsigned long long>(fio_temp_name_value()), mark.c_str());
        name.insert(0, directory);
        if (tried == MAX_CANDIDATES || !is_taken(name)) {
            return name;
        }
    }
}

}  // namespace

uint64_t fio_temp_name_value() {
    static const uint64_t seed = make_seed();
    static std::atomic<int32_t> step = 1;
    static std::atomic<int32_t> counter = 1;
    const int32_t count = counter.fetch_add(step.fetch_add(2));
    return seed + static_cast<uint32_t>(thr_thread_number()) * THREAD_FACTOR + static_cast<uint64_t>(count);
}

std::string fio_make_temp_name(const std::string& native) {
    return first_free_name(fio_native_parent(native), [](const std::string& name) {
        return fio_native_status(name, FIO_LINKS::KEEP).has_value();
    });
}

std::string fio_work_file_mark(const std::string& native) {
    const std::string base = native.substr(native.rfind('/') + 1);
    return '.' + base.substr(0, MARK_LENGTH);
}

std::string fio_make_work_file_name(const std::string& native) {
    return first_free_name(
        fio_native_parent(native),
        [](const std::string& name) { return fio_native_status(name, FIO_LINKS::KEEP).has_value(); },
        fio_work_file_mark(native));
}

std::string FIO_FILE_SYSTEM::get_tmp_path(const char* path) {
    return first_free_name(std::string(fio_directory_part(fio_text_or_empty(path))),
                           [](const std::string& name) { return osi_exists(name.c_str()) != 0; });
}
