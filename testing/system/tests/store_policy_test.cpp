// Every way of naming a file against every store that writes or reads one: what each store does is what the table of
// stores says for the kind of file at the end of the name, nothing that was saved is lost, nothing hangs, and no link,
// pipe, device or directory is replaced.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QString>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "jiv/rizi/rizi_registry_key.h"
#include "testing/child_process.h"
#include "testing/files.h"
#include "tov/dcl/color/dcl_color_set.h"
#include "tov/dcl/set/tests/dcl_set_helpers.h"
#include "trelk/nuk/cfg_ini/cfg_ini_reader.h"
#include "trelk/nuk/cfg_ini/cfg_user_ini_reader.h"
#include "trelk/nuk/curl/curl_downloader.h"
#include "trelk/nuk/curl/tests/servers_fixture.h"
#include "trelk/nuk/err/err_report_file.h"
#include "trelk/nuk/fio/fio_file_replacement.h"
#include "trelk/nuk/osi/osi_native_file_resolver.h"
#include "trelk/nuk/pdb/tests/pdb_test_support.h"
#include "trelk/nuk/tst/tst_main.h"

namespace {

using namespace brenvox_testing;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t OTHER_USER = 65534;
constexpr const char* PAYLOAD = "downloaded payload";
constexpr const char* NOTES = "the user's own notes";

// A store that writes a file of a name of its own choosing in the directory that it is given.
struct STORE {
    OSI_STORE row;
    const char* file;
    // In a fork: one save of the value; true when the store says it is done.
    std::function<bool(const fs::path& directory, const std::string& value)> save;
};

std::optional<NGINX> server;

const STORE STORES[] = {
    {OSI_STORE::REPLACEMENT, "file.txt",
     [](const fs::path& directory, const std::string& value) {
         FIO_FILE_REPLACEMENT file((directory / "file.txt").string());
         return file.write(value) && file.commit();
     }},
    {OSI_STORE::RESULTS, "reg.rout",
     [](const fs::path& directory, const std::string& value) {
         tst_set_regtest_mode(true);
         tst_set_rout_filename((directory / "reg.rout").c_str(), false);
         tst_set_value("s", "k", value);
         return tst_flush_rout();
     }},
    {OSI_STORE::SEGMENT, "a.odb",
     [](const fs::path& directory, const std::string& value) {
         return failure_of([&] {
                    write_to(PDB_ARCHIVE((directory / "a.odb").c_str()),
                             [&](PDB_BASE_SEGMENT& segment) { std::string(value) << segment; });
                })
             .empty();
     }},
    {OSI_STORE::PREFERENCES, "brenvox2.ini",
     [](const fs::path& directory, const std::string& value) {
         setenv("BRENVOX2_INI", directory.c_str(), 1);
         return cfg_set_user_ini_value(RECENT_PROJECTS, value.c_str()) && cfg_write_and_close_user_ini_file();
     }},
    {OSI_STORE::SETTINGS, "brenvox2.zreg",
     [](const fs::path& directory, const std::string& value) {
         setenv("HOME", directory.c_str(), 1);
         RIZI_REGISTRY_KEY key(RIZI_REGISTRY_KEY::GENERAL);
         key.set_value("k", QString::fromStdString(value));
         return key.sync();
     }},
    {OSI_STORE::SET_FILE, "sets.json",
     [](const fs::path& directory, const std::string& value) {
         DCL_COLOR_SET_MANAGER::clear();
         DCL_COLOR_SET_MANAGER::create_set(value)->add(net(value + "_net"));
         const std::string name = (directory / "sets.json").string();
         return static_cast<bool>(DCL_OBJECT_SET_MANAGER::save_sets("color", name, fs::is_regular_file(name)));
     }},
    {OSI_STORE::SERVICE_REQUEST, "serv_req_info.txt",
     [](const fs::path& directory, const std::string& value) {
         return err_replace_report_file((directory / "serv_req_info.txt").c_str(), value) ==
                ERR_REPORT_FILE_RESULT::WRITTEN;
     }},
    {OSI_STORE::DOWNLOAD, "download.bin",
     [](const fs::path& directory, const std::string&) {
         CURL_DOWNLOADER downloader(server->url().c_str(), false, 10);
         return curl_status_means_whole(
             downloader.download_one_file("payload", (directory / "download.bin").string(), "", nullptr));
     }},
};

std::string value_of(const STORE& store, const char* which) {
    return store.row == OSI_STORE::DOWNLOAD ? PAYLOAD : std::string(which) + "value";
}

enum class NAMING {
    FILE,
    LINK,
    CHAIN,
    DANGLING_LINK,
    LINK_BELOW_MISSING_DIRECTORIES,
    LOOP,
    LINKED_DIRECTORY,
    HARD_LINK,
    TWO_SPELLINGS,
    OWN_OUTPUT,
    PIPE_WITHOUT_READER,
    PIPE_WITH_READER,
    TERMINAL,
    DEVICE,
    DIRECTORY,
    PLANTED_LINK,
    OTHER_USERS_FILE,
};

struct NAMING_INFO {
    NAMING naming;
    const char* label;
    OSI_FILE_KIND kind;  // what lies at the end of the name
    bool link = false;   // the name is a link and must stay one
};

constexpr NAMING_INFO NAMINGS[] = {
    {NAMING::FILE, "file", OSI_FILE_KIND::REGULAR},
    {NAMING::LINK, "link", OSI_FILE_KIND::REGULAR, true},
    {NAMING::CHAIN, "chain of links", OSI_FILE_KIND::REGULAR, true},
    {NAMING::DANGLING_LINK, "dangling link", OSI_FILE_KIND::MISSING, true},
    {NAMING::LINK_BELOW_MISSING_DIRECTORIES, "link below missing directories", OSI_FILE_KIND::MISSING, true},
    {NAMING::LOOP, "loop", OSI_FILE_KIND::MISSING, true},
    {NAMING::LINKED_DIRECTORY, "linked directory", OSI_FILE_KIND::REGULAR},
    {NAMING::HARD_LINK, "hard link", OSI_FILE_KIND::REGULAR},
    {NAMING::TWO_SPELLINGS, "two spellings", OSI_FILE_KIND::REGULAR},
    {NAMING::OWN_OUTPUT, "link to /dev/stdout", OSI_FILE_KIND::OWN_STREAM, true},
    {NAMING::PIPE_WITHOUT_READER, "pipe without a reader", OSI_FILE_KIND::PIPE},
    {NAMING::PIPE_WITH_READER, "pipe with a reader", OSI_FILE_KIND::PIPE},
    {NAMING::TERMINAL, "link to a terminal", OSI_FILE_KIND::TERMINAL, true},
    {NAMING::DEVICE, "device", OSI_FILE_KIND::DEVICE},
    {NAMING::DIRECTORY, "directory", OSI_FILE_KIND::DIRECTORY},
    {NAMING::PLANTED_LINK, "another user's link in a sticky directory", OSI_FILE_KIND::REGULAR, true},
    {NAMING::OTHER_USERS_FILE, "another user's file in a sticky directory", OSI_FILE_KIND::REGULAR},
};

// What one case leaves to look at.
struct SCENE {
    fs::path directory;                        // given to the store
    fs::path name;                             // directory / the store's file
    std::optional<fs::path> end{};             // the regular file at the end of the name, where there is one
    std::optional<int> reader{};               // the other end of a pipe or a terminal
    std::optional<int> terminal{};             // the terminal's own side, kept open while the case runs
    fs::file_type type = fs::file_type::none;  // of the name itself, which must stay what it is
};

std::string drain(int descriptor) {
    std::string bytes;
    char buffer[65536];
    for (ssize_t count; (count = read(descriptor, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<size_t>(count));
    }
    return bytes;
}

// Lays out the naming in a fresh directory. Where a regular file is at the end, the store first saves a value there
// by its plain name, so that it holds something to keep.
SCENE lay_out(const STORE& store, NAMING naming) {
    const fs::path root = fs::absolute("case");
    fs::remove_all(root);
    fs::create_directories(root / "d");
    write_file(root / "home/notes.txt", NOTES);
    SCENE scene{.directory = root / "d", .name = root / "d" / store.file};
    const fs::path real = root / "d/real" / store.file;
    const auto first_save = [&](const fs::path& at) {
        fs::create_directories(at.parent_path());
        const CHILD_RESULT saved =
            run_forked([&] { _exit(store.save(at.parent_path(), value_of(store, "first")) ? 0 : 1); });
        EXPECT_EQ(saved.exit_code, 0) << "first save at " << at << saved.err;
        scene.end = at;
    };
    switch (naming) {
        case NAMING::FILE:
            first_save(scene.name);
            break;
        case NAMING::LINK:
            first_save(real);
            fs::create_symlink("real/" + std::string(store.file), scene.name);
            break;
        case NAMING::CHAIN:
            first_save(real);
            fs::create_symlink("real/" + std::string(store.file), root / "d/step");
            fs::create_symlink("step", scene.name);
            break;
        case NAMING::DANGLING_LINK:
            fs::create_directories(root / "d/real");
            fs::create_symlink("real/" + std::string(store.file), scene.name);
            scene.end = real;
            break;
        case NAMING::LINK_BELOW_MISSING_DIRECTORIES:
            fs::create_symlink("missing/deeper/" + std::string(store.file), scene.name);
            scene.end = root / "d/missing/deeper" / store.file;
            break;
        case NAMING::LOOP:
            fs::create_symlink(store.file, scene.name);
            break;
        case NAMING::LINKED_DIRECTORY:
            first_save(real);
            fs::create_directory_symlink("d/real", root / "linked");
            scene.directory = root / "linked";
            scene.name = scene.directory / store.file;
            break;
        case NAMING::HARD_LINK:
            first_save(real);
            fs::create_hard_link(real, scene.name);
            scene.end = scene.name;
            break;
        case NAMING::TWO_SPELLINGS:
            first_save(scene.name);
            fs::create_directory(root / "d/sub");
            scene.directory = root / "d/sub/..";
            break;
        case NAMING::OWN_OUTPUT:
            fs::create_symlink("/dev/stdout", scene.name);
            break;
        case NAMING::PIPE_WITHOUT_READER:
            EXPECT_EQ(mkfifo(scene.name.c_str(), 0644), 0);
            break;
        case NAMING::PIPE_WITH_READER:
            EXPECT_EQ(mkfifo(scene.name.c_str(), 0644), 0);
            scene.reader = open(scene.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            break;
        case NAMING::TERMINAL: {
            int controller = -1;
            int terminal = -1;
            EXPECT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
            fcntl(controller, F_SETFL, O_NONBLOCK);
            fs::create_symlink(ttyname(terminal), scene.name);
            scene.reader = controller;
            scene.terminal = terminal;
            break;
        }
        case NAMING::DEVICE:
            EXPECT_EQ(mknod(scene.name.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);  // as /dev/null
            break;
        case NAMING::DIRECTORY:
            fs::create_directory(scene.name);
            break;
        case NAMING::PLANTED_LINK:
            fs::permissions(scene.directory, fs::perms::all | fs::perms::sticky_bit);
            fs::create_symlink("../home/notes.txt", scene.name);
            EXPECT_EQ(lchown(scene.name.c_str(), OTHER_USER, OTHER_USER), 0);
            break;
        case NAMING::OTHER_USERS_FILE:
            first_save(scene.name);
            fs::permissions(scene.directory, fs::perms::all | fs::perms::sticky_bit);
            EXPECT_EQ(chown(scene.name.c_str(), OTHER_USER, OTHER_USER), 0);
            EXPECT_EQ(chmod(scene.name.c_str(), 0666), 0);
            break;
    }
    scene.type = fs::symlink_status(scene.name).type();
    return scene;
}

// Whether the store, by the table, does its work with what the naming leads to.
bool should_succeed(const STORE& store, const NAMING_INFO& naming) {
    if (naming.naming == NAMING::LOOP || naming.naming == NAMING::PLANTED_LINK ||
        naming.naming == NAMING::PIPE_WITHOUT_READER) {
        return false;
    }
    if (naming.naming == NAMING::LINK_BELOW_MISSING_DIRECTORIES) {
        return store.row == OSI_STORE::SEGMENT;  // the only one that makes the directories of its file
    }
    return osi_store_action(store.row, naming.kind) != OSI_FILE_ACTION::REFUSE;
}

TEST(StorePolicy, EveryStoreDoesWhatItsRowSaysWithEveryNaming) {
    server.emplace();
    write_file(server->root() / "payload", PAYLOAD);
    int cases = 0;
    for (const STORE& store : STORES) {
        for (const NAMING_INFO& naming : NAMINGS) {
            SCOPED_TRACE(std::string(osi_store_name(store.row)) + " through " + naming.label);
            ++cases;
            SCENE scene = lay_out(store, naming.naming);
            const std::string second = value_of(store, "second");
            const auto start = std::chrono::steady_clock::now();
            const CHILD_RESULT saved = run_forked(
                [&] {
                    // Standard output goes to a file, which a name of standard output must reach.
                    if (std::freopen("case/out.txt", "w", stdout) == nullptr) {
                        _exit(3);
                    }
                    const bool done = store.save(scene.directory, second);
                    std::fflush(nullptr);
                    _exit(done ? 0 : 1);
                },
                {.time_limit = 20s});
            const auto took = std::chrono::steady_clock::now() - start;
            const std::string reached = scene.reader ? drain(*scene.reader) : "";
            EXPECT_FALSE(saved.timed_out);
            EXPECT_LT(took, 10s);
            const bool succeeded = saved.exit_code == 0;
            EXPECT_EQ(succeeded, should_succeed(store, naming)) << saved.err;

            // A link stays a link; a pipe, a device or a directory stays what it is.
            EXPECT_EQ(fs::symlink_status(scene.name).type(), scene.type);
            // The user's own notes are nobody's to change, and nothing new appears beside them.
            EXPECT_EQ(read_file("case/home/notes.txt"), NOTES);
            EXPECT_EQ(list_directory("case/home"), std::vector<std::string>{"notes.txt"});

            // What was saved is where the name leads, and a failed save leaves what was there.
            const std::string end = scene.end && fs::is_regular_file(*scene.end) ? read_file(*scene.end) : "";
            const std::string own_output = file_exists("case/out.txt") ? read_file("case/out.txt") : "";
            if (succeeded) {
                switch (naming.kind) {
                    case OSI_FILE_KIND::REGULAR:
                    case OSI_FILE_KIND::MISSING:
                        EXPECT_THAT(end, testing::HasSubstr(second));
                        break;
                    case OSI_FILE_KIND::OWN_STREAM:
                        EXPECT_THAT(own_output, testing::HasSubstr(second));
                        break;
                    case OSI_FILE_KIND::PIPE:
                    case OSI_FILE_KIND::TERMINAL:
                        EXPECT_THAT(reached, testing::HasSubstr(second));
                        break;
                    default:
                        break;
                }
            } else if (scene.end && naming.kind == OSI_FILE_KIND::REGULAR && store.row != OSI_STORE::DOWNLOAD) {
                EXPECT_THAT(end, testing::HasSubstr(value_of(store, "first")));
            }
            // Another user's file stays theirs, as open as it was; only the preferences, which hold credentials, are
            // made private.
            if (naming.naming == NAMING::OTHER_USERS_FILE) {
                const fs::perms mode = store.row == OSI_STORE::PREFERENCES ? fs::perms(0600) : fs::perms(0666);
                EXPECT_EQ(fs::status(scene.name).permissions() & fs::perms::all, mode);
                struct stat status {};
                EXPECT_EQ(stat(scene.name.c_str(), &status), 0);
                EXPECT_EQ(status.st_uid, OTHER_USER);
            }
            if (scene.reader) {
                close(*scene.reader);
            }
            if (scene.terminal) {
                close(*scene.terminal);
            }
        }
    }
    std::printf("%d cases of %zu stores\n", cases, std::size(STORES));
    server.reset();
}

// The configuration files are read, not written: each naming of the working directory's brenvox.ini is read when the
// table says so and what it leads to belongs to the user alone, and none holds up the start.
TEST(StorePolicy, TheConfigurationReaderReadsWhatItsRowSaysWithEveryNaming) {
    const std::string setting = "store_value=read\n";
    for (const NAMING_INFO& naming : NAMINGS) {
        SCOPED_TRACE(naming.label);
        const fs::path root = fs::absolute("case");
        fs::remove_all(root);
        fs::create_directories(root / "d/real");
        fs::create_directories(root / "home");
        SCENE scene{.directory = root / "d", .name = root / "d/brenvox.ini"};
        std::optional<int> writer;
        bool carries = true;  // the naming leads to the setting
        switch (naming.naming) {
            case NAMING::FILE:
            case NAMING::TWO_SPELLINGS:
                write_file(scene.name, setting);
                break;
            case NAMING::LINK:
            case NAMING::CHAIN:
            case NAMING::LINKED_DIRECTORY:
            case NAMING::HARD_LINK:
                write_file(root / "d/real/brenvox.ini", setting);
                if (naming.naming == NAMING::LINKED_DIRECTORY) {
                    fs::create_directory_symlink("d/real", root / "linked");
                    scene.directory = root / "linked";
                } else if (naming.naming == NAMING::HARD_LINK) {
                    fs::create_hard_link(root / "d/real/brenvox.ini", scene.name);
                } else {
                    fs::create_symlink("real/brenvox.ini", scene.name);
                }
                break;
            case NAMING::OWN_OUTPUT:
                fs::create_symlink("/dev/stdout", scene.name);
                write_file("case/out.txt", setting);  // what standard output leads to
                break;
            case NAMING::PIPE_WITH_READER:  // here: a writer that has said its piece and stays
                ASSERT_EQ(mkfifo(scene.name.c_str(), 0644), 0);
                writer = open(scene.name.c_str(), O_RDWR | O_CLOEXEC);
                ASSERT_EQ(write(*writer, setting.data(), setting.size()), static_cast<ssize_t>(setting.size()));
                break;
            case NAMING::PLANTED_LINK:
                fs::permissions(scene.directory, fs::perms::all | fs::perms::sticky_bit);
                write_file(root / "home/brenvox.ini", setting);
                fs::create_symlink("../home/brenvox.ini", scene.name);
                ASSERT_EQ(lchown(scene.name.c_str(), OTHER_USER, OTHER_USER), 0);
                carries = false;
                break;
            case NAMING::OTHER_USERS_FILE:
                fs::permissions(scene.directory, fs::perms::all | fs::perms::sticky_bit);
                write_file(scene.name, setting);
                ASSERT_EQ(chown(scene.name.c_str(), OTHER_USER, OTHER_USER), 0);
                carries = false;
                break;
            case NAMING::PIPE_WITHOUT_READER:  // here: a pipe that nobody writes
                ASSERT_EQ(mkfifo(scene.name.c_str(), 0644), 0);
                carries = false;
                break;
            case NAMING::DEVICE:
                ASSERT_EQ(mknod(scene.name.c_str(), S_IFCHR | 0666, makedev(1, 5)), 0);  // as /dev/zero
                carries = false;
                break;
            case NAMING::DIRECTORY:
                fs::create_directory(scene.name);
                carries = false;
                break;
            default:  // links that lead nowhere, and a terminal that nobody types into
                if (naming.naming == NAMING::TERMINAL) {
                    int controller = -1;
                    int terminal = -1;
                    ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
                    fs::create_symlink(ttyname(terminal), scene.name);
                    scene.reader = controller;
                    scene.terminal = terminal;
                } else {
                    fs::create_symlink(naming.naming == NAMING::LOOP ? "brenvox.ini" : "missing/brenvox.ini",
                                       scene.name);
                }
                carries = false;
                break;
        }
        const auto start = std::chrono::steady_clock::now();
        const CHILD_RESULT read = run_forked(
            [&] {
                if (std::freopen("case/out.txt", "a", stdout) == nullptr || chdir(scene.directory.c_str()) != 0) {
                    _exit(3);
                }
                setenv("HOME", (root / "home_of_nobody").c_str(), 1);
                unsetenv("BRENVOX_INI");
                unsetenv("APPENDED_BRENVOX_INI");
                cfg_read_ini_file();
                std::fprintf(stderr, "[%s]", cfg_get_value("store_value").c_str());
                std::fflush(nullptr);
            },
            {.time_limit = 20s});
        EXPECT_FALSE(read.timed_out);
        EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
        EXPECT_THAT(read.err, testing::EndsWith(carries ? "[read]" : "[]"));
        EXPECT_EQ(fs::symlink_status(scene.name).type() == fs::file_type::symlink, naming.link);
        for (const std::optional<int>& descriptor : {writer, scene.reader, scene.terminal}) {
            if (descriptor) {
                close(*descriptor);
            }
        }
    }
}

}  // namespace
