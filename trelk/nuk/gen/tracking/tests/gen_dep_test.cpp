#include "trelk/nuk/gen/tracking/gen_dep.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "testing/internal_error.h"

namespace {

using namespace GEN_DEP;
using testing::ElementsAre;

class Dependencies : public testing::Test {
protected:
    // A dependency that notes its call and then runs `action`.
    UID depend(const void* memory, std::function<void(UID)> action = remove_dependency) {
        return create_dependency(memory, [this, action](UID uid) {
            m_called.push_back(uid);
            action(uid);
        });
    }

    char m_bytes[2] = {};
    std::vector<UID> m_called;
};

TEST_F(Dependencies, AreCalledOldestFirstAndLastUntilRemoved) {
    const UID lasting = depend(m_bytes, [](UID) {});
    const UID neighbour = depend(m_bytes + 1);
    const UID once = depend(m_bytes);
    memory_is_being_invalidated(m_bytes);
    memory_is_being_invalidated(m_bytes);
    EXPECT_THAT(m_called, ElementsAre(lasting, once, lasting));
    EXPECT_FALSE(memory_is_now_safe_to_invalidate(m_bytes));

    remove_dependency(lasting);
    EXPECT_TRUE(memory_is_now_safe_to_invalidate(m_bytes));
    EXPECT_FALSE(memory_is_now_safe_to_invalidate(m_bytes + 1));
    remove_dependency(neighbour);
    remove_dependency(0);
    EXPECT_INTERNAL_ERROR(remove_dependency(lasting), "dependency_exists( uid )");
}

TEST_F(Dependencies, APassSkipsWhatItsCallbacksRemoveOrCreate) {
    UID removed = 0;
    UID created = 0;
    const UID first = depend(m_bytes, [&](UID uid) {
        remove_dependency(uid);
        remove_dependency(removed);
        created = depend(m_bytes);
    });
    removed = depend(m_bytes);
    memory_is_being_invalidated(m_bytes);
    EXPECT_THAT(m_called, ElementsAre(first));
    memory_is_being_invalidated(m_bytes);
    EXPECT_THAT(m_called, ElementsAre(first, created));
    EXPECT_GT(created, removed);
}

TEST_F(Dependencies, AnExceptionEndsThePass) {
    const UID empty = create_dependency(m_bytes, nullptr);
    const UID later = depend(m_bytes);
    EXPECT_THROW(memory_is_being_invalidated(m_bytes), std::bad_function_call);
    EXPECT_THAT(m_called, ElementsAre());
    remove_dependency(empty);
    remove_dependency(later);
}

}  // namespace
