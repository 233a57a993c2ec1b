#include <fcntl.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "trelk/nuk/curl/internal/curl_user_key.h"
#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_temp.h"
#include "trelk/nuk/osi/osi_descriptor.h"

namespace {

using KEY = decltype(CURL_USER_KEY::key);

std::string data_home() {
    const char* configured = std::getenv("XDG_DATA_HOME");
    return configured != nullptr && configured[0] == '/' ? configured
                                                         : gen_get_user_profile_directory() + "/.local/share";
}

// The key is written aside and linked into place, so of two processes that race, both go on with the winner's.
void create_key_file(const std::string& directory, const std::string& path) {
    mkdir(directory.c_str(), S_IRWXU);
    std::string aside = path + ".XXXXXX";
    const OSI_DESCRIPTOR file(mkostemp(aside.data(), O_CLOEXEC));
    if (!file) {
        return;
    }
    KEY key;
    if (RAND_priv_bytes(key.data(), key.size()) == 1 &&
        osi_write_all(file.get(), {reinterpret_cast<const char*>(key.data()), key.size()}) && fsync(file.get()) == 0) {
        [[maybe_unused]] const int lost_the_race = link(aside.c_str(), path.c_str());
    }
    unlink(aside.c_str());
}

bool read_key_file(const std::string& path, KEY& key) {
    const OSI_DESCRIPTOR file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat status {};
    return file && fstat(file.get(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0 &&
           TEMP_FAILURE_RETRY(read(file.get(), key.data(), key.size())) == std::ssize(key);
}

}  // namespace

std::optional<CURL_USER_KEY> curl_user_key(bool create) {
    const std::string home = data_home();
    const std::string directory = home + "/brenvox";
    const std::string path = directory + "/password.key";
    if (create && access(path.c_str(), F_OK) != 0 && FIO_FILE_SYSTEM::create(home)) {
        create_key_file(directory, path);
    }

    CURL_USER_KEY result;
    if (!read_key_file(path, result.key)) {
        return std::nullopt;
    }
    std::ifstream("/etc/machine-id") >> result.owner;
    result.owner += ':' + std::to_string(geteuid());
    return result;
}
