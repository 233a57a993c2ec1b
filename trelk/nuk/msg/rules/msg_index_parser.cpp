// Reads a message index file.
#include <optional>
#include <string_view>

#include "trelk/nuk/fio/fio_file_system.h"
#include "trelk/nuk/gen/paths/gen_installation.h"
#include "trelk/nuk/gen/text/gen_cstring.h"
#include "trelk/nuk/gen/text/gen_string.h"
#include "trelk/nuk/msg/internal/msg_check.h"
#include "trelk/nuk/msg/internal/msg_debug.h"
#include "trelk/nuk/msg/rules/msg_index.h"
#include "trelk/nuk/xml/xml_content_handler.h"
#include "trelk/nuk/xml/xml_parse.h"

namespace {

constexpr MSG_D_LEVEL DETAILED = 3;

std::optional<MSG_POST_TYPE> type_of_letter(std::string_view letter) {
    if (letter == "E") {
        return MSG_TYPE_ERROR;
    }
    if (letter == "I") {
        return MSG_TYPE_INFO;
    }
    if (letter == "W") {
        return MSG_TYPE_WARNING;
    }
    return std::nullopt;
}

class MSG_INDEX_CONTENT_HANDLER : public XML_CONTENT_HANDLER {
public:
    explicit MSG_INDEX_CONTENT_HANDLER(MSG_INDEX::ENTRY_MAP* map) : m_map(map) {}

    void start_element(const char16_t* name, const xercesc::Attributes& attributes) override {
        XML_BUFFER buffer(name);
        if (gen_stricmp(buffer.c_str(), "message") != 0) {
            return;
        }
        const auto attribute = [&](const char16_t* key) {
            return std::string(get_attribute_value(attributes, key, buffer));
        };
        if (const auto type = type_of_letter(attribute(u"type"))) {
            const MSG_INDEX::ENTRY entry{*type, attribute(u"name_based_suppression") == "true"};
            m_map->emplace(gen_atoi(attribute(u"id")), entry);
        }
    }

    void end_element(const char16_t* /*name*/) override {}

    using XML_CONTENT_HANDLER::characters;
    void characters(const char* /*text*/, unsigned int /*length*/) override {}

private:
    MSG_INDEX::ENTRY_MAP* m_map;
};

}  // namespace

void MSG_INDEX::build_index_from_file(const char* file) {
    if (!FIO_FILE_SYSTEM::exists(file)) {
        msg_debug(DETAILED, "Can't find file \"%s\".  It won't be parsed.", file);
        return;
    }
    const size_t size_before = m_map.size();
    MSG_INDEX_CONTENT_HANDLER handler(&m_map);
    const std::string schema = FIO_PATH(gen_get_common_misc_fullpath()).fullpath() + "msg_index";
    const bool xml_parsing_successful = xml_parse(&handler, file, schema.c_str(), false) == 0;
    MSG_CHECK(xml_parsing_successful);
    const unsigned long long added = m_map.size() - size_before;
    msg_debug(DETAILED, "Parsed \"%s\".  Added %llu entries.", file, added);
}
