#pragma once

#include "jiv/vexq/dialog/vexq_dialog.h"
#include "jiv/vexq/vexq_export.h"

class QComboBox;

// Asks for a zoom percentage, typed or picked from the halvings and doublings of 100 that lie within the limits.
class VEXQ_EXPORT VEXQ_SET_ZOOM_DLG : public VEXQ_DIALOG {
    Q_OBJECT

public:
    // The last item, which stands for no percentage.
    static constexpr const char* FIT_TEXT = "Fit in Window";

    VEXQ_SET_ZOOM_DLG(float min_percent, float max_percent, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~VEXQ_SET_ZOOM_DLG() override;

    QString get_current_text() const;

    // The percentage, held within the limits; 100 when the text is no number, as FIT_TEXT is.
    float get_selected_zoom() const;

private:
    friend class VEXQ_ZOOM_SCROLL_AREA;

    void build_form();

    // Selects the item of that percentage, adding it if need be.
    void select_zoom(float percent);

    QComboBox* m_combo_box = nullptr;
    float m_min_percent;
    float m_max_percent;
};
