// Settings pages that stay open beside the work and take effect at once.
#pragma once

#include <QMap>

#include "jiv/vexq/dock/vexq_dock_widget.h"
#include "jiv/vexq/tree/vexq_page_info.h"
#include "jiv/vexq/vexq_export.h"
#include "trelk/nuk/thr/thr_drl.h"

class QButtonGroup;
class QToolButton;
class QVBoxLayout;
class VEXQ_TREE_PAGE;

// A column of sections, each a header button and a page, of which one is open. The pages come from the optional module
// prj_morvish, whose factories have the form
//
//     extern "C" VEXQ_TREE_PAGE* factory(VEXQ_OPTIONS_WIDGET* panel, VEXQ_PAGE_INFO* info);
//
// A missing module or factory only leaves sections out.
class VEXQ_EXPORT VEXQ_OPTIONS_WIDGET : public QWidget {
    Q_OBJECT

public:
    // The map gives each page id two texts: the section's title and the name of its factory.
    VEXQ_OPTIONS_WIDGET(const QList<VEXQ_PAGE_INFO*>* pages, const QMap<int, VEXQ_PAGE_DYN>* page_map,
                        QWidget* parent = nullptr);
    ~VEXQ_OPTIONS_WIDGET() override;

Q_SIGNALS:
    // A page has changed and has been accepted.
    void options_changed();

protected Q_SLOTS:
    void on_button_clicked(int index);
    void on_options_setting_changed(VEXQ_TREE_PAGE* frame);

protected:
    QToolButton* add_section_button(const QString& title, int id);
    void add_option_section(QToolButton* button, VEXQ_TREE_PAGE* frame, QVBoxLayout* main_layout);

    // Builds the pages and their sub-pages, depth first, numbering the sections from *count on.
    void setup_option_sections(const QList<VEXQ_PAGE_INFO*>* pages, QVBoxLayout* main_layout, int* count);

private:
    QButtonGroup* m_button_group = nullptr;
    QList<VEXQ_TREE_PAGE*> m_frames;
    THR_DRL_HANDLE m_module{};
    QMap<int, VEXQ_PAGE_DYN> m_page_map;
};

// A scrollable dock, titled "Options", around such a panel.
class VEXQ_EXPORT VEXQ_OPTIONS_DOCK_WIDGET : public VEXQ_DOCK_WIDGET {
    Q_OBJECT

public:
    VEXQ_OPTIONS_DOCK_WIDGET(QWidget* parent, const QList<VEXQ_PAGE_INFO*>* page_list,
                             const QMap<int, VEXQ_PAGE_DYN>* page_map);

Q_SIGNALS:
    void options_changed();

private:
    VEXQ_OPTIONS_WIDGET* m_options_widget = nullptr;
};
