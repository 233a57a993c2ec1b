#include "trelk/h/brenvox_no_destructor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "testing/child_process.h"

namespace {

using namespace brenvox_testing;

class NOISY {
public:
    explicit NOISY(std::string name) : m_name(std::move(name)) { say("built"); }
    ~NOISY() { say("destroyed"); }

    NOISY(const NOISY&) = delete;
    NOISY& operator=(const NOISY&) = delete;

    const std::string& name() const { return m_name; }

private:
    void say(const char* what) const {
        std::printf("%s %s\n", m_name.c_str(), what);
        std::fflush(stdout);
    }

    std::string m_name;
};

NOISY& held() {
    static BRENVOX_NO_DESTRUCTOR<NOISY> instance("held");
    return *instance;
}

TEST(NoDestructor, BuildsItsObjectAtTheFirstCallAndNeverDestroysIt) {
    CHILD_PROCESS child([] {
        static const NOISY plain("plain");  // the control: exit destroys an ordinary static object
        std::printf("%s %s\n", held().name().c_str(), held().name().c_str());
        std::exit(0);
    });
    const CHILD_RESULT result = child.wait();
    EXPECT_EQ(result.exit_code, 0);
    EXPECT_EQ(result.out, "plain built\nheld built\nheld held\nplain destroyed\n");
}

}  // namespace
