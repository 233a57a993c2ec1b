#include <cstdio>
#include <cstdlib>
#include <optional>

#include "testing/child_process.h"
#include "testing/internal_error.h"
#include "trelk/nuk/ytcl/objects/tests/sample_collections.h"
#include "trelk/nuk/ytcl/objects/ytcl_obj_name_mapper.h"
#include "trelk/nuk/ytcl/tests/script_cases.h"
#include "trelk/nuk/ytcl/values/ytcl_value_ref.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class YtclObjects : public testing::Test {
protected:
    YtclObjects() {
        s_events.clear();
        g_on_sample_event = [](const std::string& event) { s_events.push_back(event); };
    }
    ~YtclObjects() override {
        g_on_sample_event = [](const std::string&) {};
        for (const std::string& name : m_collections) {
            ytcl_delete_collection_iter(name.c_str());
        }
    }

    // A named collection that goes with the test, unless the test deletes it first.
    std::string create_collection(YTCL_TCL_COLLECTION_ITER* iter, bool delete_at_exit) {
        return m_collections.emplace_back(ytcl_create_collection(iter, delete_at_exit));
    }

    // A new object whose only value is that of the variable of the same name.
    SAMPLE_OBJECT* define(const char* name) {
        auto* object = new SAMPLE_OBJECT(name);
        Tcl_SetVar2Ex(m_interp, name, nullptr, object->get_tcl_obj(), 0);
        return object;
    }

    static inline std::vector<std::string> s_events;
    Tcl_Interp* m_interp = ytcl_get_interpreter();
    std::vector<std::string> m_collections;
};

TEST_F(YtclObjects, LivesAsLongAsAnyOfItsValues) {
    SAMPLE_OBJECT* object = define("a");
    std::optional<YTCL_VALUE_REF> duplicate(Tcl_DuplicateObj(object->get_tcl_obj()));
    std::optional<YTCL_VALUE_REF> name(Tcl_NewStringObj(Tcl_GetString(duplicate->get()), -1));
    EXPECT_EQ(YTCL_OBJ::get_ytcl_obj(name->get()), object);
    outcome_of("unset a");
    duplicate.reset();
    EXPECT_THAT(s_events, IsEmpty());
    name.reset();
    EXPECT_THAT(s_events, ElementsAre("deleted a"));
    EXPECT_EQ(YTCL_OBJ::get_ytcl_obj(YTCL_VALUE_REF(Tcl_NewStringObj("a", -1)).get()), nullptr);
}

TEST_F(YtclObjects, EndsEarlyWhenRetypedOrDeleted) {
    define("a");
    YTCL_OBJ::delete_obj(define("b"));
    expect_outcomes({{"llength $a", "1"}, {"set b", "_deleted_object_"}});
    EXPECT_THAT(s_events, ElementsAre("deleted b", "abnormal a", "deleted a"));
}

TEST_F(YtclObjects, SurvivesTheConversionOfAListThatHoldsItsOnlyValue) {
    define("a");
    expect_outcomes({{"set l [list $a]; unset a; get_collection_size $l", "3"}});
    EXPECT_THAT(s_events, IsEmpty());
}

TEST_F(YtclObjects, ACopyLeavesTheValuesOfItsSourceAlone) {
    EXPECT_FALSE(SAMPLE_OBJECT(*define("a")).is_valid());
    expect_outcomes({{"get_collection_size $a", "3"}});
}

TEST_F(YtclObjects, ANameBelongsToItsLatestOwner) {
    SAMPLE_OBJECT* first = define("a");
    SAMPLE_OBJECT* second = define("b");
    {
        YTCL_OBJ_NAME_MAPPER names;
        names.add_to_map(first, "shared");
        names.add_to_map(second, "own");
        names.add_to_map(second, "shared");
        EXPECT_EQ(names.get_obj_by_name("own"), nullptr);
        EXPECT_EQ(names.get_obj_name(first), "shared");
        names.remove_from_map(first);
        EXPECT_EQ(names.get_obj_name(first), "");
        EXPECT_EQ(names.get_obj_by_name("shared"), second);
    }
    EXPECT_THAT(s_events, ElementsAre("deleted b"));
}

TEST_F(YtclObjects, LoopsObeyTheirBodies) {
    const std::string texts = create_collection(new SAMPLE_TEXTS, true);
    define("a");
    for (const std::string& collection : {texts, std::string("$a"), std::string("[create_test_collection]")}) {
        const std::string loop = "set seen {}; foreach_in_collection x " + collection;
        expect_outcomes({
            {loop + " {if {$x == 2} break; set last $x}; set x", "2"},
            {loop + " {if {$x != 2} continue; lappend seen $x}; set seen", "2"},
            {"apply {{a} {" + loop + " {return early$x}; return late}} $a", "early0"},
            {loop + " {error oops$x}", "failed: oops0"},
            {"catch {" + loop + " {return -level 0 -code 7}}", "1"},
            {loop + " {list dropped}", ""},
            {"foreach_in_collection brenvox " + collection + " {}",
             fails_with("can't set \"brenvox\": variable is array")},
        });
    }
}

