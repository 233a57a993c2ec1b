// Colour sets: coloured sets of which an object may be in several. Not thread-safe.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "tov/dcl/color/dcl_set_signals.h"
#include "tov/dcl/set/dcl_object_set_manager.h"
#include "tov/dcl/set/dcl_observable_interface.h"

class DCL_COLOR_SET_MANAGER;
template <class MANAGER, class SET>
class DCL_COLORED_SETS;

// Properties: "name" (STRING, read-only), "color" (UINT), "visible" and "auto_expand" (BOOL), and "checkpoint"
// (STRING, not saved). To write a value of another kind is an internal error. What they mean is up to the program.
class DCL_EXPORT DCL_COLOR_SET : public DCL_OBJECT_SET, public DCL_PROP_ACCESSOR<DCL_COLOR_SET> {
public:
    unsigned get_color() const { return m_color; }
    void set_color(unsigned color);
    bool is_visible() const { return m_visible; }
    void set_visible(bool visible);
    bool is_auto_expand() const { return m_auto_expand; }
    void set_auto_expand(bool auto_expand);
    std::string get_checkpoint() const { return m_checkpoint; }
    void set_checkpoint(std::string checkpoint);

    boost::optional<DCL_VALUE> get_prop(const DCL_PROP_NAME& name) const override;
    bool set_prop(const DCL_PROP_NAME& name, const DCL_VALUE& value) override;
    DCL_RESULT<void> save(nlohmann::json& record) const override;
    DCL_RESULT<void> restore(const nlohmann::json& record) override;

private:
    friend class DCL_COLOR_SET_MANAGER;
    friend class DCL_PROP_ACCESSOR<DCL_COLOR_SET>;
    friend class DCL_COLORED_SETS<DCL_COLOR_SET_MANAGER, DCL_COLOR_SET>;

    explicit DCL_COLOR_SET(const std::string& name);
    ~DCL_COLOR_SET() override;

    void notify_change(CHANGE_REASON reason, const std::vector<DCL_STRING_ID>& ids) override;
    void notify_prop_changed(const DCL_PROP_NAME& name, const DCL_VALUE& value) const;

    static std::vector<DEFINITION> s_prop_defs;
    static uint32_t s_default_color_index;

    unsigned m_color;
    bool m_visible = true;
    bool m_auto_expand = false;
    std::string m_checkpoint;
};

struct DCL_EXPORT DCL_COLOR_OBS : DCL_SET_SIGNALS<DCL_COLOR_SET> {};

extern template class DCL_PROP_ACCESSOR<DCL_COLOR_SET>;
extern template class DCL_OBSERVABLE_INTERFACE<DCL_COLOR_OBS>;

// The one owner of all colour sets. It lives from the first call until the library is unloaded.
class DCL_EXPORT DCL_COLOR_SET_MANAGER : public DCL_OBJECT_SET_MANAGER, public DCL_OBSERVABLE_INTERFACE<DCL_COLOR_OBS> {
public:
    static constexpr const char* NAME = "color";

    static DCL_COLOR_SET_MANAGER* get();

    // Copies the palette from which new sets take their colours in turn. While it is empty, as at first, they take
    // six built-in colours in turn. Null is an internal error.
    static void init_color_list(const std::list<unsigned>* colors);

    // An empty name gives "color_set_<n>", a name that is taken "<name>_<n>". Fires prop_changed for the colour, and
    // then set_created.
    static DCL_COLOR_SET* create_set(const std::string& name);
    // Anything but one of this manager's sets is an internal error.
    static void destroy_set(DCL_COLOR_SET* set);
    // Destroys every set.
    static void clear();

    // Null when there is none of that name.
    static DCL_COLOR_SET* find_set(const std::string& name);
    static DCL_SET_RANGE<DCL_COLOR_SET> color_set_iter();

    // The number of sets, or of visible sets, that hold the object. Appends their colours to `colors` unless null.
    static int find_object(const DCL_STRING_ID& id, std::list<unsigned>* colors);
    static int find_visible_object(const DCL_STRING_ID& id, std::list<unsigned>* colors);

    // Appends a record for each set to an array or null.
    static DCL_RESULT<void> save_color_sets(nlohmann::json& doc);
    // Creates a set for each of this manager's records. Stops at the first failure, and keeps the sets made so far.
    static DCL_RESULT<void> restore_color_sets(const nlohmann::json& doc);

private:
    using SETS = DCL_COLORED_SETS<DCL_COLOR_SET_MANAGER, DCL_COLOR_SET>;
    friend SETS;
    friend class DCL_COLOR_SET;

    explicit DCL_COLOR_SET_MANAGER(const std::string& name);
    ~DCL_COLOR_SET_MANAGER() override;

    static DCL_OBJECT_SET* factory(const std::string& name);

    // The palette must not be empty.
    unsigned get_next_color();
    void notify_set_changed(const DCL_COLOR_SET* set, const std::vector<DCL_STRING_ID>& ids,
                            DCL_OBJECT_SET::CHANGE_REASON reason);

    std::list<unsigned> m_color_list;
    std::list<unsigned>::const_iterator m_next_color = m_color_list.end();
};
