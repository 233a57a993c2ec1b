// Highlight sets: coloured sets of which an object is in at most one. Not thread-safe.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tov/dcl/color/dcl_set_signals.h"
#include "tov/dcl/set/dcl_object_set_manager.h"
#include "tov/dcl/set/dcl_observable_interface.h"

class DCL_HIGHLIGHT_SET_MANAGER;
template <class MANAGER, class SET>
class DCL_COLORED_SETS;

// Adding an object takes it out of the highlight set that held it; observers hear of that removal first.
// Properties: "name" (STRING, read-only), "color" (UINT) and "visible" (BOOL). To write a value of another kind is an
// internal error. The library only keeps colour and visibility; what they mean is up to the program.
class DCL_EXPORT DCL_HIGHLIGHT_SET : public DCL_OBJECT_SET, public DCL_PROP_ACCESSOR<DCL_HIGHLIGHT_SET> {
public:
    unsigned get_color() const { return m_color; }
    void set_color(unsigned color);
    bool is_visible() const { return m_visible; }
    void set_visible(bool visible);

    boost::optional<DCL_VALUE> get_prop(const DCL_PROP_NAME& name) const override;
    bool set_prop(const DCL_PROP_NAME& name, const DCL_VALUE& value) override;
    DCL_RESULT<void> save(nlohmann::json& record) const override;
    DCL_RESULT<void> restore(const nlohmann::json& record) override;

protected:
    void pre_add(const DCL_STRING_ID& id) override;

private:
    friend class DCL_HIGHLIGHT_SET_MANAGER;
    friend class DCL_PROP_ACCESSOR<DCL_HIGHLIGHT_SET>;
    friend class DCL_COLORED_SETS<DCL_HIGHLIGHT_SET_MANAGER, DCL_HIGHLIGHT_SET>;

    explicit DCL_HIGHLIGHT_SET(const std::string& name);
    ~DCL_HIGHLIGHT_SET() override;

    void notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) override;
    void notify_prop_changed(const DCL_PROP_NAME& name, const DCL_VALUE& value) const;
    void claim(const std::vector<DCL_STRING_ID>& ids) const;

    static std::vector<DEFINITION> s_prop_defs;
    static uint32_t s_default_color_index;

    unsigned m_color;
    bool m_visible = true;
};

struct DCL_EXPORT DCL_HIGHLIGHT_OBS : DCL_SET_SIGNALS<DCL_HIGHLIGHT_SET> {};

extern template class DCL_PROP_ACCESSOR<DCL_HIGHLIGHT_SET>;
extern template class DCL_OBSERVABLE_INTERFACE<DCL_HIGHLIGHT_OBS>;

// The one owner of all highlight sets. It lives from the first call until the library is unloaded.
class DCL_EXPORT DCL_HIGHLIGHT_SET_MANAGER : public DCL_OBJECT_SET_MANAGER,
                                             public DCL_OBSERVABLE_INTERFACE<DCL_HIGHLIGHT_OBS> {
public:
    static constexpr const char* NAME = "highlight";

    static DCL_HIGHLIGHT_SET_MANAGER* get();

    // A visible set in the next of six built-in colours. An empty name gives "highlight_set_<n>", a name that is
    // taken "<name>_<n>".
    static DCL_HIGHLIGHT_SET* create_set(const std::string& name);
    // Anything but one of this manager's sets is an internal error.
    static void destroy_set(DCL_HIGHLIGHT_SET* set);
    // Destroys every set.
    static void clear();
    // Empties every set.
    static void clear_all_object();

    // Null when there is none of that name.
    static DCL_HIGHLIGHT_SET* find_set(const std::string& name);
    static DCL_SET_RANGE<DCL_HIGHLIGHT_SET> highlight_set_iter();

    // Whether a set, visible or not, holds the object. If so, its colour goes to `color`, which may be null.
    static bool find_object(const DCL_STRING_ID& id, unsigned* color);
    // Both take the object out of its set; false when it is in none.
    static bool remove_object(const DCL_STRING_ID& id);
    bool remove_obj(const DCL_STRING_ID& id);

    // Appends a record for each set to an array or null.
    static DCL_RESULT<void> save_highlight_sets(nlohmann::json& doc);
    // Creates a set for each of this manager's records. Stops at the first failure, and keeps the sets made so far.
    static DCL_RESULT<void> restore_highlight_sets(const nlohmann::json& doc);

private:
    using SETS = DCL_COLORED_SETS<DCL_HIGHLIGHT_SET_MANAGER, DCL_HIGHLIGHT_SET>;
    friend SETS;
    friend class DCL_HIGHLIGHT_SET;

    explicit DCL_HIGHLIGHT_SET_MANAGER(const std::string& name);
    ~DCL_HIGHLIGHT_SET_MANAGER() override;

    static DCL_OBJECT_SET* factory(const std::string& name);

    void add_exclusive_map(const DCL_STRING_ID& object, const DCL_STRING_ID& set_id);
    void remove_exclusive_map(const DCL_STRING_ID& object);
    void clear_exclusive_map();
    void notify_set_changed(const DCL_HIGHLIGHT_SET* set, const std::vector<DCL_STRING_ID>& ids,
                            DCL_OBJECT_SET::CHANGE_REASON reason);

    // From each highlighted object to the identifier of its set. The key is the identifier itself, not its full
    // name, which two identifiers can share (net{"a\\", "b"} and net{"a::b"}).
    std::map<DCL_STRING_ID, DCL_STRING_ID> m_exclusive_map;
};