TEST_F(YtclObjects, LoopsSurviveTheLossOfTheirCollection) {
    // Nobody is left to take back the iterator of a deleted object, so this one keeps its own.
    struct DOOMED : SAMPLE_OBJECT {
        using SAMPLE_OBJECT::SAMPLE_OBJECT;
        YTCL_OBJ_COLLECTION_ITER* create_collection_iter() override { return &iter; }
        int size = 3;
        COUNTING_ITER iter{nullptr, size};
    };
    YTCL_OBJ* doomed = new DOOMED("c");
    Tcl_SetVar2Ex(m_interp, "c", nullptr, doomed->get_tcl_obj(), 0);
    define("a");
    define("b");
    Tcl_CreateCommand(
        m_interp, "delete_object",
        [](ClientData object, Tcl_Interp*, int, const char**) {
            YTCL_OBJ::delete_obj(static_cast<YTCL_OBJ*>(object));
            return TCL_OK;
        },
        doomed, nullptr);
    Tcl_CreateCommand(
        m_interp, "delete_texts",
        [](ClientData, Tcl_Interp*, int, const char** argv) {
            ytcl_delete_collection_iter(argv[1]);
            return TCL_OK;
        },
        nullptr, nullptr);
    const std::string texts = create_collection(new SAMPLE_TEXTS, false);
    expect_outcomes({
        {"foreach_in_collection x $a {llength $a; incr n}; set n", "3"},
        {"foreach_in_collection x $b {unset -nocomplain b; incr n}; set n", "6"},
        {"set t [create_test_collection]; foreach_in_collection x $t {string length $t; incr n}; set n", "16"},
        {"get_collection_size $t", fails_with("ERROR: Collection does not exist with name: (internal collection).")},
        {"foreach_in_collection x $c delete_object", fails_with("ERROR: Collection does not exist")},
        {"foreach_in_collection x " + texts + " {delete_texts " + texts + "}",
         fails_with("ERROR: Collection does not exist")},
    });
    EXPECT_THAT(s_events, ElementsAre("deleted a", "deleted b", "deleted c", "deleted texts"));
}

TEST_F(YtclObjects, NamedCollectionsAreWalkedOneAtATime) {
    SAMPLE_TEXTS removed;
    const std::string gone = ytcl_create_collection(&removed, true);
    ASSERT_THAT(gone, testing::MatchesRegex("_collection[0-9]+"));
    EXPECT_EQ(ytcl_remove_collection_iter(gone.c_str()), &removed);
    EXPECT_EQ(removed.get_collection_name(), nullptr);
    EXPECT_EQ(ytcl_get_collection_iter(gone.c_str()), nullptr);

    auto* texts = new SAMPLE_TEXTS;
    texts->set_use_element_id(false);
    const std::string name = create_collection(texts, true);
    EXPECT_EQ(name, "_collection" + std::to_string(std::stoi(gone.substr(11)) + 1)) << "a name is never given twice";
    expect_outcomes({
        {"foreach_in_collection x " + name + " {lappend l $x}; set l", "text0 text2 text3"},
        {"foreach_in_collection x " + name + " {get_collection_size " + name + "}", fails_with("ERROR: Nested calls")},
        {"get_collection_size " + name, "3"},
        {"get_collection_size " + gone, fails_with("ERROR: Collection does not exist with name: " + gone + ".")},
        {"get_collection_size", "0"},
    });
}

TEST_F(YtclObjects, FindsRegisteredCollections) {
    struct PAIR : YTCL_COLLECTION {
        YTCL_OBJ_COLLECTION_ITER* create_collection_iter() override { return new COUNTING_ITER(nullptr, size); }
        void delete_collection_iter(YTCL_OBJ_COLLECTION_ITER* iter) override {
            s_events.push_back("handed back");
            delete iter;
        }
        int size = 2;
    };
    YTCL_COLLECTION::get_collection_name_map()["pair"] = std::make_unique<PAIR>();
    expect_outcomes({{"get_collection_size pair", "2"}});
    EXPECT_THAT(s_events, ElementsAre("handed back"));
    YTCL_COLLECTION::get_collection_name_map().erase("pair");

    ytcl_tcl_eval(m_interp, "create_test_collection", false);
    YTCL_OBJ_COLLECTION_TYPE rival = *ytcl_get_obj_collection_type(Tcl_GetObjResult(m_interp));
    EXPECT_INTERNAL_ERROR(ytcl_register_obj_collection_type(&rival), "Multiple collections registered");
}

TEST(YtclObjectsAtExit, WhatScriptsStillHoldIsDeletedOnce) {
    const auto child = brenvox_testing::run_forked([] {
        g_on_sample_event = [](const std::string& event) { std::puts(event.c_str()); };
        Tcl_Interp* interp = ytcl_get_interpreter();
        Tcl_SetVar2Ex(interp, "a", nullptr, (new SAMPLE_OBJECT("a"))->get_tcl_obj(), 0);
        outcome_of("get_collection_size $a; set t [create_test_collection]");
        ytcl_create_collection(new SAMPLE_TEXTS, true);
        ytcl_create_collection(new SAMPLE_TEXTS, false);
        std::exit(0);
    });
    EXPECT_EQ(child.exit_code, 0) << child.err;
    EXPECT_EQ(child.out, "deleted a\ndeleted texts\n");
}

}  // namespace
