#include <openssl/rand.h>

#include <cstdlib>
#include <fstream>

#include "trelk/nuk/curl/internal/curl_user_key.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_temp.h"
#include "trelk/nuk/osi/osi_file_io.h"
#include "trelk/nuk/osi/osi_private_file.h"

namespace {

std::string data_home() {
    const char* configured = std::getenv("XDG_DATA_HOME");
    return configured != nullptr && configured[0] == '/' ? configured
                                                         : gen_get_user_profile_directory() + "/.local/share";
}

// Of two processes that race to make the key, both go on with the winner's.
void create_key_file(const std::string& directory, const std::string& path) {
    osi_make_private_directory(directory);
    decltype(CURL_USER_KEY::key) key;
    if (RAND_priv_bytes(key.data(), key.size()) == 1) {
        [[maybe_unused]] const bool won_the_race = osi_publish_private_file(path, std::as_bytes(std::span(key)));
    }
}

}  // namespace

std::optional<CURL_USER_KEY> curl_user_key(bool create) {
    const std::string home = data_home();
    const std::string directory = home + "/brenvox";
    const std::string path = directory + "/password.key";
    if (create && !osi_may_access(path, OSI_ACCESS::EXISTS) && FIO_FILE_SYSTEM::create(home)) {
        create_key_file(directory, path);
    }

    CURL_USER_KEY result;
    if (!osi_read_private_file(path, std::as_writable_bytes(std::span(result.key)))) {
        return std::nullopt;
    }
    std::ifstream("/etc/machine-id") >> result.owner;
    result.owner += ':' + std::to_string(osi_user_id());
    return result;
}
