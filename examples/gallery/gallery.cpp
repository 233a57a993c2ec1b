#include "examples/gallery/gallery.h"

#include <algorithm>
#include <string_view>

namespace {

std::vector<const GALLERY_SECTION*>& defined_sections() {
    static std::vector<const GALLERY_SECTION*> sections;
    return sections;
}

}  // namespace

GALLERY_SECTION::GALLERY_SECTION(const char* title, void (*fill)(GALLERY_SECTION&)) : m_title(title), m_fill(fill) {
    defined_sections().push_back(this);
}

void GALLERY_SECTION::add_page(const QString& title, std::function<QWidget*()> create) {
    m_exhibits.push_back({title, std::move(create), nullptr});
}

void GALLERY_SECTION::add_dialog(const QString& title, std::function<void(QWidget*)> open) {
    m_exhibits.push_back({title, nullptr, std::move(open)});
}

std::vector<GALLERY_SECTION> GALLERY_SECTION::all() {
    std::vector<GALLERY_SECTION> sections;
    for (const GALLERY_SECTION* defined : defined_sections()) {
        defined->m_fill(sections.emplace_back(*defined));
    }
    std::ranges::sort(sections, {}, [](const GALLERY_SECTION& section) { return std::string_view(section.m_title); });
    return sections;
}
