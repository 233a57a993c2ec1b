#include "jiv/vexq/app/internal/vexq_prompt_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>
#include <array>

#include "jiv/vexq/icons/vexq_icons.h"

namespace {

using enum QMessageBox::StandardButton;

struct BOX_STYLE {
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button;
    QMessageBox::Icon icon;
};

// In the order of MSG_PROMPT_TYPE.
constexpr std::array<BOX_STYLE, 8> BOX_STYLES = {{
    {Ok | Cancel, Cancel, QMessageBox::Warning},
    {Ok, Ok, QMessageBox::Information},
    {Retry | Cancel, Retry, QMessageBox::Warning},
    {Ok | Cancel, Ok, QMessageBox::Warning},
    {Yes | No | Cancel, Yes, QMessageBox::Warning},
    {Yes | No, Yes, QMessageBox::Warning},
    {Yes | No | Cancel, No, QMessageBox::Critical},
    {Abort | Retry | Ignore, Abort, QMessageBox::Critical},
}};

constexpr std::pair<QMessageBox::StandardButton, MSG_PROMPT::MSG_VALUE> ANSWERS[] = {
    {Cancel, MSG_PROMPT::MSG_VALUE_CANCEL}, {Abort, MSG_PROMPT::MSG_VALUE_ABORT}, {Retry, MSG_PROMPT::MSG_VALUE_RETRY},
    {Ignore, MSG_PROMPT::MSG_VALUE_IGNORE}, {Yes, MSG_PROMPT::MSG_VALUE_YES},     {No, MSG_PROMPT::MSG_VALUE_NO},
};

void set_buttons(QMessageBox& box, MSG_PROMPT_TYPE type) {
    if (static_cast<size_t>(type) >= BOX_STYLES.size()) {
        return;
    }
    const BOX_STYLE& style = BOX_STYLES[type];
    box.setStandardButtons(style.buttons);
    box.setDefaultButton(style.default_button);
    box.setIcon(style.icon);
    if (type == MSG_PROMPT_OK) {
        box.setEscapeButton(Ok);
    }
}

// How much room a message box has for a word, which follows from how wide Qt lets the box grow; 0 when unknown.
int word_width_limit() {
    constexpr int SMALL_SCREEN_WIDTH = 1024;
    constexpr int LARGE_SCREEN_MARGIN = 480;
    constexpr int WIDEST_BOX = 1000;
    constexpr int ICON_AND_MARGINS = 100;

    const QScreen* screen = QApplication::screenAt(QCursor::pos());
    if (screen == nullptr) {
        screen = QApplication::primaryScreen();
    }
    if (screen == nullptr || !screen->availableSize().isValid()) {
        return 0;
    }
    const int width = screen->availableSize().width();
    return (width <= SMALL_SCREEN_WIDTH ? width : std::min(width - LARGE_SCREEN_MARGIN, WIDEST_BOX)) - ICON_AND_MARGINS;
}

bool has_overlong_word(const QMessageBox& box) {
    const int limit = word_width_limit();
    const QFontMetrics metrics = box.fontMetrics();
    return limit >= 1 &&
           std::ranges::any_of(box.text().split(QRegularExpression("\\W+"), Qt::SkipEmptyParts),
                               [&](const QString& word) { return metrics.horizontalAdvance(word) > limit; });
}

}  // namespace

// The answer that agrees to nothing.
MSG_PROMPT::MSG_VALUE vexq_declining_answer(MSG_PROMPT_TYPE type) {
    switch (type) {
        case MSG_PROMPT_OK:
            return MSG_PROMPT::MSG_VALUE_OK;
        case MSG_PROMPT_YES_NO:
            return MSG_PROMPT::MSG_VALUE_NO;
        case MSG_PROMPT_ABORT_RETRY_CANCEL:
            return MSG_PROMPT::MSG_VALUE_ABORT;
        default:
            return MSG_PROMPT::MSG_VALUE_CANCEL;
    }
}

MSG_PROMPT::MSG_VALUE vexq_run_prompt_box(MSG_PROMPT& prompt) {
    QMessageBox box;
    box.setWindowIcon(vexq_get_icon(VEXQ_BRENVOX_ICON));
    box.setWindowTitle("Brenvox");
    // Texts are made from file names and the like: Qt must not guess that one is HTML.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(prompt.get_msg_text()));
    if (prompt.get_show_dont_show_again_checkbox()) {
        box.setCheckBox(new QCheckBox("Don't show this message again", &box));
    }
    if (has_overlong_word(box)) {
        box.setDetailedText(box.text());
    }
    set_buttons(box, prompt.get_type());

    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int button = box.exec();
    QApplication::restoreOverrideCursor();

    if (box.checkBox() != nullptr) {
        prompt.set_dont_show_again_checkbox_value(box.checkBox()->isChecked());
    }
    if (button == Ok) {
        return MSG_PROMPT::MSG_VALUE_OK;
    }
    const auto answer = std::ranges::find_if(ANSWERS, [&](const auto& entry) { return entry.first == button; });
    return answer != std::end(ANSWERS) ? answer->second : vexq_declining_answer(prompt.get_type());
}
