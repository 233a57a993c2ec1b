#include "trelk/nuk/gen/gen_process.h"

#include <gmock/gmock.h>
#include <cstdlib>
#include <filesystem>

#include "testing/child_process.h"
#include "testing/files.h"
#include "testing/scratch_directory.h"
#include "trelk/nuk/gen/gen_debug.h"
#include "trelk/nuk/gen/gen_host.h"

namespace {

using namespace brenvox_testing;
using std::string;
using testing::HasSubstr;
namespace fs = std::filesystem;

// A copy of the probe and its libraries under an awkward name, run with a bare environment.
class MovedInstallation : public testing::Test {
protected:
    MovedInstallation() {
        fs::create_directories(m_bin);
        for (const string library : {"kiv_barebones", "nuk_main_globals", "nuk_osi", "nuk_thr", "nuk_ver", "nuk_err",
                                     "nuk_mem", "nuk_fio", "nuk_gen"}) {
            fs::copy(staged_file("lib" + library + ".so"), m_bin);
        }
        fs::copy(staged_file("gen_probe"), m_bin);
    }

    string ask(const string& question, const string& argument = "") {
        return output_of({m_program, question, argument}, m_options);
    }

    SCRATCH_DIRECTORY m_parent;
    const string m_root = m_parent / "My Töols/";
    const string m_bin = m_root + "bin64/";
    string m_program = m_bin + "gen_probe";
    CHILD_OPTIONS m_options{.environment = {{"PATH", "/usr/bin"}}, .clear_environment = true};
};

TEST_F(MovedInstallation, IsFoundDirectlyThroughALinkAndFromOutside) {
    EXPECT_EQ(ask("module"), m_bin + "gen_probe");
    EXPECT_EQ(ask("root"), m_root);

    m_program = m_parent / "link";
    fs::create_symlink(m_bin + "gen_probe", m_program);
    EXPECT_EQ(ask("module"), m_bin + "gen_probe");

    m_program = m_parent / "outsider";
    fs::copy(m_bin + "gen_probe", m_program);
    m_options.environment["LD_LIBRARY_PATH"] = m_bin;
    EXPECT_EQ(ask("module"), m_bin + "libnuk_gen.so");
    EXPECT_EQ(ask("root"), m_root);
    // The lower libraries locate the installation by the module, and name the program by itself.
    EXPECT_EQ(ask("lower"), m_bin + "||outsider");
}

TEST_F(MovedInstallation, IsPublishedToChildren) {
    EXPECT_EQ(ask("shell", "echo \"$BRENVOX_ROOTDIR|$BRENVOX_BINDIR\"; gen_probe root"),
              m_root + '|' + m_bin + '\n' + m_root);

    const string added = m_bin + ':' + (m_parent / "fendrel/bin/");
    for (const auto& [old_path, rest] : {std::pair{"/usr/bin", ":/usr/bin"}, {":/usr/bin", ":/usr/bin"}, {"", ""}}) {
        m_options.environment["PATH"] = old_path;
        EXPECT_EQ(ask("shell", "printf %s \"$PATH\""), added + rest);
    }

    fs::rename(m_root, m_parent / "a:b");
    m_program = m_parent / "a:b/bin64/gen_probe";
    m_options.environment["PATH"] = "/usr/bin";
    EXPECT_EQ(ask("shell", "printf %s \"$PATH\""), m_parent / "fendrel/bin/:/usr/bin");
}

// The framework's path texts hold U+F05C U+F05D for a backslash in a name; the environment holds the names themselves.
TEST_F(MovedInstallation, BackslashesInNamesCrossTheEnvironmentBothWays) {
    const string parent = m_parent / "back\\slash";
    fs::rename(m_root, parent);
    m_program = parent + "/bin64/gen_probe";
    const auto as_text = [](string native) {
        for (size_t at; (at = native.find('\\')) != string::npos;) {
            native.replace(at, 1, "\xEF\x81\x9C\xEF\x81\x9D");
        }
        return native;
    };
    EXPECT_EQ(
        ask("shell", "printf %s \"$BRENVOX_ROOTDIR|$BRENVOX_BINDIR\"; test -d \"$BRENVOX_BINDIR\" && gen_probe root"),
        parent + "/|" + parent + "/bin64/" + as_text(parent + '/'));

    const string dirs = m_parent / "env\\dirs/";
    for (const char* directory : {"ip", "tools", "lib"}) {
        fs::create_directories(dirs + directory);
    }
    write_file(dirs + "tools/helper", "");
    fs::permissions(dirs + "tools/helper", fs::perms::owner_all);
    write_file(dirs + "lib/cell.v", "");
    m_options.environment["IP_ROOTDIR"] = dirs + "ip";
    m_options.environment["PATH"] = dirs + "tools:/usr/bin";
    m_options.environment["BRENVOX_LIBRARY_PATHS"] = dirs + "lib";
    EXPECT_EQ(ask("ip"), as_text(dirs + "ip/"));
    EXPECT_EQ(ask("which", "helper"), as_text(dirs + "tools/helper"));
    EXPECT_EQ(ask("find", "cell.v"), as_text(dirs + "lib/cell.v"));
}

TEST_F(MovedInstallation, KeepsItsNamesWhenItsFileIsReplacedWhileItRuns) {
    m_program = m_bin + "zolt";
    fs::copy(m_bin + "gen_probe", m_program);
    EXPECT_EQ(ask("removed", m_program), m_program + "|zolt|zolt|own");
    EXPECT_FALSE(fs::exists(m_program));
}

TEST_F(MovedInstallation, RedirectionToNowhereYieldsToAnExistingDefault) {
    m_options.environment["IP_ROOTDIR"] = "/no/such/place";
    EXPECT_EQ(ask("ip"), "/no/such/place/");
    fs::create_directory(m_parent / "ip");
    EXPECT_EQ(ask("ip"), m_parent / "ip/");
    m_options.environment["IP_ROOTDIR"] = "/usr";
    EXPECT_EQ(ask("ip"), "/usr/");
}

TEST_F(MovedInstallation, LowerLibrariesLearnWhereTheProgramIs) {
    EXPECT_EQ(ask("lower"), m_bin + "||gen_probe");
    write_file(m_bin + "brenvox_patch_log.txt", "p7\np9;1\n");
    EXPECT_THAT(ask("lower"), testing::MatchesRegex(".*\\|[0-9]+p7,[0-9]+p9\\|gen_probe"));
}

TEST_F(MovedInstallation, ItsLibrariesAreSearched) {
    write_file(m_root + "libraries/vhdl/a.vhd", "");
    write_file(m_root + "eda/timing/b.lib", "");
    EXPECT_EQ(ask("find", "a.vhd"), m_root + "libraries/vhdl/a.vhd");
    EXPECT_EQ(ask("find", "b.lib"), "");
    EXPECT_EQ(ask("eda", "b.lib"), m_root + "eda/timing/b.lib");

    write_file(m_bin + "a.pxb", "");
    write_file(m_bin + "b.pxb", "");
    EXPECT_EQ(ask("devices"), "a.pxb b.pxb ");
}

TEST_F(MovedInstallation, NewKalvoidsServeTheirOwnFamilyOnly) {
    for (const char* file : {"cavrel/top.v", "felmar_b2/top.v", "common/top.vhd"}) {
        write_file(m_root + "libraries/new_kalvoids/" + file, "");
    }
    EXPECT_EQ(ask("sources", "Cavrel"), "");
    m_options.environment["synth_enable_new_kalvoids"] = "on";
    EXPECT_EQ(ask("sources", "Cavrel"), "cavrel/top.v common/top.vhd ");
    EXPECT_EQ(ask("sources", "Felmar B"), "felmar_b2/top.v common/top.vhd ");
    EXPECT_EQ(ask("sources", "Dornak"), "common/top.vhd ");
    EXPECT_THAT(run_child({m_program, "sources", "cavrel"}, m_options).err, HasSubstr("support for kalvoid top.v"));
}

TEST_F(MovedInstallation, KnowsTheProductsOwnPrograms) {
    for (const auto& [name, answer] : {std::pair{"brenvox", "always"}, {"zolt", "with Qt"}, {"zolt2", "never"}}) {
        m_program = m_bin + name;
        fs::copy(m_bin + "gen_probe", m_program);
        EXPECT_EQ(ask("own"), answer);
    }
}

TEST_F(MovedInstallation, EmptyVariablesSwitchOnTracingAndTheReservation) {
    m_options.environment["GEN_PATH_DEBUG"] = "";
    m_options.environment["reserve_4gb_of_virtual_memory"] = "";
    EXPECT_EQ(ask("nothing"), "Debug: GEN: library name = libnuk_gen.so\nDebug: GEN: library path = " + m_bin +
                                  "libnuk_gen.so\nDebug: GEN: module fullpath = " + m_program +
                                  "\nAllocating 4GB of virtual memory in 8 MB chunks...SUCCESS!\n");
}

TEST(Host, AgreesWithTheSystemsTools) {
    EXPECT_EQ(gen_get_user_name() + '\n', output_of({"id", "-un"}));
    EXPECT_EQ(gen_get_host_name() + '\n', output_of({"sh", "-c", "uname -n | cut -d. -f1"}));
    EXPECT_EQ(gen_get_ip_addr("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(gen_get_ip_addr("::2"), "");
    EXPECT_EQ(gen_get_ip_addr(nullptr), gen_get_ip_addr(gen_get_host_name().c_str()));
}

TEST(Debug, WithoutADebuggerOnlyAnUnguardedBreakIsFelt) {
    const CHILD_OPTIONS switched_on{.environment = {{"dont_catch_all_exceptions", "on"}}};
    EXPECT_EQ(run_forked([] { gen_debug_break(false); }).exit_code, 0);
    EXPECT_EQ(run_forked([] { gen_debug_break(true); }, switched_on).exit_code, 0);
    EXPECT_NE(run_forked([] { gen_debug_break(false); }, switched_on).exit_code, 0);
    EXPECT_EQ(run_forked([] { gen_debug_output_string("text"); }).err, "");
}

}  // namespace
