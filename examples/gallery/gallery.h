// How a source file adds its exhibits to the gallery:
//
//     const GALLERY_SECTION section("Trees", [](GALLERY_SECTION& trees) {
//         trees.add_page("Tree view", [] { return new VEXQ_TREE_VIEW; });
//         trees.add_dialog("Settings", [](QWidget* parent) { SETTINGS_SHEET(parent).exec(); });
//     });
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

// One menu of the gallery, and one section of its navigator.
class GALLERY_SECTION {
public:
    struct EXHIBIT {
        QString title;
        std::function<QWidget*()> create_page;  // one of the two is set
        std::function<void(QWidget*)> open_dialog;
    };

    // Define it as a static object. `fill` runs later, once the application exists.
    GALLERY_SECTION(const char* title, void (*fill)(GALLERY_SECTION&));

    // A new widget, which the gallery takes over and shows as a document.
    void add_page(const QString& title, std::function<QWidget*()> create);

    // Opens a window, modal or not, over the main window that it is given.
    void add_dialog(const QString& title, std::function<void(QWidget* parent)> open);

    const char* title() const { return m_title; }
    const std::vector<EXHIBIT>& exhibits() const { return m_exhibits; }

    // Every section, filled, in the order of their titles.
    static std::vector<GALLERY_SECTION> all();

private:
    const char* m_title;
    void (*m_fill)(GALLERY_SECTION&);
    std::vector<EXHIBIT> m_exhibits;
};
